#include "quorvel/platform/Process.hpp"

#include "quorvel/platform/SignalCleanup.hpp"
#include "quorvel/platform/System.hpp"
#include "quorvel/support/Text.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quorvel::platform {

namespace {

// How often a child with a time limit is checked for its end where the system cannot tell us.
constexpr std::chrono::milliseconds exitCheckInterval{20};

// Owns one file descriptor.
struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }
    void reset() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// A pipe whose ends are close-on-exec and never 0, 1 or 2, so handing them to the child as its
// standard streams cannot clash with the streams themselves.
bool makePipe(Fd& readEnd, Fd& writeEnd) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    for (int& f : fds) {
        if (f <= 2) {
            int moved = ::fcntl(f, F_DUPFD_CLOEXEC, 3);
            ::close(f);
            f = moved;
        }
    }
    readEnd.fd = fds[0];
    writeEnd.fd = fds[1];
    return fds[0] >= 0 && fds[1] >= 0;
}

void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // our own standard error is gone: nothing more to do
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

class SpawnAttributes {
public:
    SpawnAttributes() { ok_ = posix_spawnattr_init(&attributes_) == 0; }
    ~SpawnAttributes() {
        if (ok_) posix_spawnattr_destroy(&attributes_);
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    bool ok() const { return ok_; }
    posix_spawnattr_t* get() { return &attributes_; }
    void signalMask(const sigset_t& mask) {
        flags_ |= POSIX_SPAWN_SETSIGMASK;
        ok_ = ok_ && posix_spawnattr_setsigmask(&attributes_, &mask) == 0 && setFlags();
    }
    // A new process group whose id is the child's pid.
    void ownProcessGroup() {
        flags_ |= POSIX_SPAWN_SETPGROUP;
        ok_ = ok_ && posix_spawnattr_setpgroup(&attributes_, 0) == 0 && setFlags();
    }

private:
    bool setFlags() { return posix_spawnattr_setflags(&attributes_, static_cast<short>(flags_)) == 0; }

    posix_spawnattr_t attributes_{};
    int flags_ = 0;
    bool ok_ = false;
};

// A descriptor that becomes readable when the child ends, or -1 where the system has none.
int openExitFd(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// Whether the child has ended, leaving it unreaped so its pid stays ours; with block, waits for that.
// A child that cannot be waited for counts as ended.
bool hasEnded(pid_t pid, bool block) {
    for (;;) {
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT | (block ? 0 : WNOHANG)) == 0)
            return info.si_pid == pid;
        if (errno != EINTR) return true;
    }
}

class FileActions {
public:
    FileActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
    ~FileActions() {
        if (ok_) posix_spawn_file_actions_destroy(&actions_);
    }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    bool ok() const { return ok_; }
    posix_spawn_file_actions_t* get() { return &actions_; }
    void devNull(int target, int flags) {
        ok_ = ok_ && posix_spawn_file_actions_addopen(&actions_, target, "/dev/null", flags, 0) == 0;
    }
    void dup(int from, int target) { ok_ = ok_ && posix_spawn_file_actions_adddup2(&actions_, from, target) == 0; }

private:
    posix_spawn_file_actions_t actions_{};
    bool ok_ = false;
};

