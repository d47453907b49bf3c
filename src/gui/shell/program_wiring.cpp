/*
 * Builds a running program's objects. The AppState is copied from the Startup. The views' context
 * refers to that state, the tables and the run. The main window is made on that context and the
 * given services.
 */
#include "shell/program_wiring.h"

namespace brumalo::shell {

namespace {

// Only these four fields are copied; the recovery folder is kept apart for start().
model::AppState stateOf(const Startup& startup) {
    model::AppState state;
    state.AppPath = startup.AppPath;
    state.DatabasePath = startup.DatabasePath;
    state.DataPath = startup.DataPath;
    state.UnitSystem = startup.UnitSystem;
    return state;
}

} // namespace

// Members are built in declaration order, so state, tables and run exist before ctx takes
// references to them, and ctx exists before the window.
Program::Program(const Startup& startup, services::MessageService& messages, Services services)
    : state(stateOf(startup)), ctx{state, tables, run, messages, nullptr, {},
                                   {},    {},     {},  {},       {},      {}},
      window(std::make_unique<MainWindow>(ctx, services)), m_services(services),
      m_recoveryFolder(startup.RecoveryFolder) {}

// The window goes first: its editor commands use the editors' host.
Program::~Program() {
    window.reset();
}

void Program::wireEditors(editors::FindTextInput& find) {
    m_editors.emplace(editors::EditorHost{ctx, window->viewsSoFar(), find});
    m_editors->files = &m_services.dialogs;
    m_editors->runner = &m_services.runner;
    const std::pair<Editor, refdb::TableKind> editorTables[] = {
        {Editor::Isol, refdb::TableKind::Isol},
        {Editor::Fen, refdb::TableKind::Fen},
        {Editor::City, refdb::TableKind::City}};
    for (const auto& [editor, table] : editorTables)
        window->setEditorCommand(editor, [this, table = table] {
            editors::openEditor(*m_editors, table, window.get());
        });
}

void Program::start() {
    window->show();
    window->start();
    window->startAutosave(m_recoveryFolder);
}

} // namespace brumalo::shell
