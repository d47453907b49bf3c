/*
 * Keeps up to kRecentCount recent paths, newest first, in group kRecentGroup under keys File1
 * onwards. Each path is normalised by canonical() so spellings of one file compare equal.
 */
#include "shell/recent_files.h"

#include <QDir>

namespace brumalo::shell {

namespace {

QString keyOf(int k) {
    return QStringLiteral("File%1").arg(k + 1);
}

QString canonical(const QString& path) {
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

} // namespace

QStringList RecentFiles::paths() const {
    QStringList out;
    const QString group = QString::fromLatin1(kRecentGroup);
    for (int k = 0; k < kRecentCount; ++k) {
        const QString path = m_store.readIn(group, keyOf(k));
        // Empty slots and repeats are skipped, so the list may be shorter than kRecentCount.
        if (!path.isEmpty() && !out.contains(canonical(path)))
            out << canonical(path);
    }
    return out;
}

void RecentFiles::add(const QString& path) {
    QStringList list = paths();
    list.removeAll(canonical(path));
    // Adding b to [a, b, c] gives [b, a, c]; on a full list, the last entry drops because store()
    // writes only kRecentCount slots.
    list.prepend(canonical(path));
    store(list);
}

void RecentFiles::remove(const QString& path) {
    QStringList list = paths();
    if (list.removeAll(canonical(path)) > 0)
        store(list);
}

void RecentFiles::store(const QStringList& paths) {
    const QString group = QString::fromLatin1(kRecentGroup);
    // Slots past the list are written empty, clearing entries left from a longer list.
    for (int k = 0; k < kRecentCount; ++k)
        (void)m_store.writeIn(group, keyOf(k), k < paths.size() ? paths[k] : QString());
}

} // namespace brumalo::shell
