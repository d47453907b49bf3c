/*
 * Tests two things. The first is the mapping between view control names and record fields. The
 * second is RecordEdits, the undo history of a ProjectRecord. A control name carries a field and,
 * for array fields, an index in parentheses; fieldOfControl and controlsOfField must invert each
 * other. The history is driven as the views drive it: start with the record, touch a FieldRef
 * after each change, and end when the field is left. undo and redo are then applied to the shown
 * record. modified() compares with the state at start or at the last saved point. Undo states are
 * kept as bytes from undoBytesOf.
 */
#include "model/record_edits.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace brumalo::model;

namespace {

// Several controls can map to one field, such as txtWallLength(1) and txtLWallLength(3), and
// checkboxes map to the Flag fields. Some names must be rejected: an index on a single field, a
// missing index on an array field, an index the field does not accept, and a malformed index.
TEST(RecordEdits, ControlNamesAndFieldsMapBothWays) {
    struct Case {
        const char* control;
        std::optional<FieldRef> field;
    } const cases[] = {
        {"txtWallLength(1)", FieldRef{"WallLength", 1}},
        {"txtLWallLength(3)", FieldRef{"WallLength", 3}},
        {"txtWallHeight", FieldRef{"WallHeight", -1}},
        {"cboIntPos(6)", FieldRef{"IntPos", 6}},
        {"cboIsolName(0)", FieldRef{"IsolName", 0}},
        {"cboFenName(8)", FieldRef{"FenName", 8}},
        {"cboCityName", FieldRef{"CityName", -1}},
        {"chkSanNorm", FieldRef{"SanNormFlag", -1}},
        {"txtSanNorm", FieldRef{"SanNorm", -1}},
        {"chkMiscDet", FieldRef{"MiscDetFlag", -1}},
        {"txtCustomerInfo", FieldRef{"CustomerInfo", -1}},
        // Not a field's control, or a single field given an index and back.
        {"lblWallHeight(2)", std::nullopt},
        {"txtFactor", std::nullopt},
        {"txtWallLength", std::nullopt},
        {"txtRoomTemp(1)", std::nullopt},
        {"txtWallLength(5)", std::nullopt},
        {"cboFenName(0)", std::nullopt},
        {"txtWallLength(x)", std::nullopt},
        {"txtWallLength(1", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the control name to every failure inside this loop.
        SCOPED_TRACE(c.control);
        EXPECT_EQ(fieldOfControl(c.control), c.field);
        if (c.field) {
            const std::vector<std::string> names = controlsOfField(*c.field);
            // The field's control list must contain the control that was looked up, and each name
            // on the list must map back to the same field.
            EXPECT_NE(std::find(names.begin(), names.end(), c.control), names.end());
            for (const std::string& name : names)
                EXPECT_EQ(fieldOfControl(name), c.field) << name;
        }
    }
}

TEST(RecordEdits, TextsTheFileCannotHoldComeBackAsTyped) {
    ProjectRecord r;
    // These characters have no single-byte form in the file, yet the undo bytes must return them
    // as typed.
    setText(r.CustomerInfo, "Zürich – «Ω»", kInfoWidth);
    setText(r.FenName[3], "Стеклопакет", kFenNameWidth);
    r.WallLength[2] = 7345;
    EXPECT_EQ(recordOfUndoBytes(undoBytesOf(r)), r);
    // Bytes cut short keep the file form's values for what is missing.
    const DocumentBytes bytes = undoBytesOf(r);
    // The cut keeps 3 bytes past the file form. Values inside the file form, such as
    // WallLength[2], still come back.
    const ProjectRecord cut = recordOfUndoBytes(std::span(bytes).first(kRecordSize + 3));
    EXPECT_EQ(cut.WallLength[2], 7345);
}

TEST(RecordEdits, FirstDifferentFieldNamesTheElement) {
    ProjectRecord a, b;
    EXPECT_EQ(firstDifferentField(a, b), std::nullopt);
    b.IntPos[6] = 2;
    b.Safety = 10;
    // Both fields differ, but IntPos[6] is reported because it comes first (offset 206, against
    // 722 for Safety).
    EXPECT_EQ(firstDifferentField(a, b), (FieldRef{"IntPos", 6}));
    ProjectRecord c;
    setText(c.ProjectInfo, "é", kInfoWidth);
    ProjectRecord d;
    // The two texts differ only in characters that become ? in the file, so the comparison must
    // use the typed text.
    setText(d.ProjectInfo, "ü", kInfoWidth); // the same "?" in the file form
    EXPECT_EQ(firstDifferentField(c, d), (FieldRef{"ProjectInfo", -1}));
}

// A record edited as the views do: touch on each keystroke, end on leaving.
TEST(RecordEdits, TypingIsOneStepNamedAfterTheFieldAndUndoGoesBackToSaved) {
    ProjectRecord r;
    RecordEdits edits;
    edits.start(r);
    EXPECT_FALSE(edits.modified());

    // Each keystroke changes wall 1 and its copy on wall 3. All eight touches fall within one open
    // edit.
    for (int v : {5, 56, 560, 5600}) { // "5600" typed into wall 1
        r.WallLength[1] = v;
        edits.touch(FieldRef{"WallLength", 1});
        r.WallLength[3] = v; // the copy onto wall 3 of a rectangular room
        edits.touch(FieldRef{"WallLength", 3});
    }
    EXPECT_TRUE(edits.modified());
    // No step can be undone until end closes the open edit.
    EXPECT_FALSE(edits.canUndo());
    edits.end(r);
    ASSERT_TRUE(edits.canUndo());
    // The step takes its label from the first field touched, WallLength 1.
    EXPECT_EQ(edits.undoLabel(), "Длина стены 1");
    EXPECT_TRUE(edits.modified());

    r.IntPos[6] = 1;
    edits.touch(FieldRef{"IntPos", 6});
    edits.end(r);
    EXPECT_EQ(edits.undoLabel(), "Тип ограждения (пол)");

    ProjectRecord shown = r;
    EditStep step = edits.undo(shown);
    EXPECT_TRUE(step.applied);
    EXPECT_EQ(step.field, (FieldRef{"IntPos", 6}));
    EXPECT_EQ(shown.IntPos[6], ProjectRecord().IntPos[6]);
    EXPECT_EQ(edits.redoLabel(), "Тип ограждения (пол)");

    step = edits.undo(shown);
    EXPECT_EQ(step.field, (FieldRef{"WallLength", 1}));
    // Undoing the first step restores both walls at once, because they were one step.
    EXPECT_EQ(shown, ProjectRecord());
    // The record now matches what start was given, so it is no longer modified.
    EXPECT_FALSE(edits.modified()); // back where it was read
    EXPECT_FALSE(edits.undo(shown).applied);

    edits.redo(shown);
    edits.redo(shown);
    EXPECT_EQ(shown, r);
    // saved marks the current record as the clean point. Undoing away from it makes the record
    // modified again.
    edits.saved(shown);
    EXPECT_FALSE(edits.modified());
    edits.undo(shown);
    EXPECT_TRUE(edits.modified());
}

TEST(RecordEdits, AnEditThatChangesNothingIsNoStep) {
    ProjectRecord r;
    RecordEdits edits;
    edits.start(r);
    const std::int32_t was = r.RoomTemp;
    // Typing a value and then typing the old value back leaves no difference, so end records no
    // step.
    r.RoomTemp = was + 1; // typed, then typed back
    edits.touch(FieldRef{"RoomTemp", -1});
    r.RoomTemp = was;
    edits.touch(FieldRef{"RoomTemp", -1});
    edits.end(r);
    EXPECT_FALSE(edits.canUndo());
    EXPECT_FALSE(edits.modified());
}

TEST(RecordEdits, UndoEndsTheOpenEditFirstAndANewEditDropsTheRedo) {
    ProjectRecord r;
    RecordEdits edits;
    edits.start(r);
    r.People = 3;
    edits.touch(FieldRef{"People", -1});
    r.People = 12; // still typing when Ctrl+Z comes
    edits.touch(FieldRef{"People", -1});
    // Undo first closes the open edit as a step, then undoes it, so People returns to its default.
    const EditStep step = edits.undo(r);
    EXPECT_TRUE(step.applied);
    EXPECT_EQ(r.People, ProjectRecord().People);
    EXPECT_TRUE(edits.canRedo());

    r.Safety = 15;
    edits.touch(FieldRef{"Safety", -1});
    edits.end(r);
    // A new step after an undo drops the redo.
    EXPECT_FALSE(edits.canRedo());
    EXPECT_EQ(edits.undoLabel(), "Коэффициент запаса");
}

TEST(RecordEdits, ARecoveredProjectIsModifiedUntilSaved) {
    ProjectRecord r;
    r.People = 4;
    RecordEdits edits;
    // With false as the second argument, the record counts as modified from the start until it is
    // saved.
    edits.start(r, false);
    EXPECT_TRUE(edits.modified());
    edits.saved(r);
    EXPECT_FALSE(edits.modified());
}

TEST(RecordEdits, ARecordThatIsNotWhatTheStepLeftIsLeftAlone) {
    ProjectRecord r;
    RecordEdits edits;
    edits.start(r);
    r.People = 4;
    edits.touch(FieldRef{"People", -1});
    edits.end(r);
    ProjectRecord other = r;
    other.Electric = 900; // changed behind the history's back
    const ProjectRecord before = other;
    // Undo is refused when the given record is not what the last step left. The record is then
    // left exactly as it was.
    EXPECT_FALSE(edits.undo(other).applied);
    EXPECT_EQ(other, before);
}

} // namespace
