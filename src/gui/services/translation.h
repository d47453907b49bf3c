#pragma once
// Qt's own Russian translation, so that the standard dialogs, their buttons
// and the text fields' context menus speak Russian like the rest of the
// program.

class QCoreApplication;

namespace brumalo::services {

// Loads "qtbase_ru" from Qt's translations folder into the application and
// makes Russian the default locale; false when the translation is missing.
bool installRussianTranslation(QCoreApplication& app);

} // namespace brumalo::services
