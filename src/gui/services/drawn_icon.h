#pragma once
// Pictures drawn in code on a 32 × 32 canvas, painted only when a size of
// them is first shown and then kept for that size: nothing is drawn (nor an
// icon theme searched) for a picture nobody looks at, and every size is sharp.

#include <QIcon>
#include <functional>

class QPainter;

namespace brumalo::services {

[[nodiscard]] QIcon drawnIcon(std::function<void(QPainter&)> paint);

// The warning sign of the input warnings: a yellow triangle with "!".
[[nodiscard]] QIcon warningIcon();

} // namespace brumalo::services
