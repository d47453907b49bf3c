#pragma once
// Pictures of the program's windows for its documentation, taken unattended.

#include "services/message_service.h"
#include "services/file_dialogs.h"
#include "services/settings_store.h"
#include "views/view_context.h"

#include <QString>

class QWidget;

namespace brumalo::shell {

class HelpWindowViewer;
class MainWindow;

// Shows `w`, saves its picture to `path` and hides it again; false when the
// picture cannot be written.
bool savePicture(QWidget& w, const QString& path);

// Saves the database choice (first-run.png), the About box (about.png)
// and the help window at the contents page (help.png) into `dir`; false when
// a picture cannot be written.
bool saveDialogScreenshots(const QString& dir, MainWindow& window,
                           services::SettingsStore& settings, services::MessageService& messages,
                           HelpWindowViewer& help);

// Saves the import's preview of the example building model (frmImportRooms.png)
// and the change across rooms over the two example projects
// (frmChangeRooms.png), when `examples` holds them; false when a picture
// cannot be written.
bool saveImportScreenshots(const QString& dir, const QString& examples, MainWindow& window,
                           views::ViewContext& ctx, services::FileDialogs& dialogs);

} // namespace brumalo::shell
