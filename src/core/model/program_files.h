#pragma once
// The program's own names: its title and the files it keeps in the program
// folder. Every part of the program (the window, the command line, the build
// tool, the tests) takes them from here.

#include <filesystem>
#include <string>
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
// The template of the printed room summary, filled from the summary table.
inline constexpr std::string_view SummaryTemplateFile = "brumalosum.rpt";
// The help: HTML pages in this folder of the program folder. The contents
// page is the topic that "&Содержание" opens (context number 100).
inline constexpr std::string_view HelpFolder = "help";
inline constexpr std::string_view HelpContentsPage = "index.html";

// The settings file lives in the user's configuration folder:
// <config>/SettingsFolder/ProgramTitle.ini, section "Startup".
inline constexpr std::string_view SettingsFolder = "brumalo";

// Installed, the program writes its databases in the user's data folder:
// <data>/DataFolder (~/.local/share/brumalo), each a copy of the shipped file
// kept, as shipped when last taken, in its folder ShippedFolder.
inline constexpr std::string_view DataFolder = "brumalo";
// A portable copy (the ZIP) holds a file of this name beside its executable:
// it keeps its settings and data beside itself, not in the user's folders.
inline constexpr std::string_view PortableMarker = "portable";
inline constexpr std::string_view ShippedFolder = "shipped";

// A file of the program folder: the folder, the system's separator ("/", on
// Windows "\\"), the file name (a folder that already ends with a separator,
// such as the root, gets no second one). Paths the user reads in messages
// so have one kind of separator.
[[nodiscard]] inline std::string inProgramFolder(std::string_view appPath, std::string_view file) {
    constexpr char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    std::string path(appPath);
    if (path.empty() || (path.back() != '/' && path.back() != separator))
        path += separator;
    path += file;
    return path;
}

} // namespace brumalo::model
