#pragma once
// The recent files of the File menu: the last five projects opened or saved,
// newest first, kept in the settings store under the section "Recent" as
// "File1" … "File5" (full native paths; an empty value is no entry). A path
// is compared as the file system names it, so one file is listed once.
//
// The list is read from the store each time it is asked for, so several
// windows of the program share it. A store that cannot be written keeps the
// old list: the program's closing reports such a store when it writes the
// unit system.

#include "services/settings_store.h"

#include <QString>
#include <QStringList>

namespace brumalo::shell {

inline constexpr char kRecentGroup[] = "Recent";
inline constexpr int kRecentCount = 5;

class RecentFiles {
public:
    explicit RecentFiles(services::SettingsStore& store) : m_store(store) {}

    [[nodiscard]] QStringList paths() const;
    // Puts the file first, dropping it from further down and the oldest
    // beyond five.
    void add(const QString& path);
    void remove(const QString& path);

private:
    void store(const QStringList& paths);

    services::SettingsStore& m_store;
};

} // namespace brumalo::shell
