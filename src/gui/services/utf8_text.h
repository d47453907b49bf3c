#pragma once
// The program's texts cross between the core (UTF-8 std::string) and Qt
// (QString) through these two, in every layer of the GUI.

#include <QString>
#include <string>
#include <string_view>

namespace brumalo::services {

inline QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string str(const QString& s) {
    return s.toStdString();
}

} // namespace brumalo::services
