#pragma once
// StartProgram: the program's start. It finds the program folder, makes sure
// a reference database has been chosen (asking once, in frmDBchoice), reads
// the unit system and loads the main window, which loads everything else;
// the program then runs until the main window closes.
//
// The settings store holds the two choices between runs. A damaged or
// unreadable store never stops the program: it is reported once, and what
// cannot be read is asked for or taken as its default.

#include "services/message_service.h"
#include "services/settings_store.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QApplication;

namespace brumalo::shell {

struct Startup {
    std::string AppPath;      // the program folder
    std::string DatabasePath; // the chosen reference database in it
    std::int16_t UnitSystem = 0;
    std::string DatabaseFile; // the chosen file's name, as stored
    std::string DataPath;     // where the program writes (user_data.h); empty: AppPath
    // Where the recovery copies of changed documents go (autosave.h); empty:
    // none are kept.
    std::string RecoveryFolder;
};

// The unit system stored as text: "" is 0; otherwise its leading number,
// rounded halves to even; anything but 1 starts in international units (0).
[[nodiscard]] std::int16_t unitSystemFromText(const QString& text);

// Runs the database choice; the file confirmed (stored by the dialog), ""
// when the dialog closed without a choice, or nothing when the user ended
// the program from it.
using DatabaseChooser = std::function<std::optional<QString>()>;

// The steps of StartProgram before the main window; nothing when the user
// ended the program in the database choice.
[[nodiscard]] std::optional<Startup> readStartup(const QString& programFolder,
                                                 services::SettingsStore& settings,
                                                 services::MessageService& messages,
                                                 const DatabaseChooser& chooseDatabase);

// Before the application exists: why the program cannot open a window here
// (no display), with what to do instead; or nothing. Taking pictures
// (--screenshots) needs no display and is sent offscreen.
[[nodiscard]] std::optional<std::string> missingDisplay(int argc, char** argv);

// The whole program: command line, translation, start-up, main window, event
// loop. Returns the exit code.
int StartProgram(QApplication& app);

} // namespace brumalo::shell
