/*
 * Tests the fixed 1236-byte form of a project record and the project file operations built on it.
 * encodeRecord and decodeRecord place each ProjectRecord field at a fixed offset, with integers in
 * little-endian order and texts in space-padded single-byte slots made by toCp1251. The record
 * tests check offsets, default bytes, exact round trips of any bytes, and zero-filling of short
 * input. The file tests run in a TempFolder fixture. They cover SaveProject and LoadProject on a
 * document's CurrentFileName and IsDirty, and writeProjectFile keeping trailing bytes and
 * permissions. Failures must throw FileError naming the path and leave the old file and folder as
 * they were.
 */
#include "model/errors.h"
#include "model/project_file.h"
#include "model/text.h"
#include "temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

using namespace brumalo;
using namespace brumalo::model;
namespace fs = std::filesystem;

namespace {

using test::readAll;
using test::writeAll;

// Builds a signed 32-bit value from four little-endian bytes. The top byte is shifted as unsigned
// so that 0xFF << 24 does not overflow int, and the cast back gives negatives such as -30. For
// example, D0 07 00 00 gives 2000.
std::int32_t le32(const RecordBytes& b, std::size_t at) {
    return static_cast<std::int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                     static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::string bytesAt(const RecordBytes& b, std::size_t at, std::size_t n) {
    return std::string(reinterpret_cast<const char*>(&b[at]), n);
}

} // namespace

TEST(RecordForm, ResetRecordBytes) {
    const RecordBytes b = encodeRecord(ProjectRecord{});
    // The reset record also fills the whole 1236 bytes.
    EXPECT_EQ(b.size(), 1236u);
    EXPECT_EQ(bytesAt(b, 6, 4), std::string("\xD0\x07\x00\x00", 4)); // WallHeight 2000
    // The default text takes 5 bytes and spaces pad the rest of its 20-byte slot.
    EXPECT_EQ(bytesAt(b, 26, 20), toCp1251("(нет)") + std::string(15, ' '));
    EXPECT_EQ(le32(b, 10), 2000);
    // Offset 22 holds WallLength[4], as the next test shows.
    EXPECT_EQ(le32(b, 22), 1000);
    EXPECT_EQ(bytesAt(b, 260, 25), toCp1251("(нет)") + std::string(20, ' '));
    EXPECT_EQ(bytesAt(b, 664, 30), toCp1251("(параметры по умолчанию)") + std::string(6, ' '));
    EXPECT_EQ(bytesAt(b, 720, 2), std::string("\x01\x00", 2)); // MiscDetFlag
    EXPECT_EQ(le32(b, 704), 20);                               // SanNorm
    // Each of these two 255-byte slots starts a blank text. The second one ends at byte 1236, the
    // end of the record.
    EXPECT_EQ(bytesAt(b, 726, 255), std::string(255, ' '));
    EXPECT_EQ(bytesAt(b, 981, 255), std::string(255, ' '));
}

// One element of each kind of field gets a distinctive value, and the test checks the exact bytes
// where it lands.
TEST(RecordForm, FieldsSitAtTheirOffsets) {
    ProjectRecord r;
    r.WallOrient = -2;
    r.WallLength[4] = 0x01020304;
    r.IsolCount[0] = 7;
    r.IntPos[6] = 2;
    r.IntTemp[0] = -30;
    r.SolarPercent[5] = 55;
    setText(r.FenName[8], "Окно", kFenNameWidth);
    r.InstPlace[1] = 6;
    r.ShadePercent[8] = 99;
    r.IntShade[8] = 4;
    r.RoomTemp = 24;
    r.GroundTemp = 11;
    r.Utopia = 1;
    r.Nonelectric = 3600;
    r.Safety = 10;
    setText(r.ProjectInfo, "Офис", kInfoWidth);
    const RecordBytes b = encodeRecord(r);
    // WallOrient takes two bytes, so -2 is stored as FE FF.
    EXPECT_EQ(bytesAt(b, 4, 2), std::string("\xFE\xFF", 2));
    // 0x01020304 makes the byte order visible: 04 comes first.
    EXPECT_EQ(le32(b, 22), 0x01020304);
    EXPECT_EQ(le32(b, 166), 7);
    // IntPos elements take one byte each.
    EXPECT_EQ(b[206], 2);
    EXPECT_EQ(le32(b, 208), -30);
    EXPECT_EQ(le32(b, 256), 55);
    EXPECT_EQ(bytesAt(b, 435, 4), toCp1251("Окно"));
    EXPECT_EQ(b[460], 6);
    EXPECT_EQ(le32(b, 616), 99);
    EXPECT_EQ(b[634], 4);
    EXPECT_EQ(le32(b, 636), 24);
    EXPECT_EQ(le32(b, 660), 11);
    EXPECT_EQ(b[694], 1);
    EXPECT_EQ(le32(b, 712), 3600);
    EXPECT_EQ(le32(b, 722), 10);
    EXPECT_EQ(bytesAt(b, 981, 4), toCp1251("Офис"));
}

// Any bytes at all must survive decoding and re-encoding unchanged, so decoding cannot normalise
// or drop anything.
TEST(RecordForm, AnyBytesRoundTripExactly) {
    std::mt19937 gen(1234);
    for (int round = 0; round < 20; ++round) {
        RecordBytes bytes;
        for (auto& c : bytes)
            c = static_cast<unsigned char>(gen());
        const ProjectRecord r = decodeRecord(bytes);
        EXPECT_EQ(encodeRecord(r), bytes);
        // A second round trip must also give an equal record.
        EXPECT_EQ(decodeRecord(encodeRecord(r)), r);
    }
}

TEST(RecordForm, ShortInputReadsMissingBytesAsZero) {
    const RecordBytes full = encodeRecord(ProjectRecord{});
    // Only offsets 0 to 7 are present. Everything after reads as zero.
    const ProjectRecord r = decodeRecord(std::span<const unsigned char>(full.data(), 8));
    EXPECT_EQ(r.WallOrient, 0);
    // WallHeight starts at offset 6, so only its two low bytes are present. 2000 fits in those two
    // bytes, so the value is unchanged.
    EXPECT_EQ(r.WallHeight, 2000 & 0xFFFF); // only two of its bytes were there
    EXPECT_EQ(r.RoomTemp, 0);
    // A missing text slot reads as 30 NUL characters, not spaces.
    EXPECT_EQ(r.CityName, std::string(30, '\0'));
}

TEST(RecordForm, LongTextIsCutAndForeignCharactersBecomeQuestionMarks) {
    ProjectRecord r;
    setText(r.CustomerInfo, std::string(300, 'x'), kInfoWidth);
    // Only the first 255 characters of the 300 are kept.
    EXPECT_EQ(r.CustomerInfo, std::string(255, 'x'));
    setText(r.ProjectInfo, "Цех № 5 — 漢", kInfoWidth);
    const RecordBytes b = encodeRecord(r);
    // The 11 bytes are the 10 characters that toCp1251 can convert, plus one ? for the character
    // it cannot.
    EXPECT_EQ(bytesAt(b, 981, 11), toCp1251("Цех № 5 — ?"));
    // trimRight removes the padding spaces before the text is compared.
    EXPECT_EQ(trimRight(decodeRecord(b).ProjectInfo), "Цех № 5 — ?");
}

using ProjectFile = TempFolder;

TEST_F(ProjectFile, SaveAndLoadRoundTrip) {
    ProjectDocument state;
    state.Record.RoomTemp = 22;
    setText(state.Record.IsolName[3], "Пенополистирол", kIsolNameWidth);
    state.CurrentFileName = path("room.rcf");
    state.IsDirty = true;
    // SaveProject writes the record to CurrentFileName and clears IsDirty.
    SaveProject(state);
    EXPECT_FALSE(state.IsDirty);
    EXPECT_EQ(captionText(state.CurrentFileName), "Brumalo 2.0r - " + path("room.rcf"));
    // The file is exactly one record, with no header.
    EXPECT_EQ(fs::file_size(path("room.rcf")), 1236u);

    ProjectDocument other;
    other.CurrentFileName = path("room.rcf");
    other.IsDirty = true;
    LoadProject(other);
    EXPECT_EQ(other.Record, state.Record);
    EXPECT_TRUE(other.IsDirty); // loading leaves the flag to the refresh
    EXPECT_EQ(other.CurrentFileName, state.CurrentFileName);
}

// With no CurrentFileName, SaveProject writes nothing and leaves IsDirty set. LoadProject resets
// the record to its defaults.
TEST_F(ProjectFile, UntitledSaveWritesNothingAndLoadResets) {
    AppState state;
    state.Record.People = 9;
    state.IsDirty = true;
    SaveProject(state);
    EXPECT_TRUE(state.IsDirty);
    EXPECT_EQ(captionText(state.CurrentFileName), "Brumalo 2.0r - Безымянный");
    EXPECT_TRUE(fs::is_empty(dir));
    LoadProject(state);
    EXPECT_EQ(state.Record, ProjectRecord{});
    EXPECT_TRUE(state.IsDirty);
}

TEST_F(ProjectFile, ShortFileReadsAndLongFileKeepsItsTail) {
    const RecordBytes reset = encodeRecord(ProjectRecord{});
    // 636 bytes reach just past ShadePercent[8] at offset 616, but not RoomTemp at offset 636.
    writeAll(path("short.rcf"), std::string(reinterpret_cast<const char*>(reset.data()), 636));
    const ProjectRecord shortRec = readProjectFile(path("short.rcf"));
    EXPECT_EQ(shortRec.ShadePercent[8], 1);
    EXPECT_EQ(shortRec.RoomTemp, 0);

    const std::string tail = "-- bytes of another program --";
    // The bytes after the record must survive a rewrite unchanged.
    writeAll(path("long.rcf"),
             std::string(reinterpret_cast<const char*>(reset.data()), 1236) + tail);
    // Permissions the program would not set by itself show whether the rewrite keeps the file's
    // mode.
    test::giveDistinctPermissions(path("long.rcf"));
    ProjectRecord r = readProjectFile(path("long.rcf"));
    r.Safety = 15;
    writeProjectFile(path("long.rcf"), r);
    const std::string after = readAll(path("long.rcf"));
    ASSERT_EQ(after.size(), 1236 + tail.size());
    EXPECT_EQ(after.substr(1236), tail);
    EXPECT_EQ(readProjectFile(path("long.rcf")).Safety, 15);
    EXPECT_TRUE(test::hasDistinctPermissions(path("long.rcf")));
}

// A file shorter than a record loads, with one warning naming its length and
// the zeros filled in; a whole file (and a longer one) loads without.
TEST_F(ProjectFile, AShortFileLoadsWithAWarningNamingItsLength) {
    const RecordBytes reset = encodeRecord(ProjectRecord{});
    const std::string whole(reinterpret_cast<const char*>(reset.data()), kRecordSize);
    const struct {
        std::size_t length;
        bool warned;
    } cases[] = {{0, true},
                 {100, true},
                 {kRecordSize - 1, true},
                 {kRecordSize, false},
                 {kRecordSize + 10, false}};
    for (const auto& c : cases) {
        std::string bytes = whole.substr(0, std::min(c.length, whole.size()));
        // substr keeps at most the whole record. resize then pads the longer case with x bytes.
        bytes.resize(c.length, 'x');
        writeAll(path("p.rcf"), bytes);
        AppState state;
        state.CurrentFileName = path("p.rcf");
        // A "stale" warning going empty proves LoadProject clears the warning when it has nothing
        // to report.
        std::string warning = "stale";
        LoadProject(state, &warning);
        EXPECT_EQ(!warning.empty(), c.warned) << c.length;
        if (c.warned) {
            EXPECT_EQ(warning, shortFileWarning(path("p.rcf"), c.length));
            EXPECT_NE(warning.find(path("p.rcf")), std::string::npos);
            EXPECT_NE(warning.find(" " + std::to_string(c.length) + " байт"), std::string::npos)
                << warning;
            EXPECT_NE(warning.find("заполнены нулями"), std::string::npos);
        }
    }
    // A document with no file name also gives no warning.
    AppState untitled;
    std::string warning = "stale";
    LoadProject(untitled, &warning);
    EXPECT_TRUE(warning.empty());
}

TEST_F(ProjectFile, FailedSavesLeaveTheOldFileAndNoLitter) {
    AppState state;
    state.Record.People = 3;
    const std::string ro = path("readonly.rcf");
    writeAll(ro, "old contents");
    test::makeReadOnly(ro);
    state.CurrentFileName = ro;
    state.IsDirty = true;
    try {
        SaveProject(state);
        FAIL() << "a read-only file was overwritten";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(ro), std::string::npos);
    }
    EXPECT_TRUE(state.IsDirty);
    EXPECT_EQ(readAll(ro), "old contents");

