#pragma once
// The main window's commands as one table (main_window_commands.cpp): each
// row makes one QAction, placed in its menu and, when it has a toolbar place,
// shown by a button of the toolbar that runs the same command. A new command
// is a new row.

#include "shell/main_window.h"

#include <QIcon>
#include <QKeySequence>
#include <span>

namespace brumalo::shell {

// The menu a command sits in; None: no menu, only its shortcut on the window.
enum class MenuPlace { None, File, Edit, Units, Window, Help };

// Commands that choose one of several states: checkable, one checked at a time.
enum class Choice { None, Units, View };

// A command's button on the toolbar, left to right in the table's order: the
// text under its picture, the key it is dispatched on (also the button's
// object name), the picture, and whether a separator comes before it.
struct ToolbarPlace {
    const char* text = nullptr; // none: not on the toolbar
    const char* key = nullptr;
    QIcon (*icon)() = nullptr;
    bool startsGroup = false;
};

struct CommandRow {
    // The menu text (UTF-8); a view's command has none and reads
    // "&<n> <the view's title>".
    const char* text = nullptr;
    const char* name = nullptr; // the action's object name
    QKeySequence::StandardKey shortcut = QKeySequence::UnknownKey;
    // Further keys of the command on every system ("Ctrl+Y; Ctrl+Shift+Z"),
    // after the standard one.
    const char* alsoKeys = nullptr;
    MenuPlace menu = MenuPlace::None;
    // The submenu of its menu it sits in ("Импорт помещений"): the rows of one
    // submenu follow each other; none for the menu itself.
    const char* submenu = nullptr;
    // A separator before it in its menu (before its submenu, for a submenu's
    // first row).
    bool startsGroup = false;
    Choice choice = Choice::None;
    // Disabled until the program wires it (the reference editors).
    bool waitsForWiring = false;
    ToolbarPlace toolbar{};
    // What it does, after the field being edited is committed; a view's
    // command (view ≥ 0, its place in MainWindow::viewList) brings the view
    // to the front instead.
    void (*run)(MainWindow&) = nullptr;
    int view = -1;
    // Where MainWindow::actions() publishes the action; none when not at all.
    QAction*& (*published)(MainWindow::Actions&) = nullptr;
};

// The menus, left to right.
struct MenuRow {
    MenuPlace place;
    const char* title;
    const char* name;
};
inline constexpr MenuRow kMenus[] = {
    {MenuPlace::File, "&Файл", "mnuFile"},    {MenuPlace::Edit, "&Правка", "mnuEdit"},
    {MenuPlace::Units, "&Вид", "mnuUnits"},   {MenuPlace::Window, "&Окно", "mnuWindow"},
    {MenuPlace::Help, "&Справка", "mnuHelp"},
};

} // namespace brumalo::shell
