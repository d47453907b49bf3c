#pragma once
// The program's own names: its title and the files it keeps in the program
// folder. Every part of the program (the window, the command line, the build
// tool, the tests) takes them from here.

#include <string_view>

namespace brumalo::model {

// The program title: the start of the main window's caption, the settings
// store's application name and the producer named in reports.
inline constexpr std::string_view ProgramTitle = "Brumalo 2.0r";

// The two reference databases; one is chosen at the first start.
inline constexpr std::string_view CisDatabaseFile = "brumalo.mdb"; // "Страны СНГ и Балтии"
inline constexpr std::string_view RussiaDatabaseFile = "brumalorf.mdb"; // "Российская Федерация"
// The print database (table "totals") and the report template filled from it.
inline constexpr std::string_view PrintDatabaseFile = "brumaloprnr.mdb";
inline constexpr std::string_view ReportTemplateFile = "brumaloprnr.rpt";
// The help, opened at its contents page.
inline constexpr std::string_view HelpFile = "brumalo.chm";

} // namespace brumalo::model
