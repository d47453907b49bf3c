#pragma once
// The rooms the summary's GUI tests gather: the two example projects and a
// file that does not exist, on the shipped reference database "Российская
// Федерация".
#include "refdb/ref_table.h"
#include "summary/summary_table.h"

#include <string>

namespace summary_fixture {

inline const std::string kDb = BRUMALO_PROGRAM_DIR "/brumalorf.mdb";
inline const std::string kOffice = BRUMALO_SOURCE_DIR "/docs/examples/office.rcf";
inline const std::string kWarnings = BRUMALO_SOURCE_DIR "/docs/examples/office-warnings.rcf";
inline const std::string kMissing = BRUMALO_SOURCE_DIR "/docs/examples/нет такого.rcf";

// The two example rooms and the missing one, in that order, factor 0.9.
inline brumalo::summary::SummaryTable filledSummary(brumalo::refdb::RefTables& tables) {
    brumalo::summary::SummaryTable table(tables, 0);
    table.fill({{"Офис", kOffice}, {"Офис с замечаниями", kWarnings}, {"Нет", kMissing}}, 0.9);
    return table;
}

} // namespace summary_fixture
