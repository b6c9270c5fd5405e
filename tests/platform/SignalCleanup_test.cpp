/*
 * Checks that temporary files and private folders disappear, both when a signal ends the process
 * and when their owners go out of scope, and that the record of paths to clean up refuses what it
 * cannot hold. The signal cases run in a child process, and the parent then looks at what is left
 * in the folder. The record is shared by the whole process and has a fixed size, so a test must
 * give back the places it takes.
 */
#include "quorvel/platform/SignalCleanup.hpp"
#include "quorvel/platform/Files.hpp"
#include "quorvel/platform/PrivateFolder.hpp"
#include "quorvel/platform/TempFile.hpp"
#include "platform/TestFolder.hpp"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace quorvel::platform;
using quorvel::testing::TestFolder;

TEST(SignalCleanup, AnInterruptDeletesEveryLiveTemporaryFileAndFolderAndEndsByTheSignal) {
    TestFolder dir;
    const std::string folder = dir.path().string();
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGRTMIN, SIGRTMAX}) {
        // Neither a fatal signal nor std::exit runs the destructors of these locals, so only the
        // signal handler can have cleaned up. Exit 3 means the setup failed and 4 that the signal
        // did not end the process; both fail the check. The signals are first set to default
        // because one ignored by whoever started the tests would stay ignored.
        EXPECT_EXIT(
            {
                const rlimit noCore = {};
                ::setrlimit(RLIMIT_CORE, &noCore);
                for (int other : terminatingSignals()) std::signal(other, SIG_DFL);
                installSignalCleanup();
                auto kept = TempFile::createIn(folder, "kept-", ".svg");
                auto renamed = TempFile::createIn(folder, "renamed-", ".png");
                if (!kept || !renamed || !kept->write("<svg/>") || !renamed->renameTo(folder + "/out.png"))
                    std::exit(3);
                // A converter's folder, with what it left there: files, a folder, a link out.
                auto work = PrivateFolder::createIn(folder, "work-");
                if (!work) std::exit(3);
                std::filesystem::create_directories(work->path() + "/a/b");
                std::ofstream(work->path() + "/a/b/stray") << "x";
                std::ofstream(work->path() + "/.goutputstream-X1") << "x";
                std::filesystem::create_directory_symlink(folder, work->path() + "/out");
                std::raise(signal);
                std::exit(4);
            },
            ::testing::KilledBySignal(signal), "");
        // The file renamed into place is no longer temporary: it stays.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename());
        // The link in the private folder points back to this folder, so out.png would be lost if
        // the cleanup followed links.
        EXPECT_EQ(names, std::vector<std::string>{"out.png"}) << strsignal(signal);
        // Left here, it could hide a missing file in the next signal's round.
        std::filesystem::remove(dir / "out.png");
    }
}

TEST(SignalCleanup, TheRecordHasRoomForAFixedNumberOfFiles) {
    TestFolder dir;
    std::vector<TempFile> files;
    for (std::size_t i = 0; i < maxCleanupFiles; ++i) {
        auto file = TempFile::createIn(dir.path().string(), "t-", ".tmp");
        ASSERT_TRUE(file) << file.error();
        // Held in the vector to stay alive: a TempFile that is dropped gives its place back, and
        // the record would never fill.
        files.push_back(std::move(*file));
    }
    auto oneTooMany = TempFile::createIn(dir.path().string(), "t-", ".tmp");
    ASSERT_FALSE(oneTooMany);
    EXPECT_EQ(oneTooMany.error(), "Cannot create a temporary file in " + dir.path().string() +
                                      ": too many temporary files at once");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}),
              static_cast<std::ptrdiff_t>(maxCleanupFiles));
    // A file deleted or renamed gives its place back.
    files.pop_back();
    ASSERT_TRUE(files.back().renameTo(dir / "kept"));
    files.pop_back();
    // Two places are free by now, one from the deletion and one from the rename. This file is
    // dropped at the end of the statement, so a and b still find both.
    EXPECT_TRUE(TempFile::createIn(dir.path().string(), "t-", ".tmp"));
    auto a = TempFile::createIn(dir.path().string(), "t-", ".tmp");
    auto b = TempFile::createIn(dir.path().string(), "t-", ".tmp");
    EXPECT_TRUE(a && b);
}

TEST(SignalCleanup, PathsTheRecordCannotHoldAreRefused) {
    EXPECT_EQ(registerCleanupFile(""), std::nullopt);
    EXPECT_EQ(registerCleanupFile(std::string(maxCleanupPathBytes, 'a')), std::nullopt);
    // The length 3 keeps the zero byte in the string. As a C path it would end there and name the
    // file "a" instead.
    EXPECT_EQ(registerCleanupFile(std::string("a\0b", 3)), std::nullopt);
    auto slot = registerCleanupFile(std::string(maxCleanupPathBytes - 1, 'a'));
    ASSERT_TRUE(slot);
    // A place left taken would make the record fill one file early for a later test in this
    // process.
    unregisterCleanupFile(*slot);
}

TEST(SignalCleanup, EveryTerminatingSignalButKillIsHandledAndOnlyThose) {
    const auto signals = terminatingSignals();
    for (int signal : {SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGSEGV, SIGABRT, SIGXCPU, SIGRTMIN, SIGRTMAX})
        EXPECT_NE(std::find(signals.begin(), signals.end(), signal), signals.end()) << strsignal(signal);
    // KILL and STOP cannot be caught; by default the others stop or continue a process or are
    // ignored, so they end nothing.
    for (int signal : {SIGKILL, SIGSTOP, SIGTSTP, SIGCONT, SIGCHLD, SIGWINCH, SIGURG})
        EXPECT_EQ(std::find(signals.begin(), signals.end(), signal), signals.end()) << strsignal(signal);
}

TEST(SignalCleanup, APrivateFolderGoesWithEverythingInItButNotWhatItLinksTo) {
    TestFolder dir;
    ASSERT_TRUE(quorvel::platform::exists(dir.path().string()));
    std::ofstream(dir / "outside") << "keep";
    std::string path;
    {
        auto work = PrivateFolder::createIn(dir.path().string(), ".quorvel-");
        ASSERT_TRUE(work) << work.error();
        // Copied out because the folder's owner is gone when the path is checked below.
        path = work->path();
        std::filesystem::create_directories(path + "/a/b/c");
        std::ofstream(path + "/a/b/c/deep") << "x";
        std::filesystem::create_symlink(dir / "outside", path + "/link");
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::exists(dir / "outside"));
}
