#include "model/project_file.h"
#include "model/undo_history.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace brumalo::model;

namespace {

DocumentBytes bytesOf(const ProjectRecord& r) {
    const RecordBytes b = encodeRecord(r);
    return {b.begin(), b.end()};
}

DocumentBytes bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

using Edit = std::function<void(ProjectRecord&)>;

struct EditSequence {
    const char* name;
    std::vector<Edit> edits;
};

// A note typed a few characters at a time, then a word taken out of its middle.
std::vector<Edit> typedNote() {
    std::vector<Edit> edits;
    const std::string words[] = {"ООО ", "«Север", "ный ветер»", ", корпус 2"};
    std::string typed;
    for (const std::string& w : words) {
        typed += w;
        edits.push_back([typed](ProjectRecord& r) { setText(r.CustomerInfo, typed, kInfoWidth); });
    }
    edits.push_back(
        [](ProjectRecord& r) { setText(r.CustomerInfo, "ООО «Северный ветер», 2", kInfoWidth); });
    return edits;
}

const EditSequence kSequences[] = {
    {"number field",
     {[](ProjectRecord& r) { r.WallHeight = 3500; }, [](ProjectRecord& r) { r.WallHeight = 3600; },
      [](ProjectRecord& r) { r.ApertWidth[8] = 1200; }}},
    {"lists",
     {[](ProjectRecord& r) { r.IntPos[6] = 2; }, [](ProjectRecord& r) { r.ExtShade[3] = 1; },
      [](ProjectRecord& r) { r.RoomConstr = 2; }}},
    {"check box",
     {[](ProjectRecord& r) { r.SanNormFlag = 1; }, [](ProjectRecord& r) { r.MiscDetFlag = 0; },
      [](ProjectRecord& r) { r.SanNormFlag = 0; }}},
    {"note", typedNote()},
    // The plan sets several fields at once: the layout and the L-shaped walls,
    // then back to a rectangle, whose walls 3 and 4 copy walls 1 and 2.
    {"plan",
     {[](ProjectRecord& r) {
          r.RoomLayout = 1;
          r.WallLength[3] = 1500;
          r.WallLength[4] = 700;
          r.IntPos[0] = 1;
      },
      [](ProjectRecord& r) {
          r.RoomLayout = 0;
          r.WallLength[3] = r.WallLength[1];
          r.WallLength[4] = r.WallLength[2];
      }}},
    {"city chosen",
     {[](ProjectRecord& r) { setText(r.CityName, "Архангельск", kCityNameWidth); },
      [](ProjectRecord& r) { setText(r.CityName, "Москва", kCityNameWidth); },
      [](ProjectRecord& r) { setText(r.CityName, kDefaultCity, kCityNameWidth), r.Utopia = 1; }}},
    {"every kind in turn",
     {[](ProjectRecord& r) { r.People = 12; }, [](ProjectRecord& r) { r.Activity = 2; },
      [](ProjectRecord& r) { setText(r.ProjectInfo, "Офис 101", kInfoWidth); },
      [](ProjectRecord& r) { setText(r.FenName[2], "Окно ПВХ", kFenNameWidth); },
      [](ProjectRecord& r) { r.Safety = 10; }}},
};

} // namespace

// Each sequence is undone step by step back to the record it started from
// and redone to its end, every state byte for byte the one it was.
TEST(UndoHistory, EditSequencesUndoneAndRedoneByteForByte) {
    for (const EditSequence& seq : kSequences) {
        SCOPED_TRACE(seq.name);
        ProjectRecord record;
        setText(record.CustomerInfo, "", kInfoWidth); // the text fields as a file holds them
        std::vector<DocumentBytes> states{bytesOf(record)};
        UndoHistory history;
        for (const Edit& edit : seq.edits) {
            edit(record);
            states.push_back(bytesOf(record));
            history.add(states[states.size() - 2], states.back(), "step");
        }
        DocumentBytes doc = states.back();
        for (std::size_t k = states.size() - 1; k > 0; --k) {
            ASSERT_EQ(history.undo(doc), StepOutcome::Applied);
            ASSERT_EQ(doc, states[k - 1]) << "after undoing step " << k;
        }
        EXPECT_FALSE(history.canUndo());
        EXPECT_EQ(history.undo(doc), StepOutcome::NoStep);
        EXPECT_EQ(decodeRecord(doc), decodeRecord(states.front()));
        for (std::size_t k = 1; k < states.size(); ++k) {
            ASSERT_EQ(history.redo(doc), StepOutcome::Applied);
            ASSERT_EQ(doc, states[k]) << "after redoing step " << k;
        }
        EXPECT_FALSE(history.canRedo());
        EXPECT_EQ(history.redo(doc), StepOutcome::NoStep);
    }
}

