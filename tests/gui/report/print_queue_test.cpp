// The report printed through a real print queue: the program's own print
// command, Qt's CUPS printing, the CUPS filters and the PDF printer of
// scripts/print-queue, whose output file is then read back as text. This is
// the path a user's printer takes; the other report tests stop at Qt's PDF
// writer. The queue and its output file are named by BRUMALO_PRINT_QUEUE and
// BRUMALO_PRINT_OUTPUT (scripts/test sets both).
#include "gui_fixture.h"
#include "gui_helpers.h"
#include "shell/file_commands.h"
#include "shell/report_printer.h"
#include "views/results_view.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace brumalo;
using calc::Row;

namespace {

// Whether the queue has no job left to do.
bool queueIdle(const QString& queue) {
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue});
    return lpstat.waitForFinished(10000) && lpstat.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

class PrintQueueTest : public QObject {
    Q_OBJECT
    const std::string m_db = BRUMALO_PROGRAM_DIR "/brumalo.mdb";

private slots:
    void theReportOnAPrinterHoldsTheFiguresAndTheInputs() {
        const QString queue = qEnvironmentVariable("BRUMALO_PRINT_QUEUE");
        const QString output = qEnvironmentVariable("BRUMALO_PRINT_OUTPUT");
        if (queue.isEmpty() || output.isEmpty())
            QSKIP("no print queue given: run scripts/print-queue and set BRUMALO_PRINT_QUEUE "
                  "and BRUMALO_PRINT_OUTPUT (scripts/test does)");
        const QString pdftotext = pdftotextProgram();
        QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils) is not installed");
        QVERIFY2(!QPrinterInfo::printerInfo(queue).isNull(),
                 qPrintable(QStringLiteral("no printer %1 in CUPS").arg(queue)));

        for (std::int16_t units : {model::kInternational, model::kAmerican}) {
            GuiProgram p(m_db, units);
            p.printer.setOutputFormat(QPrinter::NativeFormat);
            p.printer.setPrinterName(queue);
            p.dialogs.open = exampleCopy(t(BRUMALO_SOURCE_DIR "/docs/examples/office.rcf"));
            p.window->files().fileOpen();
            QVERIFY2(p.messages.shown.isEmpty(), qPrintable(p.messages.shown.join("; ")));

            QFile::remove(output);
            QVERIFY2(!QFile::exists(output), qPrintable(output));
            p.window->reports().PrintReport();
            QVERIFY2(p.messages.shown.isEmpty(), qPrintable(p.messages.shown.join("; ")));

            // CUPS works on its own time: wait for the job to leave the queue
            // with its file written (a generous bound for a loaded machine).
            const QDeadlineTimer deadline(120000);
            while (!deadline.hasExpired() && !(QFile::exists(output) && queueIdle(queue)))
                QTest::qWait(200);
            QVERIFY2(QFile::exists(output) && QFileInfo(output).size() > 0,
                     "the print queue wrote no file");

            const std::optional<QString> read = pdfText(output, true);
            QVERIFY(read);
            const QString text = *read;
            auto* r = p.views().results;
            QVERIFY2(text.contains(t("Расчёт теплопритоков помещения")), qPrintable(text));
            for (Row row : {Row::Wall1, Row::Total, Row::CoolingLoad})
                QVERIFY2(text.contains(r->valueCell(row)->text()),
                         qPrintable(r->valueCell(row)->text()));
            QVERIFY(text.contains(units == model::kAmerican ? t("BTU/h") : t("Вт")));
            // The inputs, before the results: every group and the city.
            for (const char* heading : {"Исходные данные", "Помещение", "Ограждения", "Проёмы",
                                        "Климат", "Режим", "Эксплуатационные теплопритоки"})
                QVERIFY2(text.contains(t(heading)), heading);
            QVERIFY(text.contains(t("Москва")));
            QVERIFY(text.contains(units == model::kAmerican ? t("sq.ft") : t("м²")));
        }
    }
};

QTEST_MAIN(PrintQueueTest)
#include "print_queue_test.moc"
