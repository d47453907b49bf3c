// Imported rooms written as project files and a summary: names every system
// takes, no two rooms on one file, nothing written over without leave.
#include "model/project_file.h"
#include "roomimport/room_files.h"
#include "summary/summary_file.h"
#include "temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace brumalo;
using roomimport::ImportedRoom;
namespace fs = std::filesystem;

namespace {

// The id is taken from label before label is moved into r.label. People is the only record field
// set, so a written file can be matched to its room by reading People back.
ImportedRoom room(std::string label, std::string fileName, std::int32_t people) {
    ImportedRoom r;
    r.id = label;
    r.label = std::move(label);
    r.fileName = std::move(fileName);
    r.record.People = people;
    return r;
}

// Keeps only the last path component, as UTF-8, so the checks do not depend on where the temp
// folder is.
std::string nameOf(const std::string& path) {
    return os::utf8Of(os::pathFromUtf8(path).filename());
}

} // namespace

TEST(SafeFileName, KeepsWhatEverySystemTakes) {
    const struct {
        const char* name;
        const char* safe;
    } cases[] = {
        {"101 Офис", "101 Офис"},
        {"Офис 1/2: склад*", "Офис 1_2_ склад_"},
        {"a<b>c\"d\\e|f?g", "a_b_c_d_e_f_g"},
        {"таб\tстрока\n", "таб_строка_"},
        {"  отступ", "отступ"},
        {"точка. ", "точка"},
        {"...", "помещение"},
        {"", "помещение"},
        {"CON", "CON_"},
        {"nul.txt", "nul.txt_"},
        {"com7", "com7_"},
        {"COM10", "COM10"},
        {"CONSOLE", "CONSOLE"},
    };
    // The cases cover reserved and control characters replaced by _, leading spaces and trailing
    // dots or spaces removed, a default name for empty or dot-only input, and reserved device
    // names in any case, with or without an extension, suffixed with _, while COM10 and CONSOLE
    // pass unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(roomimport::safeFileName(c.name), c.safe) << c.name;
    // A long name is cut between whole characters.
    const std::string longName = roomimport::safeFileName(std::string(150, 'x') + "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ");
    EXPECT_LE(longName.size(), 200u);
    EXPECT_EQ(longName.size() % 2, 0u) << "a character cut in half";
}

TEST_F(TempFolder, ImportedRoomsGetOneFileEachAndASummary) {
    const std::vector<ImportedRoom> rooms = {room("Офис", "101 Офис", 3), room("офис", "101 офис", 4),
                                             room("Склад", "", 5)};
    // Only computes the paths, with nothing written; Склад's empty fileName falls back to its
    // label.
    const auto planned = roomimport::plannedFiles(rooms, path("этаж 1"));
    ASSERT_EQ(planned.size(), 3u);
    // Two names one file on Windows: the second is numbered.
    EXPECT_EQ(nameOf(planned[0]), "101 Офис.rcf");
    EXPECT_EQ(nameOf(planned[1]), "101 офис (2).rcf");
    EXPECT_EQ(nameOf(planned[2]), "Склад.rcf");

    // The folder does not exist yet, so writeRooms has to create it, as the failing-folder test
    // below also shows.
    const auto result = roomimport::writeRooms(rooms, path("этаж 1"), path("этаж 1/здание.rcs"), nullptr);
    // The message is built only when the check fails, that is when failed is non-empty, so front()
    // always has an element to read there.
    EXPECT_TRUE(result.failed.empty()) << result.failed.front();
    ASSERT_EQ(result.written, planned);
    EXPECT_EQ(model::readProjectFile(planned[1]).People, 4);
    ASSERT_TRUE(result.summary);
    const auto parsed = summary::readSummaryFile(*result.summary);
    ASSERT_EQ(parsed.document.rooms.size(), 3u);
    EXPECT_EQ(parsed.document.rooms[0].label, "Офис");
    EXPECT_EQ(parsed.document.rooms[0].path, "101 Офис.rcf") << "stored relative to the summary";
    EXPECT_EQ(parsed.document.rooms[2].label, "Склад");
}

TEST_F(TempFolder, AnExistingFileIsWrittenOverOnlyWithLeave) {
    const std::vector<ImportedRoom> rooms = {room("А", "А", 1), room("Б", "Б", 2)};
    test::writeAll(path("А.rcf"), "мой файл");
    std::vector<std::string> asked;
    // An empty summary path asks for no summary. The callback receives each target that already
    // exists, and returning false refuses that one file.
    auto result = roomimport::writeRooms(rooms, path(""), "",
                                         [&](const std::string& file) {
                                             asked.push_back(nameOf(file));
                                             return false;
                                         });
    EXPECT_EQ(asked, std::vector<std::string>{"А.rcf"});
    ASSERT_EQ(result.failed.size(), 1u);
    EXPECT_NE(result.failed[0].find("А.rcf"), std::string::npos);
    EXPECT_EQ(test::readAll(path("А.rcf")), "мой файл") << "refused, so untouched";
    ASSERT_EQ(result.written.size(), 1u) << "the other room is still written";
    EXPECT_FALSE(result.summary) << "none asked for";

    // On the second run both files exist, and the callback agrees to every overwrite, so А.rcf now
    // holds room А's record.
    result = roomimport::writeRooms(rooms, path(""), "", [](const std::string&) { return true; });
    EXPECT_TRUE(result.failed.empty());
    EXPECT_EQ(model::readProjectFile(path("А.rcf")).People, 1);
}

TEST_F(TempFolder, AFolderThatCannotBeMadeIsSaidOnce) {
    // A plain file named файл makes it impossible to create any folder beneath it.
    test::writeAll(path("файл"), "x");
    const auto result = roomimport::writeRooms({room("А", "А", 1)}, path("файл/этаж"),
                                               path("файл/этаж/s.rcs"), nullptr);
    EXPECT_TRUE(result.written.empty());
    ASSERT_EQ(result.failed.size(), 1u);
    // The failure is reported once for the folder, not once per room.
    EXPECT_NE(result.failed[0].find("Не удалось создать папку"), std::string::npos) << result.failed[0];
}
