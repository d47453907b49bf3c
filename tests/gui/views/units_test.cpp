// The unit switch changes the texts the views show, never the project: the
// example projects go to American units and back through the window and
// keep every byte of their record and of a file saved afterwards, and both
// unit systems calculate the same watts; the report lists the inputs in the
// units shown.
#include "gui_fixture.h"
#include "gui_helpers.h"
#include "model/number_text.h"
#include "model/project_file.h"
#include "model/units.h"
#include "shell/file_commands.h"
#include "shell/report_printer.h"
#include "views/structure_view.h"

#include <QFile>
#include <QTemporaryDir>

using namespace brumalo;

namespace {

const char* const kExamples[] = {"office.rcf", "office-warnings.rcf"};

} // namespace

class UnitsTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    const std::string m_db = BRUMALO_PROGRAM_DIR "/brumalo.mdb";

    QString path(const char* name) const { return m_dir.path() + QLatin1Char('/') + t(name); }

private slots:
    void theSwitchThereAndBackChangesNoByte() {
        for (const char* example : kExamples) {
            GuiProgram p(m_db);
            const QString original = exampleCopy(t(BRUMALO_SOURCE_DIR "/docs/examples/") + t(example));
            p.dialogs.open = original;
            p.window->files().fileOpen();
            QVERIFY2(p.messages.shown.isEmpty(), qPrintable(p.messages.shown.join("; ")));
            QVERIFY(!p.run.failure);
            const model::RecordBytes stored = model::encodeRecord(p.state.Record);
            const project::RunResult si = p.run;

            p.window->setUnits(model::kAmerican);
            QVERIFY(model::encodeRecord(p.state.Record) == stored);
            QCOMPARE(p.views().structure->txtWallHeight->text(),
                     views::qs(model::displayText(model::Kind::Length, p.state.Record.WallHeight,
                                                  model::kAmerican)));
            // The same room: the same watts, shown ÷ 0.293.
            QVERIFY(!p.run.failure);
            for (int k = 0; k < calc::kRowCount; ++k) {
                const auto row = static_cast<calc::Row>(k);
                QVERIFY(p.run.figures.of(row) == si.figures.of(row));
                if (const auto& watts = si.figures.of(row))
                    QCOMPARE(p.run.table.value(row), model::formatFixed(*watts / 0.293, 1));
            }

            p.window->setUnits(model::kInternational);
            QVERIFY(model::encodeRecord(p.state.Record) == stored);
            QVERIFY(p.run.table == si.table);
            QVERIFY(!p.state.IsDirty);

            p.dialogs.saveAs = path(example);
            p.window->files().fileSaveAs();
            QCOMPARE(bytesOf(path(example)), bytesOf(original));
        }
    }

    // Only what the user types is converted and rounded into the record.
    void aTypedAmericanValueIsConvertedOnce() {
        GuiProgram p(m_db, model::kAmerican);
        auto* s = p.views().structure;
        p.window->activate(s);
        s->txtWallHeight->setText(t("118"));
        QCOMPARE(p.state.Record.WallHeight, 2997); // 118 × 25.4 = 2997.2
        p.window->setUnits(model::kInternational);
        QCOMPARE(s->txtWallHeight->text(), t("2997 мм"));
        p.window->setUnits(model::kAmerican);
        QCOMPARE(p.state.Record.WallHeight, 2997);
    }

    // The report lists the inputs before the results, in the shown units,
    // from the project as calculated: a height typed a moment ago included.
    void theReportListsTheInputsBeforeTheResults() {
        const QString pdftotext = pdftotextProgram();
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        const struct {
            std::int16_t units;
            const char* height; // typed
            QStringList figures;
        } cases[] = {
            {model::kInternational,
             "3200",
             {t("3200 мм"), t("44 м²"), t("140.8 м³"), t("1800 кДж/ч"), t("56° с. ш."),
              t("Москва")}},
            {model::kAmerican,
             "126", // 3200.4 mm, stored 3200
             {t("126 in"), t("473.61 sq.ft"), t("1706 BTU/h"), t("79 °F"), t("Москва")}},
        };
        for (const auto& c : cases) {
            GuiProgram p(m_db, c.units);
            p.dialogs.open = exampleCopy(t(BRUMALO_SOURCE_DIR "/docs/examples/office.rcf"));
            p.window->files().fileOpen();
            p.window->activate(p.views().structure);
            p.views().structure->txtWallHeight->setText(t(c.height));
            QCOMPARE(p.state.Record.WallHeight, 3200);
            const QString pdf = m_dir.path() + QStringLiteral("/inputs.pdf");
            p.dialogs.saveAs = pdf;
            p.window->reports().ExportPdf();
            QVERIFY2(p.messages.shown.isEmpty(), qPrintable(p.messages.shown.join("; ")));
            const std::optional<QString> read = pdfText(pdf);
            QVERIFY(read);
            const QString text = *read;
            // The headings in their order, all before the results.
            qsizetype at = 0;
            for (const char* heading :
                 {"Исходные данные", "Помещение", "Ограждения", "Проёмы", "Климат", "Режим",
                  "Эксплуатационные теплопритоки", "Теплопритоки по источникам"}) {
                at = text.indexOf(t(heading), at);
                QVERIFY2(at >= 0, qPrintable(t(heading) + QLatin1Char('\n') + text));
            }
            const qsizetype results = at;
            for (const QString& figure : c.figures) {
                const qsizetype k = text.indexOf(figure);
                QVERIFY2(k >= 0 && k < results, qPrintable(figure + QLatin1Char('\n') + text));
            }
        }
    }
};

QTEST_MAIN(UnitsTest)
#include "units_test.moc"
