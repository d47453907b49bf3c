/*
 * Shows Qt's own file, folder and page set-up dialogs for the FileDialogs seam. Each dialog is
 * built on the stack, run modally with exec and destroyed on return. An answer is read only from
 * an accepted dialog: a cancelled or closed one gives std::nullopt, false or an empty list, so a
 * caller never sees a selection the user did not confirm.
 */
#include "services/file_dialogs.h"

#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrinter>

namespace brumalo::services {

bool QtFileDialogs::printerSetup(QWidget* parent, QPrinter& printer) {
    // The dialog works on the caller's printer, so the page settings chosen are kept in that
    // printer for later print commands.
    QPageSetupDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Параметры страницы"));
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QString> QtFileDialogs::saveFileName(QWidget* parent, const QString& title,
                                                   const QString& filter, const QString& suffix,
                                                   const QString& folder, const QString& initial) {
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    // Clearing DontConfirmOverwrite keeps the question before an overwrite, so an existing file is
    // replaced only once the user confirms it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    // An empty `initial` leaves the name field as the dialog starts it.
    if (!initial.isEmpty())
        dialog.selectFile(initial);
    // An accepted dialog with no selection is treated as a cancel, so first() below is never
    // called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QString> QtFileDialogs::openFileName(QWidget* parent, const QString& title,
                                                   const QString& filter, const QString& suffix,
                                                   const QString& folder) {
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile); // the file and its folder must exist
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

QStringList QtFileDialogs::openFileNames(QWidget* parent, const QString& title,
                                         const QString& filter, const QString& folder) {
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    // ExistingFiles lets the list hold one or several names, each of a file that exists.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

std::optional<QString> QtFileDialogs::existingFolder(QWidget* parent, const QString& title,
                                                     const QString& folder) {
    QFileDialog dialog(parent, title, folder);
    dialog.setFileMode(QFileDialog::Directory);
    // ShowDirsOnly hides the files, so only a folder can be picked.
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

} // namespace brumalo::services
