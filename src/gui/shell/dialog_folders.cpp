#include "shell/dialog_folders.h"

#include "shell/recent_files.h"
#include "views/view_context.h"

#include <QDir>
#include <QFileInfo>

namespace brumalo::shell {

QString DialogFolders::start() const {
    if (m_state.CurrentFileName != model::UntitledName)
        return QDir::toNativeSeparators(
            QFileInfo(views::qs(m_state.CurrentFileName)).absolutePath());
    const QString last =
        m_store.readIn(QString::fromLatin1(kRecentGroup), QString::fromLatin1(kFolderKey));
    // A folder since removed: the dialog's own choice.
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : QString();
}

void DialogFolders::used(const QString& file) {
    if (file.isEmpty())
        return;
    (void)m_store.writeIn(QString::fromLatin1(kRecentGroup), QString::fromLatin1(kFolderKey),
                          QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
}

} // namespace brumalo::shell
