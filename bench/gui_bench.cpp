// The GUI's own costs, offscreen, on the example project with the shipped
// database "Российская Федерация": building and starting the main window
// (start-up to the first shown window, without the process and Qt's own
// start), refreshing every view, switching the unit system, and bringing the
// results view to the front (which recalculates).
#include "gui_fixture.h"
#include "model/program_files.h"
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
