// Recovery copies: their file form read back for both kinds of document,
// damage told with its reason, and which copies a new start offers.
#include "model/errors.h"
#include "model/project_file.h"
#include "model/recovery_store.h"
#include "os/os.h"
#include "temp_folder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace brumalo;
using model::RecoveryCopy;
using model::RecoveryKind;

// A pid no system hands out: the program that wrote such a copy is gone.
constexpr std::uint64_t kDeadPid = std::uint64_t{1} << 40;

// The path mixes Cyrillic letters, spaces, a backslash and a tab, so the copy's form must keep any
// character in a name. The content is the record's full file form.
RecoveryCopy projectCopy(std::uint64_t pid = kDeadPid, std::int64_t savedAt = 1'797'250'000) {
    model::ProjectRecord record;
    record.WallHeight = 3150;
    model::setText(record.ProjectInfo, "Офис 101", model::kInfoWidth);
    const model::RecordBytes bytes = model::encodeRecord(record);
    return {RecoveryKind::Project, "/home/ана/этаж 1\\офис\t101.rcf", savedAt, pid,
            os::hostName(),        {bytes.begin(), bytes.end()}};
}

// This copy has no path, is marked as written on another computer, and holds summary text as its
// content.
RecoveryCopy summaryCopy() {
    const std::string text = "Brumalo summary 1\nfactor\t0.85\nroom\tОфис\toffice.rcf\n";
    return {RecoveryKind::Summary,     std::nullopt, 1'797'250'100, kDeadPid, "другой-компьютер",
            {text.begin(), text.end()}};
}

// Returns the DataError message, or an empty string when the copy decodes. Any other exception
// passes through.
std::string reasonOf(const std::vector<unsigned char>& bytes) {
    try {
        (void)model::decodeRecoveryCopy(bytes);
    } catch (const DataError& e) {
        return e.what();
    }
    return {};
}

TEST(RecoveryCopyForm, ReadsBackBothKindsExactly) {
    for (const RecoveryCopy& copy : {projectCopy(), summaryCopy()}) {
        const auto bytes = model::encodeRecoveryCopy(copy);
        EXPECT_EQ(model::decodeRecoveryCopy(bytes), copy);
    }
    // The project's record survives byte for byte, as the file would hold it.
    const RecoveryCopy copy = model::decodeRecoveryCopy(model::encodeRecoveryCopy(projectCopy()));
    // The content decodes as a record, and the set wall height comes back.
    EXPECT_EQ(model::decodeRecord(copy.content).WallHeight, 3150);
}

TEST(RecoveryCopyForm, DamageIsToldWithItsReason) {
    const auto good = model::encodeRecoveryCopy(projectCopy());
    // The record is the last kRecordSize bytes, so everything before it is header.
    const std::size_t header = good.size() - model::kRecordSize;
    struct Case {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> damage;
        const char* reason;
    };
    // Each damage must give its own reason. The reasons tested are a checksum mismatch, a changed
    // header, a cut record that reports 1226 of 1236 bytes, a cut header, extra bytes, empty
    // bytes, a bare record with no header, and a changed byte 17 that reads as a newer version.
    const Case cases[] = {
        {"a content byte changed", [&](auto& b) { b[header + 100] ^= 0x01; },
         "контрольная сумма не сходится"},
        {"a header byte changed",
         [&](auto& b) { b[good.size() - model::kRecordSize - 30] ^= 0x01; }, "Копия повреждена"},
        {"cut short", [&](auto& b) { b.resize(b.size() - 10); },
         "файл обрезан (1226 байт данных из 1236)"},
        {"cut in the header", [&](auto& b) { b.resize(40); }, "заголовок обрезан"},
        {"bytes added", [&](auto& b) { b.push_back('x'); }, "1 лишних байт"},
        {"empty", [&](auto& b) { b.clear(); }, "Это не копия для восстановления"},
        {"another file", [&](auto& b) { b.assign(good.begin() + header, good.end()); },
         "Это не копия для восстановления"},
        {"a later version", [&](auto& b) { b[17] = '9'; }, "более новой версией программы"},
    };
    for (const Case& c : cases) {
        auto bytes = good;
        c.damage(bytes);
        EXPECT_NE(reasonOf(bytes).find(c.reason), std::string::npos)
            << c.what << ": " << reasonOf(bytes);
    }
    // A project copy whose record is not 1236 bytes is not opened, even with
    // a matching checksum.
    RecoveryCopy shortRecord = projectCopy();
    // The checksum is written over these 1000 bytes, so only the length check can reject the copy.
    shortRecord.content.resize(1000);
    EXPECT_NE(reasonOf(model::encodeRecoveryCopy(shortRecord)).find("1000 байт"),
              std::string::npos);
}