    // A folder used as the target and a path under a missing folder must both fail.
    for (const std::string& target : {dir.string(), path("gone/room.rcf")}) {
        EXPECT_THROW(writeProjectFile(target, state.Record), FileError) << target;
    }
    // After the three failed writes, only readonly.rcf remains, with no temporary file left
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
}

// A path longer than the 260 characters Windows programs were once limited
// to: the project is saved and read back whole, or the save fails in words
// naming the file, leaving nothing behind — never a half-written file.
TEST_F(ProjectFile, APathLongerThanWindowsOnceAllowedSavesWholeOrFailsInWords) {
    // 240 characters of folder name push the full path past 260 characters.
    const fs::path folder = dir / std::string(240, 'x');
    ASSERT_TRUE(fs::create_directory(folder));
    const std::string target = (folder / "room.rcf").string();
    ASSERT_GT(target.size(), 260U);
    ProjectRecord record;
    record.People = 7;
    try {
        writeProjectFile(target, record);
        EXPECT_TRUE(readProjectFile(target) == record);
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(target), std::string::npos) << e.what();
        std::error_code ec;
        // If the folder cannot even be listed, ec is set and the check passes.
        EXPECT_TRUE(fs::is_empty(folder, ec) || ec) << "a save that failed left a file";
    }
}

