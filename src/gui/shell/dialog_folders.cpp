/*
 * Picks the folder file dialogs open in and remembers, in the settings store, the folder of each
 * file chosen.
 */
#include "shell/dialog_folders.h"

#include "model/document_file.h"
#include "shell/recent_files.h"
#include "views/view_context.h"

#include <QDir>
#include <QFileInfo>

namespace brumalo::shell {

QString DialogFolders::start() const {
    // A named project's folder takes priority over the remembered one, returned with native
    // separators.
    if (const auto project = model::projectFile(m_project).path)
        return QDir::toNativeSeparators(QFileInfo(views::qs(*project)).absolutePath());
    const QString last =
        m_store.readIn(QString::fromLatin1(kRecentGroup), QString::fromLatin1(kFolderKey));
    // A folder since removed: the dialog's own choice.
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : QString();
}

void DialogFolders::used(const QString& file) {
    // An empty name changes nothing, and a failed write is ignored.
    if (file.isEmpty())
        return;
    (void)m_store.writeIn(QString::fromLatin1(kRecentGroup), QString::fromLatin1(kFolderKey),
                          QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
}

} // namespace brumalo::shell
