/*
 * Checks that an output is replaced only once its new content is complete. OutputFile::create
 * gives a new file to fill, through write() or by another program at path(); commit() then puts it
 * in place, while dropping the object leaves the old output as it was. writeOutputFile does the
 * same in one call. Links are followed to the file they name, and outputs that are no regular
 * file, or are handles to open files, are written into instead of replaced. The tests compare
 * contents, folder listings, inodes, permission bits and file positions.
 */
#include "quorvel/platform/OutputFile.hpp"

#include "quorvel/platform/Files.hpp"
#include "platform/TestFolder.hpp"
#include "platform/PermissionBits.hpp"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace quorvel::platform;
using quorvel::testing::TestFolder;
using quorvel::testing::underPermissionBits;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no specified order; sorting lets the lists be compared
    // with a fixed one.
    std::sort(names.begin(), names.end());
    return names;
}

mode_t modeOf(const std::string& path) {
    struct stat info{};
    // The mask keeps the set-user-id, set-group-id and sticky bits too, so a stray one fails the
    // comparison. A failed stat gives 0, which no case expects.
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

ino_t inodeOf(const std::string& path) {
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// The umask belongs to the whole process and can only be read by setting it. The destructor puts
// the old one back even when an ASSERT leaves the test early.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }

private:
    mode_t old_;
};

} // namespace

TEST(OutputFile, OldFileStaysUntilTheNewOneIsComplete) {
    TestFolder dir;
    const std::string target = dir / "m.svg";
    ASSERT_TRUE(writeTextFile(target, "old content"));
    {
        auto file = OutputFile::create(target, ".tmp");
        ASSERT_TRUE(file) << file.error();
        // In the target's own folder both names are on one file system, without which a rename
        // from one to the other would fail.
        EXPECT_EQ(fs::path(file->path()).parent_path(), dir.path());
        EXPECT_TRUE(fs::path(file->path()).filename().string().starts_with(".quorvel-"));
        ASSERT_TRUE(file->write("new "));
        ASSERT_TRUE(file->write("content"));
        EXPECT_EQ(readFile(target).value(), "old content");  // dropped here, without commit
    }
    EXPECT_EQ(readFile(target).value(), "old content");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"m.svg"});

    auto file = OutputFile::create(target, ".tmp");
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->filled());
    ASSERT_TRUE(file->write("new content"));
    EXPECT_TRUE(file->filled());
    ASSERT_TRUE(file->commit());
    EXPECT_EQ(readFile(target).value(), "new content");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"m.svg"});
}

TEST(OutputFile, AnotherProgramFillsTheNewFile) {
    TestFolder dir;
    const std::string target = dir / "m.png";
    auto file = OutputFile::create(target, ".png");
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->path().ends_with(".png"));
    EXPECT_FALSE(file->filled());  // created empty: nothing has been drawn yet
    // Written by path, behind the object's back: filled() has to look at the file itself and
    // cannot rely on having seen a write().
    ASSERT_TRUE(writeTextFile(file->path(), "png"));
    EXPECT_TRUE(file->filled());
    EXPECT_FALSE(exists(target));
    ASSERT_TRUE(file->commit());
    EXPECT_EQ(readFile(target).value(), "png");
}

