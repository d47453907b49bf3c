/*
 * Places the reference database and the print database where the program may write them.
 * placeWritableFiles leaves both beside the program when the program folder is the executable's
 * own and writable. Otherwise it makes sure the user's data folder exists, copies each shipped
 * file there, and points the Startup paths at the copies. When a copy already existed and the
 * shipped file has changed, the reference copy goes through offerUpdate, which asks the user only
 * if rows would change, while the print copy is simply replaced. Failures are shown as warnings
 * rather than ending the start.
 */
#include "shell/user_data.h"

#include "model/errors.h"
#include "model/program_files.h"
#include "os/os.h"
#include "refdb/user_copy.h"
#include "views/view_context.h"

#include <QDir>
#include <filesystem>
#include <system_error>

namespace brumalo::shell {

namespace {

using views::qs;

bool writableFolder(const std::string& folder) {
    return os::writable(os::pathFromUtf8(folder));
}

// Neither the shipped file nor a copy: the views report the missing file.
bool nothingToCopy(const refdb::UserCopy& files) {
    // With an error_code, exists() returns false instead of throwing when a path cannot be
    // checked, so an unreadable location counts as absent.
    std::error_code ec;
    return !std::filesystem::exists(os::pathFromUtf8(files.shipped), ec) &&
           !std::filesystem::exists(os::pathFromUtf8(files.copy), ec);
}

void offerUpdate(const refdb::UserCopy& files, const std::string& file,
                 services::MessageService& messages) {
    refdb::ShippedUpdate update;
    try {
        update = refdb::planShippedUpdate(files);
    } catch (const Error&) {
        return; // a copy that cannot be read is reported when the views load it
    }
    try {
        if (update.rows.empty()) {
            // Only the basis of rows the user left as shipped: no figure of
            // the copy changes, so there is nothing to ask.
            if (update.bases.empty())
                refdb::takeShippedAsBase(files);
            else
                refdb::applyShippedUpdate(files, update);
            return;
        }
        const QString question =
            QStringLiteral("С программой поставлена новая версия базы данных «%1»: новых "
                           "записей — %2, исправленных — %3.\nДобавить их в вашу копию базы "
                           "данных? Ваши собственные записи и изменения сохранятся.\n\nЕсли "
                           "отказаться, копия останется прежней, и об этой версии программа "
                           "больше не спросит.")
                .arg(qs(file))
                .arg(update.added())
                .arg(update.corrected());
        // Either answer changes the copy: Yes merges the update, and No takes the shipped file as
        // the new base. The question promises that this version is not offered again.
        if (messages.show(nullptr, services::MessageIcon::Question, services::programTitle(),
                          question,
                          services::MessageButtons::YesNo) == services::MessageAnswer::Yes)
            refdb::applyShippedUpdate(files, update);
        else
            refdb::takeShippedAsBase(files);
    } catch (const DataError& e) {
        // A DataError gets wording saying the copy stayed as it was; any other Error is shown with
        // its own text alone.
        messages.warning(nullptr, QStringLiteral("Не удалось обновить вашу копию базы данных:\n%1\n"
                                                 "Копия осталась прежней.")
                                      .arg(qs(e.what())));
    } catch (const Error& e) {
        messages.warning(nullptr, qs(e.what()));
    }
}

} // namespace

void placeWritableFiles(Startup& s, const std::string& exeDir, const QString& dataFolder,
                        services::MessageService& messages, bool offerUpdates) {
    // The program runs from its own folder and may write there, so both databases stay beside it
    // and nothing is copied.
    if (s.AppPath == exeDir && writableFolder(s.AppPath))
        return;
    // Without a data folder nothing is copied, and DatabasePath and DataPath keep the values they
    // came with.
    if (dataFolder.isEmpty()) {
        messages.warning(nullptr, QStringLiteral("Не найдена папка данных пользователя (не задана "
                                                 "домашняя папка). Справочники можно "
                                                 "просматривать, но не изменять."));
        return;
    }
    const std::string data = views::str(dataFolder);
    // mkpath also succeeds when the folder already exists, so this branch is taken only when it
    // cannot be made.
    if (!QDir().mkpath(dataFolder)) {
        messages.warning(nullptr, QStringLiteral("Не удалось создать папку данных пользователя "
                                                 "«%1». Справочники можно просматривать, но не "
                                                 "изменять.")
                                      .arg(dataFolder));
        return;
    }

    // A file name set by hand to a path elsewhere is used where it is.
    const bool plainName = !os::pathFromUtf8(s.DatabaseFile).has_parent_path();
    const auto reference = refdb::UserCopy::of(s.AppPath, data, s.DatabaseFile);
    // The copy step goes ahead when either the shipped file or an earlier copy exists.
    if (plainName && !nothingToCopy(reference)) {
        try {
            const bool copied = refdb::makeUserCopy(reference);
            // DatabasePath points at the copy, whether it was made just now or was already there.
            s.DatabasePath = reference.copy;
            // A fresh copy matches the shipped file, so only an earlier copy is checked for a
            // changed shipped version. With offerUpdates false, the offer waits for a later start.
            if (!copied && offerUpdates && refdb::shippedChanged(reference))
                offerUpdate(reference, s.DatabaseFile, messages);
        } catch (const Error& e) {
            messages.warning(nullptr, qs(e.what()));
        }
    }

    // The print database follows the same steps under its fixed name, with two differences. A
    // changed shipped file replaces the copy without asking, and offerUpdates plays no part.
    const auto print = refdb::UserCopy::of(s.AppPath, data, model::PrintDatabaseFile);
    if (!nothingToCopy(print)) {
        try {
            const bool copied = refdb::makeUserCopy(print);
            // DataPath takes the data folder itself, not the path of the copy.
            s.DataPath = data;
            if (!copied && refdb::shippedChanged(print))
                refdb::replaceUserCopy(print);
        } catch (const Error& e) {
            messages.warning(nullptr, qs(e.what()));
        }
    }
}

} // namespace brumalo::shell
