// The undo history of a project: one edit recorded, undone and redone, as
// the window does it (the record encoded after the edit, the bytes before it
// kept from the last one, the record decoded back from the undone bytes);
// and what 10,000 such edits hold.
#include "model/field_captions.h"
#include "model/project_file.h"
#include "model/undo_history.h"

#include <benchmark/benchmark.h>

using namespace brumalo::model;

namespace {

DocumentBytes bytesOf(const ProjectRecord& r) {
    const RecordBytes b = encodeRecord(r);
    return {b.begin(), b.end()};
}

// A history grown by many iterations is emptied outside the timing.
constexpr std::int64_t kStepsKept = 4096;

// The history alone: one step of a number field added, undone, redone.
void BM_UndoAddUndoRedo(benchmark::State& state) {
    ProjectRecord before;
    ProjectRecord after = before;
    after.WallLength[1] = 4500;
    const DocumentBytes a = bytesOf(before), b = bytesOf(after);
    UndoHistory history;
    DocumentBytes doc = b;
    for (auto _ : state) {
        history.add(a, b, "Длина стены 1");
        benchmark::DoNotOptimize(history.undo(doc));
        benchmark::DoNotOptimize(history.redo(doc));
        if (static_cast<std::int64_t>(history.stepCount()) >= kStepsKept) {
            state.PauseTiming();
            history.clear();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_UndoAddUndoRedo);

// The whole edit as the window will make it: the record encoded, the step
// labelled and added; then undone and redone, each time decoded back into
// the record.
void BM_UndoProjectEdit(benchmark::State& state) {
    ProjectRecord record;
    setText(record.CustomerInfo, "ООО «Северный ветер»", kInfoWidth);
    DocumentBytes shown = bytesOf(record);
    UndoHistory history;
    std::int32_t length = 2000;
    for (auto _ : state) {
        record.WallLength[1] = ++length;
        DocumentBytes after = bytesOf(record);
        history.add(shown, after, editLabel(shown, after));
        shown = std::move(after);
        benchmark::DoNotOptimize(history.undo(shown));
        record = decodeRecord(shown);
        benchmark::DoNotOptimize(history.redo(shown));
        record = decodeRecord(shown);
        if (static_cast<std::int64_t>(history.stepCount()) >= kStepsKept) {
            state.PauseTiming();
            history.clear();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_UndoProjectEdit);

// The memory of 10,000 edits: numbers, lists, check boxes, and the notes
// typed a character at a time (each insertion moves the rest of the note).
void BM_UndoTenThousandEdits(benchmark::State& state) {
    for (auto _ : state) {
        ProjectRecord record;
        UndoHistory history;
        DocumentBytes before = bytesOf(record);
        std::string note;
        for (int k = 0; k < 10000; ++k) {
            switch (k % 5) {
            case 0:
                record.WallLength[static_cast<std::size_t>(1 + k % 4)] = 2000 + k;
                break;
            case 1:
                record.IntPos[static_cast<std::size_t>(k % 7)] = static_cast<std::int16_t>(
                    (record.IntPos[static_cast<std::size_t>(k % 7)] + 1) % 3);
                break;
            case 2:
                record.SanNormFlag = static_cast<std::int16_t>(1 - record.SanNormFlag);
                break;
            default:
                note.insert(note.size() / 8, 1, static_cast<char>('a' + k % 26));
                if (note.size() > kInfoWidth)
                    note.clear();
                setText(k % 2 ? record.ProjectInfo : record.CustomerInfo, note, kInfoWidth);
            }
            DocumentBytes after = bytesOf(record);
            history.add(before, after, "Длина стены 1");
            before = std::move(after);
        }
        state.counters["bytes"] = static_cast<double>(history.memoryBytes());
        state.counters["steps"] = static_cast<double>(history.stepCount());
    }
}
BENCHMARK(BM_UndoTenThousandEdits)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