// The folders a bare program name is looked for in: the absolute entries of PATH, in order (the
// system's own default path when PATH is not set). An empty or relative entry would mean the
// working folder, or a folder under it, where anybody who can write there could put a "curl" or an
// "rsvg-convert" of their own: such entries are passed over.
std::vector<std::string> searchFolders() {
    std::string path;
    if (auto value = environmentVariable("PATH")) {
        path = *value;
    } else {
        // The size confstr gives counts the terminating NUL.
        const std::size_t size = ::confstr(_CS_PATH, nullptr, 0);
        path.resize(size);
        if (size > 0 && ::confstr(_CS_PATH, path.data(), size) == size) path.pop_back();
        else path.clear();
    }
    std::vector<std::string> folders;
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        if (end > start && path[start] == '/') folders.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

// The file to start for command[0]: a name holding "/" as it is, a bare name as the first
// executable regular file of that name in searchFolders(). Otherwise the error number that says why
// there is none (ENOENT, or EACCES when a file of that name was found but cannot be run).
std::expected<std::string, int> programFile(const std::string& program) {
    if (program.find('/') != std::string::npos) return program;
    int why = ENOENT;
    for (const std::string& folder : searchFolders()) {
        std::string candidate = folder.ends_with('/') ? folder + program : folder + "/" + program;
        struct stat info {};
        if (::stat(candidate.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        why = EACCES;
    }
    return std::unexpected(why);
}

} // namespace

std::expected<ProcessResult, std::string> runProcess(const std::vector<std::string>& command, OutputMode output,
                                                     ErrorMode error, const ProcessOptions& options) {
    if (command.empty() || command[0].empty()) return std::unexpected(std::string("No program to run"));
    const std::string& program = command[0];
    const auto file = programFile(program);
    if (!file) return std::unexpected("Cannot start " + program + ": " + std::strerror(file.error()));

    Fd outRead, outWrite, errRead, errWrite;
    bool captureOut = output == OutputMode::Capture;
    bool passErr = error == ErrorMode::PassThrough;
    if ((captureOut && !makePipe(outRead, outWrite)) || (passErr && !makePipe(errRead, errWrite)))
        return std::unexpected("Cannot start " + program + ": " + std::strerror(errno));

    FileActions actions;
    // An empty standard input that is already at its end.
    actions.devNull(0, O_RDONLY);
    // A discarded stream goes straight to /dev/null: nothing to drain, and a lingering grandchild
    // holding it open cannot keep us waiting.
    if (captureOut) actions.dup(outWrite.fd, 1); else actions.devNull(1, O_WRONLY);
    if (passErr) actions.dup(errWrite.fd, 2); else actions.devNull(2, O_WRONLY);
    if (!actions.ok()) return std::unexpected("Cannot start " + program + ": out of resources");

    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    int spawned = 0;
    {
        // An interrupt between starting the child and recording it would leave the child running.
        CleanupSignalsBlocked blocked;
        SpawnAttributes attributes;
        attributes.signalMask(blocked.previousMask());
        if (options.ownProcessGroup) attributes.ownProcessGroup();
        if (!attributes.ok()) return std::unexpected("Cannot start " + program + ": out of resources");
        spawned = posix_spawn(&pid, file->c_str(), actions.get(), attributes.get(), argv.data(), environ);
        if (spawned == 0) recordRunningChild(pid, options.ownProcessGroup);
    }
    outWrite.reset();
    errWrite.reset();
    if (spawned != 0) return std::unexpected("Cannot start " + program + ": " + std::strerror(spawned));

    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> deadline;
    if (options.timeLimit) deadline = Clock::now() + *options.timeLimit;
    // With a time limit the end of the child is watched beside its streams.
    Fd exitFd(deadline ? openExitFd(pid) : -1);

    // Drain both streams while the child runs, so neither can fill up and block it.
    ProcessResult result;
    bool ended = false;
    char buffer[65536];
    while (true) {
        const bool streamsOpen = outRead.fd >= 0 || errRead.fd >= 0;
        if (!streamsOpen && (ended || !deadline)) break;
        int timeout = -1;
        if (deadline) {
            const auto left = *deadline - Clock::now();
            if (left <= Clock::duration::zero()) {
                result.timedOut = true;
                break;
            }
            timeout = static_cast<int>(std::min<std::int64_t>(
                std::chrono::ceil<std::chrono::milliseconds>(left).count(), std::numeric_limits<int>::max()));
            if (!ended && exitFd.fd < 0)
                timeout = std::min(timeout, static_cast<int>(exitCheckInterval.count()));
        }
        pollfd fds[3];
        nfds_t count = 0;
        if (outRead.fd >= 0) fds[count++] = {outRead.fd, POLLIN, 0};
        if (errRead.fd >= 0) fds[count++] = {errRead.fd, POLLIN, 0};
        if (!ended && exitFd.fd >= 0) fds[count++] = {exitFd.fd, POLLIN, 0};
        if (::poll(fds, count, timeout) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (nfds_t i = 0; i < count; ++i) {
            if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) continue;
            if (fds[i].fd == exitFd.fd) {
                ended = true;
                continue;
            }
            Fd& source = fds[i].fd == outRead.fd ? outRead : errRead;
            ssize_t n = ::read(source.fd, buffer, sizeof buffer);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) {
                source.reset();
                continue;
            }
            if (&source == &outRead) {
                std::size_t room = options.outputLimit - result.output.size();
                result.output.append(buffer, std::min(room, static_cast<std::size_t>(n)));
                if (static_cast<std::size_t>(n) > room) {
                    result.outputCut = true;
                    outRead.reset();
                }
            } else {
                writeAll(2, buffer, static_cast<std::size_t>(n));
            }
        }
        if (deadline && !ended && exitFd.fd < 0) ended = hasEnded(pid, false);
    }
    if (result.timedOut) ::kill(options.ownProcessGroup ? -pid : pid, SIGKILL);
    outRead.reset();
    errRead.reset();
    if (!ended) hasEnded(pid, true);

    // The child has ended: reaping it and forgetting it go together, so an interrupt never kills a
    // process that is no longer ours.
    int status = 0;
    pid_t reaped = 0;
    {
        CleanupSignalsBlocked blocked;
        while ((reaped = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        clearRunningChild();
    }
    if (reaped < 0) return std::unexpected("Cannot wait for " + program + ": " + std::strerror(errno));
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) result.exitStatus = 128 + WTERMSIG(status);
    else result.exitStatus = 1;
    return result;
}

std::string outputAsText(std::string_view bytes) {
    std::string decoded = support::decodeUtf8Lossy(bytes);
    std::string text;
    text.reserve(decoded.size() + 16);
    const std::string separator = lineSeparator();
    for (std::string_view line : support::splitLines(decoded)) {
        text += line;
        text += separator;
    }
    return text;
}

} // namespace quorvel::platform
