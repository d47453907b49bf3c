/*
 * Holds the texts of the insulation, fenestration and city editors in one array whose order must
 * follow TableKind's values, because editorDef indexes it by the kind. Each entry is joined to its
 * table's layout through numberFields. editorDef checks both the kind and the box count against
 * refdb::schemaOf and throws InternalError on a mismatch, so an entry that drifts from its schema
 * fails when first asked for. The reload callbacks run after a commit and refresh the views that
 * list the table's names.
 */
#include "editors/editor_defs.h"

#include "model/errors.h"
#include "refdb/ref_table.h"
#include "views/fenestration_view.h"
#include "views/refresh.h"
#include "views/regime_view.h"
#include "views/structure_view.h"

#include <algorithm>

namespace brumalo::editors {

namespace {

// The empty third field of the insulation and fenestration entries has a null box, which ends
// their number fields at two; the city entry fills all three.
const std::array<EditorDef, 3> kEditors{{
    {refdb::TableKind::Isol,
     "frmIsol",
     "Теплоизоляция",
     "Наименование теплоизоляции",
     "Insulation Name",
     {{{"txtThickness", "Standard Layer Thickness", "Толщина стандартного слоя,", nullptr},
       {"txtHtk", "Thermal Transmittance Coefficient", "Коэффициент теплопроводности,", nullptr},
       {}}},
     [](refdb::RefTables& t) -> refdb::RefTable& { return t.isol; },
     [](views::ViewContext&, views::Views& v) { v.structure->loadIsolLists(); }},
    {refdb::TableKind::Fen,
     "frmFen",
     "Заполнение проёма",
     "Наименование заполнения проёма",
     "Fenestration Product Name",
     {{{"txtU", "Overall Heat Transfer Coefficient", "Полный коэффициент теплопередачи,", nullptr},
       {"txtShgc", "Overall Solar Heat Gain Coefficient",
        "Полный коэффициент передачи солнечной энергии", nullptr},
       {}}},
     [](refdb::RefTables& t) -> refdb::RefTable& { return t.fen; },
     [](views::ViewContext& ctx, views::Views& v) {
         (void)views::loadPicklist(ctx, ctx.tables.fen);
         if (v.fenestration != nullptr) // else it shows the table when built
             v.fenestration->fillFenLists();
     }},
    {refdb::TableKind::City,
     "frmCity",
     "Город",
     "Наименование города",
     "City Name",
     {{{"txtGeoLat", "Location Latitude", "Географическая широта, °", "(с минусом для Ю.Ш.)"},
       {"txtHwTemp", "Summer Design Air Temperature", "Летняя расчётная температура воздуха,",
        nullptr},
       {"txtHwHum", "Summer Design Air Relative Humidity",
        "Летняя расчётная отн. влажность воздуха, %", nullptr}}},
     [](refdb::RefTables& t) -> refdb::RefTable& { return t.city; },
     [](views::ViewContext& ctx, views::Views& v) {
         (void)views::loadPicklist(ctx, ctx.tables.city);
         if (v.regime != nullptr)
             v.regime->fillCityList();
     }},
}};

} // namespace

// Returns the fields before the first null box, or all three when none is null; for frmIsol that
// is its first two entries.
std::span<const FieldText> EditorDef::numberFields() const {
    const auto end = std::find_if(fields.begin(), fields.end(),
                                  [](const FieldText& f) { return f.box == nullptr; });
    return {fields.begin(), end};
}

const EditorDef& editorDef(refdb::TableKind kind) {
    const EditorDef& def = kEditors[static_cast<std::size_t>(kind)];
    // The entry at a kind's index must carry that same kind, which catches an array whose order no
    // longer follows the enum.
    if (def.kind != kind || def.numberFields().size() != refdb::schemaOf(kind).numbers.size())
        throw InternalError("Описание окна справочника не совпадает с таблицей.");
    return def;
}

} // namespace brumalo::editors
