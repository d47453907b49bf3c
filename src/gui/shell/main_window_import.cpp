// Файл → Импорт помещений: the file chosen, read with a progress bar, its
// rooms previewed in frmImportRooms, the ticked ones written as project files in
// one folder (files that exist replaced only when the user says so) and
// listed in a new summary, which opens.
#include "model/errors.h"
#include "os/os.h"
#include "roomimport/import_file.h"
#include "services/file_kinds.h"
#include "services/utf8_text.h"
#include "shell/dialog_folders.h"
#include "shell/document_commands.h"
#include "shell/import_dialog.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <filesystem>

namespace brumalo::shell {

namespace {

using services::qs;
using services::str;

// The reader reports its progress as a share from 0 to 1, which is scaled to these steps: a share
// of 0.25 sets the bar to 250 of 1000.
constexpr int kProgressSteps = 1000;
// With 13 files already there, the question names the first 10 and ends with "… всего 13".
constexpr std::size_t kFilesNamed = 10; // in the question before files are replaced

// The file's rooms read with a progress bar that shows when the reading
// takes a while; its "Отмена" stops the reading.
roomimport::ImportPreview readWithProgress(QWidget* parent, const std::string& file,
                                           roomimport::ImportOptions options) {
    QProgressDialog progress(QStringLiteral("Чтение файла «%1»...")
                                 .arg(QFileInfo(qs(file)).fileName()),
                             QStringLiteral("Отмена"), 0, kProgressSteps, parent);
    progress.setObjectName(QStringLiteral("dlgImportProgress"));
    progress.setWindowTitle(QStringLiteral("Импорт помещений"));
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only when the reading looks to last longer than 400 ms, so a short read
    // shows no bar.
    progress.setMinimumDuration(400);
    // When the value reaches the last step, the dialog is not reset, so it keeps its state up to
    // the end of the reading.
    progress.setAutoReset(false);
    // Returning false after "Отмена" tells the reader to stop. The lambda holds the dialog by
    // reference, which is sound only because options is a by-value copy used solely within this
    // call.
    options.progress = [&progress](double share) {
        progress.setValue(static_cast<int>(share * kProgressSteps));
        return !progress.wasCanceled();
    };
    return roomimport::readRoomsFile(file, options);
}

} // namespace

void MainWindow::importRooms(roomimport::Source source) {
    // A building model and a room schedule are offered as different file kinds in the open dialog.
    const auto kind = source == roomimport::Source::BuildingModel ? services::FileKind::BuildingModel
                                                                  : services::FileKind::RoomSchedule;
    const auto chosenFile = chooseFileToOpen(m_services.dialogs, this, kind, m_folders->start());
    if (!chosenFile)
        return;
    // The chosen file's folder is remembered as the start of the next file dialog.
    m_folders->used(*chosenFile);
    const std::string file = str(*chosenFile);

    roomimport::ImportOptions options;
    options.tables = &m_ctx.tables;
    options.unitSystem = m_ctx.state.UnitSystem;
    // ImportDialog gets this to read the same file again with other options, each time with a
    // progress bar of its own.
    auto read = [this, file](const roomimport::ImportOptions& opt) {
        return readWithProgress(this, file, opt);
    };
    roomimport::ImportPreview preview;
    // A read that fails with Error is shown as a warning and ends the import; other exception
    // types are not caught here.
    try {
        preview = read(options);
    } catch (const Error& e) {
        m_ctx.warn(e.what());
        return;
    }
    ImportDialog dialog(*chosenFile, std::move(preview), options, read, m_services.dialogs, this);
    if (m_services.runner.run(dialog) != QDialog::Accepted)
        return;
    const std::vector<roomimport::ImportedRoom> rooms = dialog.chosen();
    const std::string folder = str(dialog.folder());
    const std::string summaryPath = str(dialog.summaryPath());
    // Nothing is written when no room is ticked or no folder was given.
    if (rooms.empty() || folder.empty())
        return;

    // One question for every file that is there already.
    std::vector<std::string> existing;
    // A file whose existence cannot be checked is not listed, so it raises no question.
    std::error_code ec;
    // The summary's path joins the room files, so one question covers it too.
    std::vector<std::string> targets = roomimport::plannedFiles(rooms, folder);
    if (!summaryPath.empty())
        targets.push_back(summaryPath);
    for (const std::string& target : targets)
        if (std::filesystem::exists(os::pathFromUtf8(target), ec))
            existing.push_back(target);
    bool replace = false;
    if (!existing.empty()) {
        QStringList names;
        for (std::size_t k = 0; k < existing.size() && k < kFilesNamed; ++k)
            names << QFileInfo(qs(existing[k])).fileName();
        if (existing.size() > kFilesNamed)
            names << QStringLiteral("… всего %1").arg(existing.size());
        // The answer is the button's index: 0 replaces, 1 keeps the files, 2 cancels the whole
        // write.
        const int answer = m_ctx.messages.choose(
            this, services::MessageIcon::Question,
            QStringLiteral("В папке «%1» уже есть файлы:\n%2\n\nЗаменить их?")
                .arg(QDir::toNativeSeparators(qs(folder)), names.join(QLatin1Char('\n'))),
            {QStringLiteral("Заменить"), QStringLiteral("Не заменять"), QStringLiteral("Отмена")}, 2);
        if (answer == 2)
            return;
        // The callback gives this same answer for every file that is already there.
        replace = answer == 0;
    }
    const roomimport::WriteResult result = roomimport::writeRooms(
        rooms, folder, summaryPath, [replace](const std::string&) { return replace; });
    // Writing 3 of 5 rooms warns "Записано помещений: 3 из 5." followed by one line for each
    // failure.
    if (!result.failed.empty()) {
        std::string text = "Записано помещений: " + std::to_string(result.written.size()) + " из " +
                           std::to_string(rooms.size()) + ".";
        for (const std::string& failure : result.failed)
            text += "\n" + failure;
        m_ctx.warn(text);
    }
    // The summary opens only when writeRooms reports that it wrote one.
    if (result.summary)
        openSummary(qs(*result.summary));
}

} // namespace brumalo::shell
