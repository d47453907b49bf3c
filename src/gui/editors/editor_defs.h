#pragma once
// The texts of the three reference editors, as data. Everything else an
// editor needs — its table, the numeric columns with their limits, patterns,
// new-row values and American display, the longest name — comes from the
// table's layout (refdb/schema.h); the editor joins the two by column order.

#include "refdb/schema.h"

#include <array>
#include <span>
#include <string_view>

namespace brumalo::views {
struct ViewContext;
struct Views;
}

namespace brumalo::refdb {
class RefTable;
struct RefTables;
} // namespace brumalo::refdb

namespace brumalo::editors {

// The box of one numeric column.
struct FieldText {
    const char* box;   // the box's name, e.g. "txtThickness"
    const char* tag;   // what the box is, in English (its "tag" property)
    const char* label; // the label; the unit's suffix is appended where the
                       // column has an American display
    const char* note;  // a note beside the box, or nullptr
};

struct EditorDef {
    refdb::TableKind kind;
    const char* form;                // the window's name, e.g. "frmIsol"
    const char* caption;             // the window's caption
    const char* nameLabel;           // the caption of lblName
    const char* nameTag;             // the tag of txtName
    std::array<FieldText, 3> fields; // in the layout's column order; box == nullptr ends
    // The table source whose availability the editor tests.
    refdb::RefTable& (*source)(refdb::RefTables&);
    // Reloads the table's picklists in the views after a commit.
    void (*reload)(views::ViewContext&, views::Views&);

    [[nodiscard]] std::span<const FieldText> numberFields() const;
};

[[nodiscard]] const EditorDef& editorDef(refdb::TableKind kind);

} // namespace brumalo::editors
