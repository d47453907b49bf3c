#pragma once
// The reference editors on a running program: its own copy of the small
// reference database, the editors' host with a scripted find dialog, and
// typing and clicking as a user does it.

#include "editors/editor_host.h"
#include "editors/query_dialog.h"
#include "editors/record_editor.h"
#include "gui_fixture.h"
#include "gui_helpers.h"

#include <QTemporaryDir>
#include <QToolButton>
#include <SQLiteCpp/SQLiteCpp.h>
#include <deque>
#include <memory>
#include <vector>

// Answers the find dialog from a script; records each question and the name
// the editor shows while it is asked.
class ScriptedFind final : public brumalo::editors::FindTextInput {
public:
    struct Question {
        QString prompt, proposed;
        int maxLength;
        QString nameShown;
    };
    QString askFindText(QWidget* parent, const QString& prompt, const QString& proposed,
                        int maxLength) override {
        const auto* name = parent->findChild<QLineEdit*>(QStringLiteral("txtName"));
        asked.push_back({prompt, proposed, maxLength, name ? name->text() : QString()});
        const QString a = answers.empty() ? QString() : answers.front();
        if (!answers.empty())
            answers.pop_front();
        return a;
    }
    std::vector<Question> asked;
    std::deque<QString> answers;
};

// A running program on its own copy of the small reference database, and the
// editors' host.
struct Editing {
    explicit Editing(std::int16_t units = 0, const char* sql = nullptr)
        : db(prepare(dir, sql)), program(db, units) {}

    static std::string prepare(const QTemporaryDir& d, const char* sql) {
        const std::string path = makeReferenceDatabase(d);
        if (sql) {
            SQLite::Database conn(path, SQLite::OPEN_READWRITE);
            conn.exec(sql);
        }
        return path;
    }

    std::unique_ptr<brumalo::editors::RecordEditor> open(brumalo::refdb::TableKind kind) {
        auto e = std::make_unique<brumalo::editors::RecordEditor>(host, kind, program.window.get());
        e->show();
        QApplication::processEvents();
        return e;
    }

    QTemporaryDir dir;
    std::string db;
    GuiProgram program;
    ScriptedFind find;
    brumalo::editors::EditorHost host{program.ctx, program.views(), find};
    ScriptedMessages& messages = program.messages;
};

// Types over the whole text of a box (which taking the focus selects) and
// leaves it for `next`.
inline void typeInto(QLineEdit* box, const QString& text, QWidget* next) {
    if (box->hasFocus())
        focusField(next);
    typeAndLeave(box, text, next);
}

inline void clickBar(brumalo::editors::RecordEditor& e,
                     brumalo::editors::NavigationBar::Move move) {
    QTest::mouseClick(e.dtaTable->button(move), Qt::LeftButton);
}