TEST_F(ProjectFile, FullDiskIsReported) {
    // On systems that have one, fullDevice gives the path of a device that always reports a full
    // disk.
    const std::optional<std::string> full = test::fullDevice();
    if (!full)
        GTEST_SKIP() << "this system has no device that is always full";
    try {
        writeProjectFile(*full, ProjectRecord{});
        FAIL() << "writing to a full device succeeded";
    } catch (const FileError& e) {
        // The message must give the disk-full reason and name the file.
        EXPECT_NE(std::string(e.what()).find("нет места на диске"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(*full), std::string::npos);
    }
}

TEST_F(ProjectFile, UnreadableFilesGiveClearErrors) {
    AppState state;
    state.Record.People = 5;
    // The three targets are a missing file, a folder, and an empty path.
    for (const std::string& target : {path("missing.rcf"), dir.string(), std::string()}) {
        state.CurrentFileName = target;
        EXPECT_THROW(LoadProject(state), FileError) << target;
        // The record is left unchanged when loading fails.
        EXPECT_EQ(state.Record.People, 5); // nothing taken from a failed read
    }
    try {
        (void)readProjectFile(path("missing.rcf"));
    } catch (const FileError& e) {
        // The message must name the file and give the not-found reason.
        EXPECT_NE(std::string(e.what()).find("missing.rcf"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("не найдены"), std::string::npos);
    }
}
