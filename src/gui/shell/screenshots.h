#pragma once
// Pictures of the program's windows for its documentation, taken unattended.

#include "services/message_service.h"
#include "services/settings_store.h"

#include <QString>

namespace brumalo::shell {

class HelpWindowViewer;
class MainWindow;

// Saves the database choice (first-run.png), the About box (about.png)
// and the help window at the contents page (help.png) into `dir`; false when
// a picture cannot be written.
bool saveDialogScreenshots(const QString& dir, MainWindow& window,
                           services::SettingsStore& settings, services::MessageService& messages,
                           HelpWindowViewer& help);

} // namespace brumalo::shell
