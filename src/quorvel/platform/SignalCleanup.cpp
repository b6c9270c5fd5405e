#include "quorvel/platform/SignalCleanup.hpp"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quorvel::platform {

namespace {

// Everything the handler reads is a lock-free atomic or a path written before its slot is marked ready.
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free);

enum SlotState : int { Free, Writing, Ready };

struct Slot {
    std::atomic<int> state{Free};
    std::atomic<bool> folder{false};
    char path[maxCleanupPathBytes]{};
};

// The one process-wide record of the program: a signal handler can reach nothing else.
Slot slots[maxCleanupFiles];
std::atomic<pid_t> runningChild{0};
std::atomic<bool> runningChildHasGroup{false};

// Raised by the program's own faults: holding one of these back while it is raised ends the program
// at once, so they are never blocked, only handled.
bool isFaultSignal(int signal) {
    return signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE || signal == SIGTRAP ||
           signal == SIGSYS;
}

// The terminating signals that can be held back: during a handler, and while a child is started.
sigset_t cleanupSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : terminatingSignals())
        if (!isFaultSignal(signal)) sigaddset(&set, signal);
    return set;
}

// The buffer one reading of a folder fills; small, as it lives on the handler's stack.
constexpr std::size_t folderReadBytes = 2048;
// Passes over one folder: entries deleted while the folder is read may hide others until it is read again.
constexpr int folderPasses = 4;

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Deletes what the open folder holds; true when it is empty afterwards.
bool removeEntries(int folder, int depth) {
    for (int pass = 0; pass < folderPasses; ++pass) {
        if (::lseek(folder, 0, SEEK_SET) != 0) return false;
        bool sawEntry = false;
        bool removedAll = true;
        alignas(struct dirent64) char buffer[folderReadBytes];
        for (;;) {
            const long got = ::syscall(SYS_getdents64, folder, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                if (got < 0) return false;
                break;
            }
            for (long at = 0; at < got;) {
                const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
                at += entry->d_reclen;
                if (isDotOrDotDot(entry->d_name)) continue;
                sawEntry = true;
                if (::unlinkat(folder, entry->d_name, 0) == 0) continue;
                // A folder: emptied first, never followed when it is a link.
                const int inner = depth < maxRemovedDepth && (errno == EISDIR || errno == EPERM)
                                      ? ::openat(folder, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                                      : -1;
                const bool emptied = inner >= 0 && removeEntries(inner, depth + 1);
                if (inner >= 0) ::close(inner);
                if (!emptied || ::unlinkat(folder, entry->d_name, AT_REMOVEDIR) != 0) removedAll = false;
            }
        }
        if (!sawEntry) return true;
        if (!removedAll) return false;
    }
    return false;
}

// Only async-signal-safe calls from here on.
extern "C" void onInterrupt(int signal) {
    const pid_t child = runningChild.load();
    if (child > 0) {
        ::kill(runningChildHasGroup.load() ? -child : child, SIGKILL);
        // Once it is gone it cannot write again into a file about to be deleted.
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    for (Slot& slot : slots) {
        if (slot.state.load() != Ready) continue;
        if (slot.folder.load()) removeTreeSignalSafe(slot.path);
        else ::unlink(slot.path);
    }
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signal, &standard, nullptr);
    // The signal is held back while its handler runs: it ends the program as soon as the handler returns.
    ::raise(signal);
}

} // namespace

std::span<const int> terminatingSignals() {
    static const std::vector<int> list = [] {
        std::vector<int> signals{SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                 SIGFPE,  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                 SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS};
#ifdef SIGSTKFLT
        signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
        signals.push_back(SIGPWR);
#endif
        // Every real-time signal the C library leaves to programs ends one by default.
        for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
        return signals;
    }();
    return list;
}

void installSignalCleanup() {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    // One interrupt at a time: a second signal waits for the first one's cleanup.
    action.sa_mask = cleanupSignalSet();
    for (int signal : terminatingSignals()) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

bool removeTreeSignalSafe(const char* path) {
    const int folder = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return errno == ENOENT;
    const bool emptied = removeEntries(folder, 0);
    ::close(folder);
    return emptied && ::rmdir(path) == 0;
}

namespace {

std::optional<std::size_t> registerCleanupPath(std::string_view path, bool folder) {
    if (path.empty() || path.size() >= maxCleanupPathBytes || path.find('\0') != std::string_view::npos)
        return std::nullopt;
    for (std::size_t i = 0; i < maxCleanupFiles; ++i) {
        int expected = Free;
        if (!slots[i].state.compare_exchange_strong(expected, Writing)) continue;
        std::memcpy(slots[i].path, path.data(), path.size());
        slots[i].path[path.size()] = '\0';
        slots[i].folder.store(folder);
        slots[i].state.store(Ready);
        return i;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::size_t> registerCleanupFile(std::string_view path) { return registerCleanupPath(path, false); }

std::optional<std::size_t> registerCleanupFolder(std::string_view path) { return registerCleanupPath(path, true); }

void unregisterCleanupFile(std::size_t slot) {
    if (slot < maxCleanupFiles) slots[slot].state.store(Free);
}

void recordRunningChild(pid_t pid, bool ownProcessGroup) {
    runningChildHasGroup.store(ownProcessGroup);
    runningChild.store(pid);
}

void clearRunningChild() { runningChild.store(0); }

CleanupSignalsBlocked::CleanupSignalsBlocked() {
    const sigset_t set = cleanupSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

CleanupSignalsBlocked::~CleanupSignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

} // namespace quorvel::platform
