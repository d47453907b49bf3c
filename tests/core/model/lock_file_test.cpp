// Lock files beside open documents (their text, who holds them, taking and
// releasing), and the stamps that tell a file changed on disk.
#include "model/file_stamp.h"
#include "model/lock_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

using namespace brumalo;
using model::LockOwner;
using model::LockState;
using test::readAll;
using test::writeAll;

namespace {

// A process id no system hands out (above every system's range).
constexpr std::uint64_t kNoSuchProcess = std::uint64_t{1} << 40;

LockOwner someone() {
    return {"иванов", "pc-12", 4242, 1797244688}; // 2026-12-14T10:38:08Z
}

} // namespace

TEST(LockText, PrintsAndParsesBack) {
    const LockOwner owner = someone();
    const std::string text = model::printLock(owner);
    EXPECT_EQ(text, "Brumalo lock 1\nuser=иванов\nhost=pc-12\npid=4242\n"
                    "since=2026-12-14T10:38:08Z\n");
    EXPECT_EQ(model::parseLock(text), owner);
    // Names the system could not tell stay empty and still read back.
    const LockOwner unnamed{"", "", 7, 0};
    EXPECT_EQ(model::parseLock(model::printLock(unnamed)), unnamed);
    // A name with a line break cannot break the format.
    const LockOwner odd{"a\nb", "c\rd", 7, 0};
    EXPECT_EQ(model::parseLock(model::printLock(odd))->user, "ab");
}

TEST(LockText, RefusesAnythingElse) {
    const std::string good = model::printLock(someone());
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    for (const std::string& bad : {
             std::string(), good.substr(0, good.size() - 1), // last line without its end
             good + "extra=1\n",                             // more than the format holds
             replaced("Brumalo lock 1", "Brumalo lock 2"),   // a newer format
             replaced("\n", "\r\n"),                         // Windows line ends
             replaced("user=", "User="),                     // another key
             replaced("pid=4242", "pid=0"),                  // no process has id 0
             replaced("pid=4242", "pid=-1"), replaced("pid=4242", "pid= 4242"),
             replaced("pid=4242", "pid=99999999999999999999"),         // beyond 64 bits
             replaced("host=pc-12\npid=4242", "pid=4242\nhost=pc-12"), // out of order
             replaced("10:38:08Z", "10:38:08"), replaced("2026-12-14", "2026-02-30"), // no such day
             replaced("10:38:08", "24:00:00"),
             std::string("\xEF\xBB\xBF") + good, // a byte order mark
         })
        EXPECT_FALSE(model::parseLock(bad)) << bad;
}

TEST(LockText, UtcTextOfSeconds) {
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    for (const Case& c :
         {Case{0, "1970-01-01T00:00:00Z"}, Case{951782400, "2000-02-29T00:00:00Z"},
          Case{1797244688, "2026-12-14T10:38:08Z"}, Case{-1, "1969-12-31T23:59:59Z"}}) {
        EXPECT_EQ(model::utcText(c.seconds), c.text);
        EXPECT_EQ(model::parseUtcText(c.text), c.seconds) << c.text;
    }
}

TEST(LockName, TheOfficeSuitesPatternBesideTheDocument) {
    EXPECT_EQ(model::lockPathOf("/srv/общая/Офис 101.rcf"), "/srv/общая/.~lock.Офис 101.rcf#");
}

class LockFileTest : public TempFolder {
protected:
    LockOwner me() const { return model::currentOwner(); }
    std::string document() const { return path("Офис 101.rcf"); }
    std::string lock() const { return path(".~lock.Офис 101.rcf#"); }
    void lockedBy(const LockOwner& owner) const { writeAll(lock(), model::printLock(owner)); }
};