// A document whose length changes (a summary gaining and losing rooms).
TEST(UndoHistory, DocumentsOfChangingLength) {
    const std::vector<std::string> states = {"",
                                             "Офис 101;Офис 102",
                                             "Офис 101;Склад;Офис 102",
                                             "Склад",
                                             "Склад;Склад;Склад",
                                             "Скл",
                                             std::string(3000, 'x') + "Склад"};
    UndoHistory history;
    for (std::size_t k = 1; k < states.size(); ++k)
        history.add(bytesOf(states[k - 1]), bytesOf(states[k]), "step");
    DocumentBytes doc = bytesOf(states.back());
    for (std::size_t k = states.size() - 1; k > 0; --k) {
        ASSERT_EQ(history.undo(doc), StepOutcome::Applied);
        ASSERT_EQ(doc, bytesOf(states[k - 1]));
    }
    for (std::size_t k = 1; k < states.size(); ++k) {
        ASSERT_EQ(history.redo(doc), StepOutcome::Applied);
        ASSERT_EQ(doc, bytesOf(states[k]));
    }
}

TEST(UndoHistory, LabelsAndBranches) {
    const DocumentBytes a = bytesOf("a"), b = bytesOf("b"), c = bytesOf("c"), d = bytesOf("d");
    UndoHistory history;
    EXPECT_EQ(history.undoLabel(), "");
    history.add(a, b, "Длина стены 1");
    history.add(b, c, "Тип ограждения (пол)");
    EXPECT_EQ(history.undoLabel(), "Тип ограждения (пол)");
    EXPECT_EQ(history.redoLabel(), "");

    DocumentBytes doc = c;
    ASSERT_EQ(history.undo(doc), StepOutcome::Applied);
    EXPECT_EQ(history.undoLabel(), "Длина стены 1");
    EXPECT_EQ(history.redoLabel(), "Тип ограждения (пол)");

    // An edit that changes nothing records nothing and keeps what can be redone.
    history.add(doc, doc, "Высота");
    EXPECT_EQ(history.redoLabel(), "Тип ограждения (пол)");
    EXPECT_EQ(history.stepCount(), 2u);

    // A new edit drops the redo branch.
    history.add(doc, d, "Город");
    doc = d;
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.stepCount(), 2u);
    ASSERT_EQ(history.undo(doc), StepOutcome::Applied);
    EXPECT_EQ(doc, b);
    ASSERT_EQ(history.undo(doc), StepOutcome::Applied);
    EXPECT_EQ(doc, a);

    history.clear();
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.redoLabel(), "");
}

// The mark of the saved state follows undo and redo, and once a new branch
// drops it no state of the history is the saved one.
TEST(UndoHistory, SavedState) {
    const DocumentBytes s0 = bytesOf("0"), s1 = bytesOf("1"), s2 = bytesOf("2"), s3 = bytesOf("3");
    UndoHistory history;
    EXPECT_TRUE(history.atSavedState()); // a new or just opened document
    history.add(s0, s1, "1");
    EXPECT_FALSE(history.atSavedState());
    DocumentBytes doc = s1;
    ASSERT_EQ(history.undo(doc), StepOutcome::Applied);
    EXPECT_TRUE(history.atSavedState()); // undone back to what was opened

    ASSERT_EQ(history.redo(doc), StepOutcome::Applied);
    history.add(s1, s2, "2");
    doc = s2;
    history.markSaved();
    EXPECT_TRUE(history.atSavedState());
    ASSERT_EQ(history.undo(doc), StepOutcome::Applied);
    EXPECT_FALSE(history.atSavedState());
    ASSERT_EQ(history.undo(doc), StepOutcome::Applied);
    EXPECT_FALSE(history.atSavedState());
    ASSERT_EQ(history.redo(doc), StepOutcome::Applied);
    ASSERT_EQ(history.redo(doc), StepOutcome::Applied);
    EXPECT_TRUE(history.atSavedState());

    // Saved at s2; undone to s1 and edited into s3: s2 is gone for good.
    ASSERT_EQ(history.undo(doc), StepOutcome::Applied);
    history.add(s1, s3, "3");
    doc = s3;
    for (int k = 0; k < 2; ++k) {
        EXPECT_FALSE(history.atSavedState());
        ASSERT_EQ(history.undo(doc), StepOutcome::Applied);
    }
    EXPECT_FALSE(history.atSavedState());
    EXPECT_EQ(doc, s0);

    history.markSaved();
    EXPECT_TRUE(history.atSavedState());
    history.markUnsaved(); // a recovered copy: modified, whatever is undone
    EXPECT_FALSE(history.atSavedState());
    ASSERT_EQ(history.redo(doc), StepOutcome::Applied);
    EXPECT_FALSE(history.atSavedState());
    history.clear();
    EXPECT_TRUE(history.atSavedState());
}

