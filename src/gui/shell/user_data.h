#pragma once
// Where the program writes. The print database and the reference database in
// use live beside the program when the program folder is the executable's own
// and the user may write it (the build folder, a portable copy). Otherwise
// (installed, or a folder the user cannot write) they live in the user's data
// folder, copied there from the shipped files on first use (refdb/user_copy.h).
// A shipped reference database that brings rows the copy lacks, or
// corrections of rows the user left alone, is offered once and never forced;
// a newer print database replaces the copy. A copy that cannot be made is
// reported, and the program goes on with the shipped file, which it reads but
// cannot change.

#include "services/message_service.h"
#include "shell/start_program.h"

#include <QString>
#include <string>

namespace brumalo::shell {

// Sets DataPath, and DatabasePath to the user's copy in `dataFolder` (the
// user's data folder, model::userPlaces: <XDG data home>/brumalo, on Windows
// %APPDATA%\brumalo, a portable copy's beside it; empty when there is none),
// unless the program folder (startup.AppPath) is `exeDir` and the user may
// write it.
// `offerUpdates` false (a run with no one to ask) leaves an offer for a later start.
void placeWritableFiles(Startup& startup, const std::string& exeDir, const QString& dataFolder,
                        services::MessageService& messages, bool offerUpdates);

} // namespace brumalo::shell
