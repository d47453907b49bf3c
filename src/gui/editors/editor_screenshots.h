#pragma once
// Pictures of the reference editors and the find dialog, for the program's
// --screenshots option.

#include "views/refresh.h"
#include "views/view_context.h"

#include <QString>

class QWidget;

namespace brumalo::editors {

// Renders frmIsol, frmFen, frmCity (each on its first row), frmImport (the
// preview of an import into the insulation table) and frmQuery to
// "<dir>/<name>.png"; false when a file cannot be written. Changes nothing.
bool saveEditorScreenshots(views::ViewContext& ctx, views::Views& views, const QString& dir,
                           QWidget* parent);

} // namespace brumalo::editors
