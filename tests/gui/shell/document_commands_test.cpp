// The commands every document shares: the question to save, Save and Save
// As, over a document that answers from a script; and each kind's policy
// after a save that failed.
#include "gui_fixture.h"
#include "shell/document_commands.h"

#include <QTest>

using namespace brumalo;
using services::MessageAnswer;
using shell::FailedSave;

namespace {

// A document whose dialog and write answer as told, recording what was asked.
class ScriptedDocument final : public shell::Document {
public:
    // Read by isDirty; only a successful writeTo clears it, so a failed save leaves the document
    // still unsaved.
    bool dirty = true;
    // Read by hasName and name; a successful writeTo sets it and forgetName clears it, so after a
    // save that failed it tells which policy was applied.
    bool named = true;
    // An empty optional acts as a cancelled dialog, as in the "untitled, dialog cancelled" case,
    // where querySave then stops.
    std::optional<QString> chosen; // the save dialog's answer
    bool writes = true;            // whether a write succeeds
    // Returned by failedSave; with ForgetName a failed write ends in one forgetName call, with
    // KeepAll in none.
    FailedSave policy = FailedSave::KeepAll;

    // Counts chooseName calls, which tells a Save that went through the dialog from one that wrote
    // under the current name.
    int dialogs = 0;
    // The path is recorded before the outcome is known, so failed writes are listed as well.
    QStringList written; // the paths written to, or tried
    // The table expects this to be 1 only when a named document ended unnamed.
    int forgotten = 0;

    bool isDirty() const override { return dirty; }
    bool hasName() const override { return named; }
    QWidget* dialogParent() override { return nullptr; }
    QString saveQuestion() const override { return QStringLiteral("Сохранить?"); }
    // Sets no name itself: only a successful writeTo does, so a cancelled dialog leaves hasName as
    // it was.
    std::optional<QString> chooseName() override {
        ++dialogs;
        return chosen;
    }
    bool writeTo(const QString& path) override {
        written << path;
        if (writes) {
            named = true;
            dirty = false;
        }
        return writes;
    }
    // "свой.rcs" while named, empty otherwise; a named save is expected to write exactly to this
    // path.
    QString name() const override { return named ? QStringLiteral("свой.rcs") : QString(); }
    FailedSave failedSave() const override { return policy; }
    void forgetName() override {
        ++forgotten;
        named = false;
    }
};

} // namespace

class DocumentCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row builds a fresh document and message stub, runs querySave once and checks the
    // result, the number of questions and dialogs, the paths written and the name afterwards.
    void theQuestionSavesOnlyWhereAskedAndGoesOnOnlyWhenSaved() {
        const QString none = QStringLiteral("-");
        const struct {
            const char* name;
            bool dirty, named;
            MessageAnswer answer;
            std::optional<QString> chosen;
            bool writes;
            FailedSave policy;
            // expected
            bool goesOn;
            int questions, dialogs;
            // The "-" marker is turned into an empty string below, which is what joining an empty
            // `written` list gives.
            QString written; // "-" for none
            bool namedAfter;
        } cases[] = {
            {"unchanged",
             false,
             true,
             MessageAnswer::Cancel,
             {},
             true,
             FailedSave::KeepAll,
             true,
             0,
             0,
             none,
             true},
            {"not saved",
             true,
             true,
             MessageAnswer::No,
             {},
             true,
             FailedSave::KeepAll,
             true,
             1,
             0,
             none,
             true},
            {"cancelled",
             true,
             true,
             MessageAnswer::Cancel,
             {},
             true,
             FailedSave::KeepAll,
             false,
             1,
             0,
             none,
             true},
            {"saved under its name",
             true,
             true,
             MessageAnswer::Yes,
             {},
             true,
             FailedSave::KeepAll,
             true,
             1,
             0,
             QStringLiteral("свой.rcs"),
             true},
            {"untitled, dialog cancelled",
             true,
             false,
             MessageAnswer::Yes,
             {},
             true,
             FailedSave::ForgetName,
             false,
             1,
             1,
             none,
             false},
            {"untitled, saved as", true, false, MessageAnswer::Yes, QStringLiteral("новый.rcs"),
             true, FailedSave::KeepAll, true, 1, 1, QStringLiteral("новый.rcs"), true},
            {"failed, all kept",
             true,
             true,
             MessageAnswer::Yes,
             {},
             false,
             FailedSave::KeepAll,
             false,
             1,
             0,
             QStringLiteral("свой.rcs"),
             true},
            {"failed, name forgotten",
             true,
             true,
             MessageAnswer::Yes,
             {},
             false,
             FailedSave::ForgetName,
             false,
             1,
             0,
             QStringLiteral("свой.rcs"),
             false},
        };
        for (const auto& c : cases) {
            ScriptedMessages messages;
            // One scripted answer is enough: querySave is expected to ask at most once, and an
            // unchanged document is never asked at all.
            messages.answers = {c.answer};
            ScriptedDocument doc;
            doc.dirty = c.dirty;
            doc.named = c.named;
            doc.chosen = c.chosen;
            doc.writes = c.writes;
            doc.policy = c.policy;
            const bool goesOn = shell::querySave(doc, messages);
            QVERIFY2(goesOn == c.goesOn, c.name);
            QVERIFY2(messages.shown.size() == c.questions, c.name);
            QVERIFY2(doc.dialogs == c.dialogs, c.name);
            // Failed writes count too: "failed, all kept" expects "свой.rcs" even though nothing
            // was saved.
            QVERIFY2(doc.written.join(QLatin1Char(',')) ==
                         (c.written == none ? QString() : c.written),
                     c.name);
            QVERIFY2(doc.named == c.namedAfter, c.name);
            // For example, "failed, name forgotten" starts named and ends unnamed, so it expects
            // 1; "untitled, dialog cancelled" has the ForgetName policy but starts unnamed, so it
            // expects 0.
            QVERIFY2(doc.forgotten == (!c.namedAfter && c.named ? 1 : 0), c.name);
        }
    }

    // Save As asks for a name even where there is one; a document whose name
    // was forgotten asks on its next Save.
    void saveAsAlwaysAsksAndAForgottenNameIsAskedFor() {
        ScriptedDocument doc;
        doc.policy = FailedSave::ForgetName;
        // The default document is named, yet Save As still opens the dialog; `chosen` is empty, so
        // it cancels and nothing is written.
        QVERIFY(!shell::saveAs(doc)); // cancelled
        QCOMPARE(doc.dialogs, 1);
        QVERIFY(doc.written.isEmpty());
        doc.writes = false;
        // The document is named, so Save writes to "свой.rcs" without a dialog; the write fails
        // and the ForgetName policy clears the name.
        QVERIFY(!shell::save(doc));
        QCOMPARE(doc.dialogs, 1);
        QVERIFY(!doc.named);
        doc.writes = true;
        doc.chosen = QStringLiteral("другой.rcs");
        // Now unnamed, Save opens the second dialog and writes to the chosen path, after the
        // earlier failed attempt.
        QVERIFY(shell::save(doc));
        QCOMPARE(doc.dialogs, 2);
        QCOMPARE(doc.written,
                 (QStringList{QStringLiteral("свой.rcs"), QStringLiteral("другой.rcs")}));
    }
};

QTEST_MAIN(DocumentCommandsTest)
#include "document_commands_test.moc"