TEST(OutputFile, LinksKeepNamingTheFileTheyPointTo) {
    TestFolder dir;
    fs::create_directories(dir.path() / "real");
    fs::create_directories(dir.path() / "links");
    ASSERT_TRUE(writeTextFile(dir / "real/target.svg", "old"));
    fs::create_symlink("../real/target.svg", dir.path() / "links/second");  // relative to its own folder
    // The chain is first, then links/second, then ../real/target.svg, which counts from links and
    // not from the folder of "first".
    fs::create_symlink(dir.path() / "links/second", dir.path() / "first");
    auto file = OutputFile::create(dir / "first", ".tmp");
    ASSERT_TRUE(file);
    // Paths compare element by element, without resolving "..": the link's text is joined to its
    // folder as it stands. Normalising it would name the same folder but fail here.
    EXPECT_EQ(fs::path(file->path()).parent_path(), dir.path() / "links/../real");  // beside the real file
    ASSERT_TRUE(file->write("new"));
    ASSERT_TRUE(file->commit());
    EXPECT_TRUE(fs::is_symlink(dir.path() / "first"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "links/second"));
    EXPECT_EQ(readFile(dir / "real/target.svg").value(), "new");
    EXPECT_EQ(namesIn(dir.path() / "real"), std::vector<std::string>{"target.svg"});

    // A link to a file not there yet creates that file, as an ordinary open would.
    fs::create_symlink("real/fresh.svg", dir.path() / "dangling");
    ASSERT_TRUE(writeOutputFile(dir / "dangling", "fresh"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling"));
    EXPECT_EQ(readFile(dir / "real/fresh.svg").value(), "fresh");

    fs::create_symlink("loop-b", dir.path() / "loop-a");
    fs::create_symlink("loop-a", dir.path() / "loop-b");
    // Following links has to end with the system's error instead of going round for ever.
    auto loop = writeOutputFile(dir / "loop-a", "x");
    ASSERT_FALSE(loop);
    EXPECT_EQ(loop.error(), "Cannot write " + (dir / "loop-a") + ": Too many levels of symbolic links");
}

// A replaced file's bits are taken over unmasked: 0604 stays 0604 under umask 077. A new file gets
// 0666 without the umask's bits, so 027 gives 0640 and 002 gives 0664.
TEST(OutputFile, PermissionBitsOfTheReplacedFileOrOfAnOrdinaryNewFile) {
    TestFolder dir;
    const struct {
        std::optional<mode_t> old;  // none: no file yet
        mode_t umask;
        mode_t expected;
    } cases[] = {
        {0640, 022, 0640}, {0604, 077, 0604}, {0755, 022, 0755}, {std::nullopt, 027, 0640}, {std::nullopt, 002, 0664},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string target = dir / ("m" + std::to_string(n++) + ".svg");
        if (c.old) {
            ASSERT_TRUE(writeTextFile(target, "old"));
            ASSERT_EQ(::chmod(target.c_str(), *c.old), 0);
        }
        // Set only after the old file is prepared, and undone at the end of each round.
        ScopedUmask mask(c.umask);
        ASSERT_TRUE(writeOutputFile(target, "new"));
        EXPECT_EQ(modeOf(target), c.expected) << target;
        EXPECT_EQ(readFile(target).value(), "new");
    }
}

TEST(OutputFile, ReplacedFileKeepsItsOwnerWhenWeMayGiveItAway) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the super-user gives files away";
    TestFolder dir;
    const std::string target = dir / "m.svg";
    ASSERT_TRUE(writeTextFile(target, "old"));
    // The super-user's new file would belong to user 0, so these ids can only survive if the
    // ownership is handed over.
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    ASSERT_TRUE(writeOutputFile(target, "new"));
    struct stat info{};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(readFile(target).value(), "new");
}

// Renaming over a file needs write permission on the folder, not on the file, so a read-only
// output would be replaced unless its own bits are looked at.
TEST(OutputFile, ReadOnlyFileIsNotReplaced) {
    TestFolder dir;
    ASSERT_TRUE(writeTextFile(dir / "m.svg", "old"));
    ::chmod((dir / "m.svg").c_str(), 0444);
    // Permission bits do not hold back the super-user, hence the helper. The outcome comes back as
    // text, so an unwanted success shows up as "written".
    const auto failure = underPermissionBits([&]() -> std::string {
        const auto written = writeOutputFile(dir / "m.svg", "new");
        return written ? "written" : written.error();
    });
    EXPECT_EQ(failure, "Cannot write " + (dir / "m.svg") + ": Permission denied");
    EXPECT_EQ(readFile(dir / "m.svg").value(), "old");
}

TEST(OutputFile, WhatIsNoRegularFileIsWrittenDirectly) {
    TestFolder dir;
    // A FIFO stays a FIFO and its reader gets the bytes.
    const std::string fifo = dir / "pipe.svg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO blocks until its other end is opened too, so reading and writing need two
    // threads.
    std::thread reader([&] { received = readFile(fifo).value_or("unreadable"); });
    auto written = writeOutputFile(fifo, "through the pipe");
    // If the write failed before opening the FIFO, the reader still waits in its open and join()
    // would hang. Opening the other end releases it, and closing gives it end of file; O_NONBLOCK
    // makes this fail at once when no reader is there.
    if (!written) {  // unblock the reader before failing
        int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    // Joined before any ASSERT can return: destroying a thread that is still joinable ends the
    // whole program.
    reader.join();
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(received, "through the pipe");
    EXPECT_TRUE(fs::is_fifo(fifo));

    // A link the kernel keeps to an open file (what /dev/stdout is) writes into that open file.
    const std::string log = dir / "log";
    ASSERT_TRUE(writeTextFile(log, "old"));
    const ino_t before = inodeOf(log);
    const int fd = ::open(log.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(writeOutputFile("/proc/self/fd/" + std::to_string(fd), "via the handle"));
    ::close(fd);
    // The same inode shows the open file was written into and not replaced by a new one under its
    // name.
    EXPECT_EQ(inodeOf(log), before);
    EXPECT_EQ(readFile(log).value(), "via the handle");
    EXPECT_TRUE(writeOutputFile("/dev/null", "gone"));

    // A converter's PNG for such an output is drawn in the temporary folder and copied in.
    const std::string fifoPng = dir / "pipe.png";
    ASSERT_EQ(::mkfifo(fifoPng.c_str(), 0600), 0);
    auto png = OutputFile::create(fifoPng, ".png");
    ASSERT_TRUE(png);
    EXPECT_EQ(fs::path(png->path()).parent_path(), fs::path(temporaryFolder()));
    ASSERT_TRUE(writeTextFile(png->path(), "png bytes"));
    std::string pngReceived;
    // The reader starts only now, so create() above must not have waited for one by opening the
    // FIFO.
    std::thread pngReader([&] { pngReceived = readFile(fifoPng).value_or("unreadable"); });
    auto committed = png->commit();
    if (!committed) {
        int unblock = ::open(fifoPng.c_str(), O_WRONLY | O_NONBLOCK);
        if (unblock >= 0) ::close(unblock);
    }
    pngReader.join();
    ASSERT_TRUE(committed) << committed.error();
    EXPECT_EQ(pngReceived, "png bytes");
    EXPECT_TRUE(fs::is_fifo(fifoPng));
}

// Opening such a path anew would give a separate file position starting at 0 and drop the append
// flag: "new" would land at the front, and the caller's handle would not move. The bytes have to
// go through the descriptor itself.
TEST(OutputFile, OurOwnOpenFilesAreWrittenThroughWhereTheyStand) {
    TestFolder dir;
    const std::string log = dir / "log";
    const auto handle = [](const std::string& spelling, int fd) {
        const std::string n = std::to_string(fd);
        if (spelling == "self") return "/proc/self/fd/" + n;
        if (spelling == "thread") return "/proc/thread-self/fd/" + n;
        if (spelling == "pid") return "/proc/" + std::to_string(::getpid()) + "/fd/" + n;
        return "/dev/fd/" + n;
    };
    const struct {
        std::string spelling;
        int flags;
        off_t at;            // where the open file stands
        bool staged;         // through a new file copied in at commit, as a converter's PNG is
        std::string expected;
        off_t after;         // where it stands afterwards
    } cases[] = {
        {"self", O_WRONLY | O_APPEND, 0, false, "abcdefnew", 9},
        {"dev", O_WRONLY | O_APPEND, 0, true, "abcdefnew", 9},
        {"thread", O_WRONLY, 2, false, "abnewf", 5},
        {"pid", O_RDWR, 6, true, "abcdefnew", 9},
    };
    // With O_APPEND the position 0 is ignored and "new" lands after the six bytes, ending at 9.
    // From position 2 it covers "cde", giving "abnewf" and ending at 5. From 6 it extends the file
    // to 9. Staged or direct, the result follows the same rule.
    for (const auto& c : cases) {
        ASSERT_TRUE(writeTextFile(log, "abcdef"));
        const int fd = ::open(log.c_str(), c.flags);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::lseek(fd, c.at, SEEK_SET), c.at);
        const std::string path = handle(c.spelling, fd);
        if (c.staged) {
            auto file = OutputFile::create(path, ".png");
            ASSERT_TRUE(file) << file.error();
            ASSERT_TRUE(file->write("new"));
            ASSERT_TRUE(file->commit()) << path;
        } else {
            ASSERT_TRUE(writeOutputFile(path, "new")) << path;
        }
        // Moving by 0 from the current position only reports where the handle stands.
        EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), c.after) << path;
        ::close(fd);
        EXPECT_EQ(readFile(log).value(), c.expected) << path;
    }
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"log"});
}

TEST(OutputFile, FailuresNameTheOutput) {
    TestFolder dir;
    fs::create_directory(dir.path() / "folder");
    ASSERT_TRUE(writeTextFile(dir / "file", "x"));
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {dir / "missing/m.svg", "No such file or directory"},
        {"", "No such file or directory"},
        {dir / "folder", "Is a directory"},
        {dir / "file/m.svg", "Not a directory"},
        {"/dev/full", "No space left on device"},
    };
    for (const auto& c : cases) {
        auto written = writeOutputFile(c.path, "<svg/>");
        ASSERT_FALSE(written) << c.path;
        // The message repeats the path as it was given, never the new file's name; for the empty
        // path it reads "Cannot write : No such file or directory".
        EXPECT_EQ(written.error(), "Cannot write " + c.path + ": " + c.reason);
    }
    // A missing folder is already reported by create(), before anyone spends work on filling the
    // file.
    auto png = OutputFile::create(dir / "missing/m.png", ".png");
    ASSERT_FALSE(png);
    EXPECT_EQ(png.error(), "Cannot write " + (dir / "missing/m.png") + ": No such file or directory");
    // None of the failures may leave a new file behind.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"file", "folder"}));
}
