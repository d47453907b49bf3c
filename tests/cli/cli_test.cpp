#include "cli_runner.h"
#include "console_output.h"
#include "model/project_file.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

using namespace brumalo;
namespace fs = std::filesystem;

namespace {

using test::CliRun;

using Args = std::vector<std::string>;

CliRun run(std::vector<std::string> args) {
    return test::runCli(std::move(args));
}

} // namespace

TEST(Cli, NewThenShowGivesTheResetRecord) {
    const fs::path dir = fs::temp_directory_path() / ("brumalo-cli-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string file = (dir / "new.rcf").string();
    ASSERT_EQ(run({"new", file}).code, 0);
    EXPECT_EQ(model::readProjectFile(file), model::ProjectRecord{});

    const CliRun shown = run({"show", file});
    ASSERT_EQ(shown.code, 0) << shown.err;
    const auto json = nlohmann::json::parse(shown.out);
    EXPECT_EQ(json.size(), 39u);
    EXPECT_EQ(json["IsolName"].size(), 7u);
    EXPECT_EQ(json["IsolName"][0], "(нет)");
    EXPECT_EQ(json["WallLength"], nlohmann::json({2000, 2000, 1000, 1000}));
    EXPECT_EQ(json["FenName"].size(), 8u);
    EXPECT_EQ(json["SolarPercent"].size(), 6u);
    EXPECT_EQ(json["CityName"], "(параметры по умолчанию)");
    EXPECT_EQ(json["CustomerInfo"], "");
    EXPECT_EQ(json["MiscDetFlag"], 1);
    EXPECT_EQ(shown.out.find("\"RoomConstr\""), shown.out.find('"')); // record order
    fs::remove_all(dir);
}

// The manual page names every command of the command line and every option
// each command's help lists: an option added to the command line without a
// word in the manual fails here.
TEST(Cli, TheManualPageNamesEveryCommandAndOption) {
    std::ifstream in(BRUMALO_SOURCE_DIR "/packaging/brumalo-cli.1", std::ios::binary);
    const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(page.empty());
    const CliRun top = run({"--help"});
    ASSERT_EQ(top.code, 0);
    // The commands: the lines after the heading "Команды:".
    std::vector<std::string> commands;
    std::istringstream lines(top.out.substr(top.out.find("Команды:")));
    const std::regex commandLine(R"(^  ([a-z]+) )");
    for (std::string line; std::getline(lines, line);)
        if (std::smatch m; std::regex_search(line, m, commandLine))
            commands.push_back(m[1]);
    ASSERT_EQ(commands, (std::vector<std::string>{"new", "show", "calc", "summary", "import", "set"}));
    std::set<std::string> options;
    const std::regex option(R"(--[a-z][a-z-]*)");
    for (const std::string& help :
         {top.out, run({"calc", "--help"}).out, run({"summary", "--help"}).out,
          run({"new", "--help"}).out, run({"show", "--help"}).out, run({"set", "--help"}).out,
          run({"import", "--help"}).out})
        for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it)
            options.insert(it->str());
    EXPECT_TRUE(options.count("--trace") && options.count("--warnings") && options.count("--xlsx"));
    for (const std::string& command : commands)
        EXPECT_NE(page.find("brumalo-cli " + command), std::string::npos) << command;
    for (const std::string& name : options)
        EXPECT_NE(page.find(std::regex_replace(name, std::regex("-"), R"(\-)")), std::string::npos)
            << name;
}

TEST(Cli, ExitStatuses) {
    EXPECT_EQ(run({"--help"}).code, 0);
    const CliRun version = run({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_NE(version.out.find("2.0r"), std::string::npos);
    EXPECT_EQ(run({}).code, 1);
    EXPECT_EQ(run({"frobnicate"}).code, 1);
    EXPECT_EQ(run({"show"}).code, 1);

    const CliRun missing = run({"show", "/nonexistent/room.rcf"});
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("/nonexistent/room.rcf"), std::string::npos);
    EXPECT_EQ(run({"new", "/nonexistent/room.rcf"}).code, 2);
}

// "/?" is the help, as Windows' own programs have it, for the program and for
// a command.
TEST(Cli, SlashQuestionMarkShowsTheHelp) {
    for (const auto& [asked, help] : std::vector<std::pair<Args, Args>>{
             {{"/?"}, {"--help"}}, {{"calc", "/?"}, {"calc", "--help"}}}) {
        const CliRun shown = run(asked);
        EXPECT_EQ(shown.code, 0) << asked.back();
        EXPECT_NE(shown.out.find("Использование"), std::string::npos);
        EXPECT_EQ(shown.out, run(help).out);
    }
}

// The output reaches the system in whole characters, however the text was
// flushed (a console converts each piece apart, and half a character turns
// into a wrong one), and no byte is lost: a broken last character is handed
// over at the end as it is.
TEST(Cli, OutputIsHandedOverInWholeCharacters) {
    const std::string text = "Qя = 1,5 кВт · 𝄞\n";
    std::vector<std::string> pieces;
    {
        cli::CharacterBuffer buffer([&](std::string_view piece) { pieces.emplace_back(piece); });
        std::ostream out(&buffer);
        for (char byte : text)
            out.put(byte).flush();
        out << "\xD0";
    }
    std::string whole;
    for (const std::string& piece : pieces)
        whole += piece;
    EXPECT_EQ(whole, text + "\xD0");
    EXPECT_EQ(pieces.back(), "\xD0");
    pieces.pop_back();
    for (const std::string& piece : pieces) {
        const auto first = static_cast<unsigned char>(piece.front());
        const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
        EXPECT_EQ(piece.size(), length) << piece; // one character at a time, here
    }
}

TEST(Cli, ExampleProjectGivesItsExpectedResultsInBothUnitSystems) {
    // Run from the source folder so that the file name heading the output is
    // the one in the expected texts.
    struct InSourceFolder {
        fs::path before = fs::current_path();
        InSourceFolder() { fs::current_path(BRUMALO_SOURCE_DIR); }
        ~InSourceFolder() { fs::current_path(before); }
    } inSource;
    const struct {
        const char* units;
        const char* expected;
    } cases[] = {{"si", "tests/golden/office.si.txt"}, {"us", "tests/golden/office.us.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        const CliRun calc = run({"calc", "docs/examples/office.rcf", "--db",
                                 BRUMALO_PROGRAM_DIR "/brumalorf.mdb", "--units", c.units});
        EXPECT_EQ(calc.code, 0);
        EXPECT_EQ(calc.err, "");
        std::ifstream in(c.expected, std::ios::binary);
        ASSERT_TRUE(in) << c.expected;
        const std::string expected{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(calc.out, expected);
    }
}

// A file cut short is shown and calculated with its zeros, after one warning
// naming its length on the error stream.
TEST(Cli, AShortFileIsToldAsDamaged) {
    const fs::path dir =
        fs::temp_directory_path() / ("brumalo-cli-short-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string file = (dir / "short.rcf").string();
    std::ofstream(file, std::ios::binary) << std::string(100, 'A');
    const CliRun shown = run({"show", file});
    EXPECT_EQ(shown.code, 0);
    EXPECT_EQ(shown.err, "brumalo-cli: " + model::shortFileWarning(file, 100) + "\n");
    fs::remove_all(dir);
}