TEST_F(LockFileTest, WhoseTheLockIs) {
    writeAll(document(), "room");
    EXPECT_EQ(model::inspectLock(document(), me()).state, LockState::Free);

    LockOwner other = me();
    other.pid = kNoSuchProcess; // this computer, its program gone
    lockedBy(other);
    EXPECT_EQ(model::inspectLock(document(), me()).state, LockState::Stale);

    LockOwner ours = me();
    ours.since = 5; // taken earlier by this very program
    lockedBy(ours);
    EXPECT_EQ(model::inspectLock(document(), me()).state, LockState::Ours);

    // Another program of this computer that runs: process 1 (init) stands in
    // for it on POSIX systems; where no process 1 runs (Windows) the case
    // is left out.
    LockOwner alive = me();
    alive.pid = 1;
    if (alive.pid != me().pid && os::processRunning(1)) {
        lockedBy(alive);
        const model::LockCheck check = model::inspectLock(document(), me());
        EXPECT_EQ(check.state, LockState::Held);
        EXPECT_EQ(check.owner, alive);
    }

    // Another computer's lock is respected, even for a process id that does
    // not exist here.
    LockOwner remote = someone();
    remote.pid = kNoSuchProcess;
    lockedBy(remote);
    EXPECT_EQ(model::inspectLock(document(), me()).state, LockState::Held);

    // Without a computer name the holder cannot be told from another one.
    LockOwner nameless = me();
    nameless.host.clear();
    nameless.pid = kNoSuchProcess;
    lockedBy(nameless);
    EXPECT_EQ(model::inspectLock(document(), me()).state, LockState::Held);

    for (const std::string& damaged :
         {std::string(), std::string("garbage"), std::string(model::kLockLimit + 1, 'x')}) {
        writeAll(lock(), damaged);
        const model::LockCheck check = model::inspectLock(document(), me());
        EXPECT_EQ(check.state, LockState::Damaged);
        EXPECT_FALSE(check.owner);
    }
    // A folder in the lock's place is no lock we can read either.
    std::filesystem::remove(os::pathFromUtf8(lock()));
    std::filesystem::create_directory(os::pathFromUtf8(lock()));
    EXPECT_EQ(model::inspectLock(document(), me()).state, LockState::Damaged);
}

TEST_F(LockFileTest, TakenOverAndReleasedOnlyWhileItIsOurs) {
    writeAll(document(), "room");
    LockOwner dead = me();
    dead.pid = kNoSuchProcess;
    lockedBy(dead);
    {
        model::LockFile held;
        ASSERT_EQ(held.take(document(), me()), 0);
        EXPECT_TRUE(held.held());
        EXPECT_EQ(model::parseLock(readAll(lock()))->pid, me().pid);
        // Released and taken again: the same file.
        held.release();
        EXPECT_FALSE(std::filesystem::exists(os::pathFromUtf8(lock())));
        ASSERT_EQ(held.take(document(), me()), 0);
    } // released when it goes
    EXPECT_FALSE(std::filesystem::exists(os::pathFromUtf8(lock())));

    // Another program took the lock over meanwhile: its lock stays.
    model::LockFile held;
    ASSERT_EQ(held.take(document(), me()), 0);
    lockedBy(someone());
    held.release();
    EXPECT_EQ(model::parseLock(readAll(lock())), someone());
    // Only the lock file: no temporary file is left beside it.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, 2u);
}

TEST_F(LockFileTest, AFolderWeCannotWriteIsSkipped) {
    const std::filesystem::path shared = dir / "shared";
    std::filesystem::create_directory(shared);
    const std::string doc = os::utf8Of(shared / "room.rcf");
    writeAll(doc, "room");
    writeAll(model::lockPathOf(doc), model::printLock(someone()));
    std::filesystem::permissions(
        shared, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec,
        std::filesystem::perm_options::replace);
    test::OrdinaryUser user;
    if (!user.ok())
        GTEST_SKIP() << "cannot take the identity of an ordinary user";
    if (os::writable(shared))
        GTEST_SKIP() << "the system lets this user write any folder";
    EXPECT_EQ(model::inspectLock(doc, me()).state, LockState::Skipped);
    model::LockFile held;
    EXPECT_NE(held.take(doc, me()), 0);
    EXPECT_FALSE(held.held());
}

TEST_F(LockFileTest, StampsTellAnotherProgramsChange) {
    const std::string file = path("room.rcf");
    EXPECT_FALSE(model::stampOf(file).exists);
    writeAll(file, "first");
    const model::FileStamp first = model::stampOf(file);
    EXPECT_TRUE(first.exists);
    EXPECT_EQ(first.size, 5u);
    EXPECT_TRUE(first.checksum);
    EXPECT_FALSE(model::changedSince(first, model::stampOf(file)));

    writeAll(file, "other"); // the same size, other bytes
    EXPECT_TRUE(model::changedSince(first, model::stampOf(file)));
    writeAll(file, "longer");
    EXPECT_TRUE(model::changedSince(first, model::stampOf(file)));

    // The same bytes written again (a new time) lose nothing when overwritten.
    writeAll(file, "first");
    std::filesystem::last_write_time(os::pathFromUtf8(file),
                                     std::filesystem::last_write_time(os::pathFromUtf8(file)) +
                                         std::chrono::hours(1));
    EXPECT_FALSE(model::changedSince(first, model::stampOf(file)));

    // Without checksums the time decides.
    model::FileStamp then = first, now = model::stampOf(file);
    then.checksum.reset();
    now.checksum.reset();
    EXPECT_TRUE(model::changedSince(then, now));

    // A file deleted meanwhile, or not there before: simply written.
    std::filesystem::remove(os::pathFromUtf8(file));
    EXPECT_FALSE(model::changedSince(first, model::stampOf(file)));
    EXPECT_FALSE(model::changedSince(model::FileStamp{}, first));
}
