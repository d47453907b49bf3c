// The GUI's own costs, offscreen, on the example project with the shipped
// database "Российская Федерация": building and starting the main window
// (start-up to the first shown window, without the process and Qt's own
// start), refreshing every view, switching the unit system, and bringing the
// results view to the front (which recalculates); the summary window of a
// building of 1,000 rooms opened and filled (table, totals, column widths,
// file watches), and one room's file changed on disk (its row rerun and the
// totals shown anew; the watcher's own gathering of 10 ms not counted); an
// undo and a redo of an edit with what follows them on the GUI thread (every
// view shown anew and the results calculated); the recovery copy of the
// project and of the 1,000-room summary written as the autosave writes it.
#include "gui_fixture.h"
#include "model/program_files.h"
#include "shell/autosave.h"
#include "shell/summary_window.h"
#include "summary_building.h"
#include "views/results_view.h"
#include "views/structure_view.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

const std::string kDatabase = BRUMALO_PROGRAM_DIR "/brumalorf.mdb";
const std::string kProject = BRUMALO_SOURCE_DIR "/docs/examples/office.rcf";

void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        GuiProgram p(kDatabase);
        p.window->buildViews(); // all four, as before they waited for the first paint
        benchmark::DoNotOptimize(p.window.get());
        QApplication::processEvents();
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

void BM_RefreshAllViews(benchmark::State& state) {
    GuiProgram p(kDatabase);
    p.window->openProject(kProject);
    for (auto _ : state)
        brumalo::views::RefreshAllViews(p.ctx, p.views());
    if (!p.messages.shown.isEmpty())
        state.SkipWithError(p.messages.shown.front().toStdString().c_str());
}
BENCHMARK(BM_RefreshAllViews)->Unit(benchmark::kMillisecond);

void BM_UnitSwitch(benchmark::State& state) {
    GuiProgram p(kDatabase);
    p.window->openProject(kProject);
    std::int16_t units = 0;
    for (auto _ : state) {
        units = static_cast<std::int16_t>(1 - units);
        p.window->setUnits(units);
    }
}
BENCHMARK(BM_UnitSwitch)->Unit(benchmark::kMillisecond);

void BM_ActivateResults(benchmark::State& state) {
    GuiProgram p(kDatabase);
    p.window->openProject(kProject);
    for (auto _ : state) {
        p.window->activate(p.views().structure);
        p.window->activate(p.views().results);
    }
}
BENCHMARK(BM_ActivateResults)->Unit(benchmark::kMillisecond);

void BM_SummaryWindowOpen(benchmark::State& state) {
    brumalo::bench::Building& b = brumalo::bench::building();
    GuiProgram p(kDatabase);
    for (auto _ : state) {
        brumalo::shell::SummaryWindow* s =
            p.window->openSummary(QString::fromStdString(b.summaryPath));
        if (s == nullptr || s->table().totals().missing != 0) {
            state.SkipWithError("the summary did not open whole");
            break;
        }
        state.PauseTiming();
        delete s->parentWidget(); // closed without a question
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SummaryWindowOpen)->Unit(benchmark::kMillisecond);

void BM_SummaryWindowFileChanged(benchmark::State& state) {
    brumalo::bench::Building& b = brumalo::bench::building();
    GuiProgram p(kDatabase);
    brumalo::shell::SummaryWindow* s = p.window->openSummary(QString::fromStdString(b.summaryPath));
    const std::filesystem::path examples =
        std::filesystem::path(BRUMALO_SOURCE_DIR) / "docs" / "examples";
    const std::filesystem::path room = b.dir / "rooms" / "room-500.rcf";
    const QString changed = QString::fromStdString(brumalo::os::utf8Of(room));
    bool warnings = false;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        warnings = !warnings;
        std::filesystem::copy_file(examples / (warnings ? "office-warnings.rcf" : "office.rcf"),
                                   room, std::filesystem::copy_options::overwrite_existing);
        // A time of change of its own each round (rounds come faster than
        // the file system's clock ticks).
        std::filesystem::last_write_time(room, std::filesystem::last_write_time(room) +
                                                   std::chrono::seconds(++round));
        state.ResumeTiming();
        s->filesChanged({changed});
        state.PauseTiming();
        // Both examples differ in their load: the row must have been rerun.
        const bool withWarnings =
            s->table().rows()[500].number(brumalo::summary::Column::Warnings) > 0;
        if (withWarnings != warnings) {
            state.SkipWithError("the changed room was not rerun");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SummaryWindowFileChanged)->Unit(benchmark::kMillisecond);

void BM_UndoRedoWithRecalculation(benchmark::State& state) {
    GuiProgram p(kDatabase);
    p.window->openProject(kProject);
    QLineEdit* height = p.views().structure->txtWallHeight;
    height->setText(QStringLiteral("3300"));
    p.ctx.endEdit();
    for (auto _ : state) {
        p.window->undoEdit(true);
        p.window->undoEdit(false);
    }
    if (p.state.Record.WallHeight != 3300 || !p.messages.shown.isEmpty())
        state.SkipWithError("the edit was not undone and redone");
    state.SetItemsProcessed(2 * state.iterations()); // one undo and one redo a round
}
BENCHMARK(BM_UndoRedoWithRecalculation)->Unit(benchmark::kMillisecond);

// The autosave's write on the GUI thread: the document's content taken, its
// copy written whole (a temporary file renamed, flushed to the disk).
void BM_AutosaveProject(benchmark::State& state) {
    QTemporaryDir recovery;
    GuiProgram p(kDatabase, 0, makeProgramFolder(freshProgramFolder()), false, {},
                 recovery.path().toStdString());
    p.window->openProject(kProject);
    p.views().structure->txtWallHeight->setText(QStringLiteral("3300"));
    p.ctx.endEdit();
    for (auto _ : state)
        if (!p.window->autosave()->writeNow(p.window->projectCopyNumber())) {
            state.SkipWithError("no copy written");
            break;
        }
}
BENCHMARK(BM_AutosaveProject)->Unit(benchmark::kMillisecond);

void BM_AutosaveSummary1000Rooms(benchmark::State& state) {
    brumalo::bench::Building& b = brumalo::bench::building();
    QTemporaryDir recovery;
    GuiProgram p(kDatabase, 0, makeProgramFolder(freshProgramFolder()), false, {},
                 recovery.path().toStdString());
    brumalo::shell::SummaryWindow* s = p.window->openSummary(QString::fromStdString(b.summaryPath));
    (void)s->setFactorText(QStringLiteral("0.7")); // changed: it has a copy to write
    const int number = s->property("autosaveNumber").toInt(); // as the main window numbers it
    for (auto _ : state)
        if (!p.window->autosave()->writeNow(number)) {
            state.SkipWithError("no copy written");
            break;
        }
}
BENCHMARK(BM_AutosaveSummary1000Rooms)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
