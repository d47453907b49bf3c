/*
 * Keeps one row per FileKind in a constexpr table and finds a kind by a linear scan. The QString
 * accessors convert the row's UTF-8 text with qs. An empty title marks a kind that has no document
 * dialog of that sort.
 */
#include "services/file_kinds.h"

#include "services/utf8_text.h"

#include <array>

namespace brumalo::services {

namespace {

// The row order does not matter to the lookup, but each kind needs a row of its own. RoomSchedule
// shares the suffix "xlsx" with Xlsx while its filter also offers CSV.
constexpr std::array kKinds{
    FileKindDef{FileKind::Project, "rcf", "Файлы данных (*.rcf);;Все файлы (*)",
                "Открыть файл данных", "Сохранить файл данных как"},
    FileKindDef{FileKind::Summary, "rcs", "Сводки (*.rcs);;Все файлы (*)", "Открыть сводку",
                "Сохранить сводку как"},
    FileKindDef{FileKind::Pdf, "pdf", "Файлы PDF (*.pdf);;Все файлы (*)", "", ""},
    FileKindDef{FileKind::Csv, "csv", "Файлы CSV (*.csv);;Все файлы (*)", "", ""},
    FileKindDef{FileKind::Xlsx, "xlsx", "Книги Excel (*.xlsx);;Все файлы (*)", "", ""},
    FileKindDef{FileKind::BuildingModel, "xml",
                "Модели здания gbXML (*.xml *.gbxml);;Все файлы (*)",
                "Импорт помещений из модели здания", ""},
    FileKindDef{FileKind::RoomSchedule, "xlsx",
                "Таблицы помещений (*.xlsx *.csv);;Книги Excel (*.xlsx);;Файлы CSV (*.csv);;"
                "Все файлы (*)",
                "Импорт помещений из таблицы", ""},
};

} // namespace

const FileKindDef& fileKind(FileKind kind) {
    for (const FileKindDef& def : kKinds)
        if (def.kind == kind)
            return def;
    // Reached only for a kind without a row: the first row (Project) is returned so the reference
    // stays valid.
    return kKinds.front(); // every kind has its row
}

QString suffixOf(FileKind kind) {
    return qs(fileKind(kind).suffix);
}

QString filterOf(FileKind kind) {
    return qs(fileKind(kind).filter);
}

QString openTitleOf(FileKind kind) {
    return qs(fileKind(kind).openTitle);
}

QString saveTitleOf(FileKind kind) {
    return qs(fileKind(kind).saveTitle);
}

} // namespace brumalo::services