class RecoveryFolder : public TempFolder {
protected:
    std::string folder() const { return path("recovery"); }
    // The file name comes from the copy's pid and host and the document number.
    void write(const RecoveryCopy& copy, int number) const {
        model::writeRecoveryCopy(folder(), model::recoveryFileName(copy.pid, copy.host, number),
                                 copy);
    }
    std::vector<model::RecoveryEntry> leftovers() const {
        // Each copy whose host matches this computer is checked with os::processRunning against
        // its pid.
        return model::leftoverRecoveryCopies(folder(), os::hostName(), os::processRunning);
    }
};

TEST_F(RecoveryFolder, OffersTheCopiesOfProgramsNoLongerRunningNewestFirst) {
    // This process is running, so its copy must not be offered.
    write(projectCopy(os::processId()), 1); // this program's own: it runs
    write(projectCopy(kDeadPid, 1'797'250'000), 1);
    write(projectCopy(kDeadPid, 1'797'260'000), 2);
    // The host differs, so the process cannot be checked and the copy is offered.
    write(summaryCopy(), 1); // another computer's: its program cannot be asked
    test::writeAll(path("recovery/notes.txt"), "not a copy");
    const auto found = leftovers();
    // The three offered are the two dead copies and the other computer's copy. notes.txt is not a
    // copy and is skipped.
    ASSERT_EQ(found.size(), 3u);
    for (const auto& entry : found) {
        ASSERT_TRUE(entry.copy) << entry.problem;
        EXPECT_NE(entry.copy->pid, os::processId());
    }
    // Newest first by savedAt: 1'797'260'000, then the summary at 1'797'250'100, then
    // 1'797'250'000.
    EXPECT_EQ(found[0].copy->savedAt, 1'797'260'000);
    EXPECT_EQ(found[1].copy->kind, RecoveryKind::Summary);
    EXPECT_EQ(found[2].copy->savedAt, 1'797'250'000);

    // Removed, it is not offered again.
    EXPECT_TRUE(model::removeRecoveryCopy(found[0].file));
    EXPECT_FALSE(std::filesystem::exists(os::pathFromUtf8(found[0].file)));
    // After the removal, only two copies are left to offer.
    EXPECT_EQ(leftovers().size(), 2u);
}

TEST_F(RecoveryFolder, OffersADamagedCopyWithItsReasonOnlyWhenItsProgramIsGone) {
    write(projectCopy(), 1);
    write(projectCopy(os::processId()), 1);
    const auto dead = path("recovery/" + model::recoveryFileName(kDeadPid, os::hostName(), 1));
    const auto alive =
        path("recovery/" + model::recoveryFileName(os::processId(), os::hostName(), 1));
    // Dropping the last byte from each file makes both copies fail to decode.
    for (const auto& file : {dead, alive}) {
        std::string bytes = test::readAll(file);
        bytes.resize(bytes.size() - 1);
        test::writeAll(file, bytes);
    }
    // Nor is a copy whose name tells no owner ever hidden.
    test::writeAll(path("recovery/strange.recovery"), "Brumalo recovery 1\n");
    const auto found = leftovers();
    // The two entries are the dead program's damaged copy and strange.recovery. The running
    // program's damaged copy stays hidden.
    ASSERT_EQ(found.size(), 2u);
    for (const auto& entry : found) {
        EXPECT_FALSE(entry.copy);
        EXPECT_NE(entry.file, alive);
        EXPECT_NE(entry.problem.find("Копия повреждена"), std::string::npos) << entry.problem;
    }
}

TEST_F(RecoveryFolder, AFolderThatCannotBeMadeFailsWithItsReasonAndListsNothing) {
    // A plain file at this path blocks creating the folder under it.
    test::writeAll(path("file"), "x");
    try {
        model::writeRecoveryCopy(path("file/recovery"), "1-1-h.recovery", projectCopy());
        FAIL() << "written under a file";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(path("file/recovery")), std::string::npos) << e.what();
    }
    // Listing a path that is not a folder, or a missing folder, gives an empty list and does not
    // throw.
    EXPECT_TRUE(
        model::leftoverRecoveryCopies(path("file/recovery"), os::hostName(), os::processRunning)
            .empty());
    EXPECT_TRUE(
        model::leftoverRecoveryCopies(path("missing"), os::hostName(), os::processRunning).empty());
}

// Names take the form pid-number-host.recovery. In the host part, each byte the name cannot hold
// becomes an underscore. In the case below, the four UTF-8 bytes of the two Cyrillic letters and
// the slash give five underscores, and the colon gives one more.
TEST(RecoveryCopyName, KeepsProgramsAndDocumentsApart) {
    EXPECT_NE(model::recoveryFileName(10, "pc", 1), model::recoveryFileName(10, "pc", 2));
    EXPECT_NE(model::recoveryFileName(10, "pc", 1), model::recoveryFileName(11, "pc", 1));
    EXPECT_NE(model::recoveryFileName(10, "pc", 1), model::recoveryFileName(10, "pc2", 1));
    // A host's name that is no file name (a roaming profile's other computer).
    EXPECT_EQ(model::recoveryFileName(10, "ПК/x:1", 3), "10-3-_____x_1.recovery");
}

} // namespace