namespace {

struct Corrupted {
    const char* name;
    DocumentBytes bytes;
};

// `expected` spoilt in the ways a document can drift from its history.
std::vector<Corrupted> corruptions(const DocumentBytes& expected, const DocumentBytes& other) {
    DocumentBytes insideRange = expected;
    insideRange[10] ^= 1; // WallLength[1], the field the step changes
    DocumentBytes elsewhere = expected;
    elsewhere[1000] ^= 1; // a note, untouched by the step
    DocumentBytes longer = expected;
    longer.push_back(0);
    return {{"a byte the step changes", insideRange},
            {"a byte elsewhere", elsewhere},
            {"one byte short", DocumentBytes(expected.begin(), expected.end() - 1)},
            {"one byte more", longer},
            {"the other side of the step", other},
            {"nothing", {}}};
}

} // namespace

// Bytes that are not what the step expects are refused and left as they
// are, and the history stays where it was.
TEST(UndoHistory, MismatchedBytesRefused) {
    ProjectRecord before;
    ProjectRecord after = before;
    after.WallLength[1] = 4500;
    const DocumentBytes a = bytesOf(before), b = bytesOf(after);
    UndoHistory history;
    history.add(a, b, "Длина стены 1");

    for (const Corrupted& c : corruptions(b, a)) {
        SCOPED_TRACE(c.name);
        DocumentBytes doc = c.bytes;
        EXPECT_EQ(history.undo(doc), StepOutcome::Mismatch);
        EXPECT_EQ(doc, c.bytes);
        EXPECT_EQ(history.undoLabel(), "Длина стены 1");
        EXPECT_FALSE(history.canRedo());
    }
    DocumentBytes doc = b;
    ASSERT_EQ(history.undo(doc), StepOutcome::Applied);
    for (const Corrupted& c : corruptions(a, b)) {
        SCOPED_TRACE(c.name);
        DocumentBytes wrong = c.bytes;
        EXPECT_EQ(history.redo(wrong), StepOutcome::Mismatch);
        EXPECT_EQ(wrong, c.bytes);
        EXPECT_EQ(history.redoLabel(), "Длина стены 1");
    }
    ASSERT_EQ(history.redo(doc), StepOutcome::Applied);
    EXPECT_EQ(doc, b);
}

// 10,000 edits of a project — numbers, lists, check boxes and notes typed a
// character at a time — by the history's own accounting.
TEST(UndoHistory, TenThousandEditsStayUnderFiveMegabytes) {
    ProjectRecord record;
    UndoHistory history;
    DocumentBytes before = bytesOf(record);
    std::string note;
    std::size_t changes = 0;
    for (int k = 0; k < 10000; ++k) {
        switch (k % 5) {
        case 0:
            record.WallLength[1 + k % 4] = 2000 + k;
            break;
        case 1:
            record.IntPos[static_cast<std::size_t>(k % 7)] =
                static_cast<std::int16_t>((record.IntPos[static_cast<std::size_t>(k % 7)] + 1) % 3);
            break;
        case 2:
            record.SanNormFlag = static_cast<std::int16_t>(1 - record.SanNormFlag);
            break;
        default: // a note typed, a character inserted near its start
            note.insert(note.size() / 8, 1, static_cast<char>('a' + k % 26));
            if (note.size() > kInfoWidth)
                note.clear();
            setText(k % 2 ? record.ProjectInfo : record.CustomerInfo, note, kInfoWidth);
        }
        DocumentBytes after = bytesOf(record);
        changes += after != before; // a letter typed beside the same letter changes nothing
        history.add(before, after, "Длина стены 1");
        before = std::move(after);
    }
    EXPECT_EQ(history.stepCount(), changes);
    EXPECT_GT(changes, 9900u);
    EXPECT_LT(history.memoryBytes(), 5u * 1024 * 1024);
}
