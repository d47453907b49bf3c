// The print job of both documents: what a room's report and a room summary
// hand the report engine — template, values, pictures, orientation and the
// PDF name the export suggests.
#include "gui_fixture.h"
#include "model/program_files.h"
#include "report/print_job.h"
#include "report/print_out.h"
#include "report/report_values.h"
#include "report/room_chart.h"
#include "report/summary_values.h"
#include "shell/report_printer.h"
#include "summary/summary_export.h"
#include "summary_fixture.h"
#include "views/results_view.h"
#include "views/structure_view.h"

#include <QDate>
#include <QFileInfo>
#include <QTest>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

using namespace brumalo;

namespace {

// A path as the system makes it absolute: on Windows "/a" lies on the
// current drive.
QString absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

QString today() {
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// The job's values are the document's own with the program and the day added.
void checkValues(const report::PrintJob& job, const report::ReportValues& own,
                 const QString& before) {
    for (const auto& [name, value] : own.plain)
        QCOMPARE(job.values.plain.at(name), value);
    QCOMPARE(job.values.rich, own.rich);
    QCOMPARE(job.values.lists.size(), own.lists.size());
    QCOMPARE(job.values.plain.size(), own.plain.size() + 2);
    QCOMPARE(job.values.plain.at(QStringLiteral("program")), views::qs(model::ProgramTitle));
    const QString date = job.values.plain.at(QStringLiteral("date"));
    QVERIFY2(date == before || date == today(), qPrintable(date));
}

} // namespace

class PrintJobTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::string m_db;
    refdb::RefTables m_tables;

private slots:
    void initTestCase() {
        m_db = makeReferenceDatabase(m_dir);
        QVERIFY(m_tables.loadAll(summary_fixture::kDb).empty());
    }

    void aRoomsJobIsItsReportOnThePrintersPages() {
        const QString folder = freshProgramFolder();
        GuiProgram p(m_db, 0, makeProgramFolder(folder), true);
        // A warm, dark south wall: a load to chart.
        p.views().structure->cboWallOrient->setCurrentIndex(2);
        p.views().structure->cboIntPos[1]->setCurrentIndex(3);
        p.window->activate(p.views().results);
        const QString before = today();
        p.window->reports().PrintReport();
        QVERIFY(p.recording.job);
        const report::PrintJob& job = *p.recording.job;

        QCOMPARE(QDir::fromNativeSeparators(job.templatePath),
                 folder + QStringLiteral("/brumaloprnr.rpt"));
        const auto* data = std::get_if<project::ReportData>(&job.source);
        QVERIFY(data);
        QVERIFY(data->table == p.results);
        checkValues(job, report::reportValues(*data), before);
        // The load chart the template shows while {{chart}} is set.
        QCOMPARE(job.values.plain.at(QStringLiteral("chart")), QStringLiteral("1"));
        QCOMPARE(job.pictures.size(), std::size_t{1});
        QCOMPARE(job.pictures[0].name, QString::fromLatin1(report::kChartImage));
        QVERIFY(!job.pictures[0].image.isNull());
        QVERIFY(!job.orientation);
        QCOMPARE(job.pdfName, QString()); // not saved yet
    }

    // Each table of the room's report with a heading row repeats it on every
    // page the table spans.
    void theRoomsTablesRepeatTheirHeadings() {
        const QString folder = freshProgramFolder();
        GuiProgram p(m_db, 0, makeProgramFolder(folder), true);
        p.window->activate(p.views().results);
        p.window->reports().PrintReport();
        QVERIFY(p.recording.job);
        QTextDocument doc;
        QVERIFY(!report::jobDocument(*p.recording.job, doc));
        int headed = 0;
        for (QTextFrame* f : doc.rootFrame()->childFrames())
            if (auto* table = qobject_cast<QTextTable*>(f))
                headed += table->format().headerRowCount() == 1;
        // The inputs by column, the gains, the loads.
        QVERIFY2(headed >= 3, qPrintable(QString::number(headed)));
    }

    void aSummarysJobIsLandscapeWithEveryChartPartItNames() {
        const summary::SummaryTable table = summary_fixture::filledSummary(m_tables);
        summary::SummaryReport report =
            summary::makeSummaryReport(table, {1, 0, 2}, "/somewhere/Офисы.rbs");
        // Enough rooms for a chart of several parts.
        report.rows.resize(60, report.rows.front());
        const QString before = today();
        const report::PrintJob job =
            report::summaryJob(report, "/program", QStringLiteral("Сводка"));

        QCOMPARE(job.templatePath,
                 views::qs(model::inProgramFolder("/program", model::SummaryTemplateFile)));
        const auto* source = std::get_if<summary::SummaryReport>(&job.source);
        QVERIFY(source);
        QCOMPARE(source->rows.size(), std::size_t{60});
        QCOMPARE(source->rows[0].label, std::string("Офис с замечаниями"));
        const report::ReportValues own = report::summaryValues(report);
        checkValues(job, own, before);
        QCOMPARE(job.orientation, std::optional(QPageLayout::Landscape));
        QCOMPARE(job.pdfName, absolute(QStringLiteral("/somewhere/Офисы.pdf")));

        // Every image the template names is a picture of the job, in order.
        const auto& charts = job.values.lists.at(QStringLiteral("charts"));
        QVERIFY(charts.size() > 1);
        QCOMPARE(job.pictures.size(), charts.size());
        for (std::size_t k = 0; k < charts.size(); ++k) {
            QCOMPARE(job.pictures[k].name, charts[k].values.at(QStringLiteral("image")));
            QVERIFY(!job.pictures[k].image.isNull());
        }
    }

    void thePdfNameFollowsTheDocumentsFile() {
        struct Case {
            const char* what;
            std::optional<std::string> room; // a room's file, or a summary's when none
            std::string summaryFile;
            QString untitled;
            QString expected;
        };
        const std::string untitled(model::UntitledName);
        const Case cases[] = {
            {"saved room", "/a/b/Офис 1.rcf", {}, {}, QStringLiteral("Офис 1.pdf")},
            {"room with dots", "/a/b.c/x.y.rcf", {}, {}, QStringLiteral("x.y.pdf")},
            {"room not saved", untitled, {}, {}, QString()},
            {"saved summary", std::nullopt, "/a/Офисы.rbs", QStringLiteral("Сводка"),
             absolute(QStringLiteral("/a/Офисы.pdf"))},
            {"summary not saved",
             std::nullopt,
             {},
             QStringLiteral("Сводка"),
             QStringLiteral("Сводка.pdf")},
            {"summary not saved, no name", std::nullopt, {}, {}, QString()},
        };
        for (const Case& c : cases) {
            QString name;
            if (c.room) {
                name = report::roomPdfName(*c.room);
                project::ReportData data;
                data.fileName = *c.room;
                QCOMPARE(report::roomJob(data, "/program").pdfName, name);
            } else {
                summary::SummaryReport r;
                r.fileName = c.summaryFile;
                name = report::summaryPdfName(r, c.untitled);
                QCOMPARE(report::summaryJob(r, "/program", c.untitled).pdfName, name);
            }
            QVERIFY2(name == c.expected, c.what);
        }
    }
};

QTEST_MAIN(PrintJobTest)
#include "print_job_test.moc"
