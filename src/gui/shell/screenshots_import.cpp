// Pictures of the import's preview and of the change across rooms, over the
// example files of docs/examples.
#include "roomimport/import_file.h"
#include "services/utf8_text.h"
#include "shell/change_rooms_dialog.h"
#include "shell/import_dialog.h"
#include "shell/main_window.h"
#include "shell/screenshots.h"
#include "summary/room_change.h"

#include <QDir>
#include <QFileInfo>

namespace brumalo::shell {

bool saveImportScreenshots(const QString& dir, const QString& examples, MainWindow& window,
                           views::ViewContext& ctx, services::FileDialogs& dialogs) {
    const QString model = QDir(examples).filePath(QStringLiteral("floor.xml"));
    const QStringList rooms = {QDir(examples).filePath(QStringLiteral("office.rcf")),
                               QDir(examples).filePath(QStringLiteral("office-warnings.rcf"))};
    // When the example files are missing, nothing is taken and the call still succeeds; only the
    // model and the second room file are checked.
    if (!QFileInfo::exists(model) || !QFileInfo::exists(rooms[1]))
        return true;
    bool ok = true;
    roomimport::ImportOptions options;
    options.tables = &ctx.tables;
    options.unitSystem = ctx.state.UnitSystem;
    // The dialog gets the first reading and this function, which reads the same model again with
    // whatever options it is given.
    const auto read = [model](const roomimport::ImportOptions& opt) {
        return roomimport::readRoomsFile(services::str(model), opt);
    };
    ImportDialog import(QDir::toNativeSeparators(model), read(options), options, read, dialogs,
                        &window);
    import.resize(1280, 520);
    ok = savePicture(import, dir + QStringLiteral("/frmImportRooms.png")) && ok;

    std::vector<std::string> files;
    for (const QString& room : rooms)
        files.push_back(services::str(room));
    // The dialog calls this with the chosen input and value; each planned change becomes a row of
    // the file's base name, its old text, the new text (left empty when there is a problem) and
    // the problem.
    auto plan = [&](const model::Input& input, const QString& value) {
        std::vector<ChangePreviewRow> shown;
        for (const auto& change : summary::planChange(files, input, services::str(value),
                                                      ctx.state.UnitSystem, &ctx.tables))
            shown.push_back({QFileInfo(services::qs(change.path)).completeBaseName(),
                             services::qs(change.oldText),
                             change.problem ? QString() : services::qs(change.newText),
                             services::qs(change.problem.value_or(std::string()))});
        return shown;
    };
    // The dialog is told how many room files the change covers.
    ChangeRoomsDialog change(static_cast<int>(files.size()), ctx.tables, ctx.state.UnitSystem, plan,
                             &window);
    // An input and a value are chosen first, so the picture shows a filled preview.
    change.choose(QStringLiteral("Температура воздуха в помещении"), QStringLiteral("23"));
    change.resize(720, 300);
    ok = savePicture(change, dir + QStringLiteral("/frmChangeRooms.png")) && ok;
    return ok;
}

} // namespace brumalo::shell
