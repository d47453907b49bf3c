#pragma once
// The program's objects for a GUI test: state, reference tables, result table,
// a scripted message seam, and the main window with its views; all headless.

#include "calc/result_table.h"
#include "model/app_state.h"
#include "platform/message_service.h"
#include "refdb/ref_table.h"
#include "shell/main_window.h"
#include "views/view_context.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <string>

// Answers message boxes from a script and records what was shown.
class ScriptedMessages final : public brumalo::platform::MessageService {
public:
    brumalo::platform::MessageAnswer show(QWidget*, brumalo::platform::MessageIcon icon,
                                          const QString&, const QString& text,
                                          brumalo::platform::MessageButtons) override {
        shown << text;
        icons.push_back(icon);
        if (answers.empty())
            return brumalo::platform::MessageAnswer::Ok;
        const auto a = answers.front();
        answers.pop_front();
        return a;
    }
    QStringList shown;
    std::vector<brumalo::platform::MessageIcon> icons;
    std::deque<brumalo::platform::MessageAnswer> answers;
};

// A running program on a reference database file.
struct GuiProgram {
    explicit GuiProgram(const std::string& databasePath, std::int16_t units = 0) {
        state.DatabasePath = databasePath;
        state.UnitSystem = units;
        window = std::make_unique<brumalo::shell::MainWindow>(ctx);
        window->show();
        window->start();
    }
    brumalo::model::AppState state;
    brumalo::refdb::RefTables tables;
    brumalo::calc::ResultTable results;
    ScriptedMessages messages;
    brumalo::views::ViewContext ctx{state, tables, results, messages, nullptr, false, {}};
    std::unique_ptr<brumalo::shell::MainWindow> window;

    brumalo::views::Views& views() { return window->views(); }
};
