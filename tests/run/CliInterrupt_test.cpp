// A run interrupted while a converter draws its PNG: Ctrl-C (which reaches only quorvel, as the
// converter runs in a process group of its own), a kill, or a closed terminal.
#include "RunQuorvel.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace quorvel::testing;

namespace {

// Ctrl-C, a kill, a closed terminal, Ctrl-\\, the signals left to programs, a timer, a real-time signal.
std::vector<int> stoppingSignals() { return {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGRTMIN + 1}; }

// Gone, or ended and waiting only to be reaped by whoever inherited it.
bool processGone(pid_t pid) {
    const std::string stat = readFileBytes("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    return close == std::string::npos || stat.compare(close, 3, ") Z") == 0;
}

// Waits for something that follows shortly from what the test did, within a bound far above that.
template <typename Condition>
bool eventually(Condition condition) {
    for (int i = 0; i < 3000 && !condition(); ++i) ::usleep(10000);
    return condition();
}

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// quorvel converting keep.txt to out.png, with TMPDIR and PATH of its own: the only converter on the path
// is a stub that starts a child, records both pids and waits for ever.
class InterruptedRun {
public:
    TempFolder work;
    std::filesystem::path tmp = work.path() / "tmp";
    std::filesystem::path bin = work.path() / "bin";
    std::filesystem::path pids = work.path() / "converter.pids";
    pid_t quorvel = -1;
    pid_t converter = -1;
    pid_t converterChild = -1;

    explicit InterruptedRun(bool ignoreHangUp = false) {
        std::filesystem::create_directories(tmp);
        std::filesystem::create_directories(bin);
        std::filesystem::create_directories(work.path() / "home");
        const auto stub = bin / "rsvg-convert";
        writeFileBytes(stub, "#!/bin/sh\nPATH=/usr/bin:/bin\nsleep 1000 &\necho $$ $! > '" + pids.string() +
                                 ".part'\nmv '" + pids.string() + ".part' '" + pids.string() + "'\nwait\n");
        ::chmod(stub.c_str(), 0755);
        start(ignoreHangUp);
    }
    ~InterruptedRun() {
        // Whatever a failed test left running.
        for (pid_t pid : {converterChild, converter})
            if (pid > 0) ::kill(pid, SIGKILL);
        if (quorvel > 0) {
            ::kill(quorvel, SIGKILL);
            ::waitpid(quorvel, nullptr, 0);
        }
    }

    // True once the converter runs; its pids are then known.
    bool converterRunning() {
        if (!eventually([&] { return std::filesystem::exists(pids); })) return false;
        std::istringstream in(readFileBytes(pids));
        in >> converter >> converterChild;
        return converter > 0 && converterChild > 0;
    }

    int waitStatus() {
        int status = 0;
        if (::waitpid(quorvel, &status, 0) != quorvel) return -1;
        quorvel = -1;
        return status;
    }

private:
    void start(bool ignoreHangUp) {
        std::vector<std::string> argv = {QUORVEL_BINARY, dataFile("keep.txt"), "out.png"};
        std::vector<std::string> env = {"HOME=" + (work.path() / "home").string(), "LC_ALL=C",
                                        "TMPDIR=" + tmp.string(), "PATH=" + bin.string()};
        std::vector<char*> argvp, envp;
        for (auto& a : argv) argvp.push_back(a.data());
        argvp.push_back(nullptr);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        quorvel = ::fork();
        if (quorvel == 0) {
            // The signals as a console gives them, whatever the test runner was started with, and no
            // core file from the signals that leave one.
            for (int signal : stoppingSignals()) std::signal(signal, SIG_DFL);
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            if (ignoreHangUp) std::signal(SIGHUP, SIG_IGN);
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            int quiet = ::open("/dev/null", O_RDWR);
            if (quiet < 0 || ::chdir(work.path().c_str()) != 0) ::_exit(127);
            ::dup2(quiet, 0);
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            ::execve(argvp[0], argvp.data(), envp.data());
            ::_exit(127);
        }
    }
};

} // namespace

TEST(CliInterrupt, EveryTemporaryFileAndTheConverterGoAndTheRunEndsByTheSignal) {
    for (int signal : stoppingSignals()) {
        SCOPED_TRACE(strsignal(signal));
        InterruptedRun run;
        ASSERT_TRUE(run.converterRunning());
        const auto during = namesIn(run.tmp);
        ASSERT_EQ(during.size(), 1u);
        EXPECT_TRUE(during[0].starts_with("quorvel-") && during[0].ends_with(".svg")) << during[0];

        // To quorvel alone, as a Ctrl-C at the console reaches it.
        ASSERT_EQ(::kill(run.quorvel, signal), 0);
        const int status = run.waitStatus();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "wait status " << status;
        EXPECT_EQ(namesIn(run.tmp), std::vector<std::string>{});
        EXPECT_TRUE(eventually([&] { return processGone(run.converter); })) << "the converter outlived the run";
        EXPECT_TRUE(eventually([&] { return processGone(run.converterChild); }))
            << "the converter's child outlived the run";
        // Nothing beside the destination either: only what the test made.
        EXPECT_EQ(namesIn(run.work.path()), (std::vector<std::string>{"bin", "converter.pids", "home", "tmp"}));
    }
}

TEST(CliInterrupt, AHangUpIgnoredAtStartStaysIgnored) {
    // As under nohup: the run goes on until something else stops it.
    InterruptedRun run(/*ignoreHangUp=*/true);
    ASSERT_TRUE(run.converterRunning());
    ASSERT_EQ(::kill(run.quorvel, SIGHUP), 0);
    ASSERT_EQ(::kill(run.quorvel, SIGTERM), 0);
    const int status = run.waitStatus();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "wait status " << status;
    EXPECT_EQ(namesIn(run.tmp), std::vector<std::string>{});
}
