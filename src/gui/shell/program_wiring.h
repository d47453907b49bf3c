#pragma once
// The objects of a running program, wired once: the state the start read
// (folders, database, unit system), the reference tables, the last run, the
// views' context and the main window on the seams it is given; on request
// the reference editors of the menu "&Правка". The program's start and the
// tests build the program through it, each with seams of its own.

#include "editors/editor_host.h"
#include "editors/query_dialog.h"
#include "model/app_state.h"
#include "project/run_project.h"
#include "refdb/ref_table.h"
#include "services/message_service.h"
#include "shell/main_window.h"
#include "shell/start_program.h"
#include "views/view_context.h"

#include <memory>
#include <optional>

namespace brumalo::shell {

class Program {
public:
    Program(const Startup& startup, services::MessageService& messages, Services services);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The reference editors of "&Правка": `find` asks for their search
    // text (kept for the program's run), the program's file dialogs and
    // dialog runner serve their CSV transfer.
    void wireEditors(editors::FindTextInput& find);
    // Shows the main window and starts it (MainWindow::start), with its
    // autosave into the start's recovery folder.
    void start();

    model::AppState state;
    refdb::RefTables tables;
    project::RunResult run;
    views::ViewContext ctx;
    std::unique_ptr<MainWindow> window;

private:
    Services m_services;
    std::optional<editors::EditorHost> m_editors;
    std::string m_recoveryFolder; // Startup::RecoveryFolder
};

} // namespace brumalo::shell
