#include "quorvel/platform/SignalCleanup.hpp"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvel::platform {

namespace {

// Everything the handler reads is a lock-free atomic or a path written before its slot is marked ready.
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free);

enum SlotState : int { Free, Writing, Ready };

struct Slot {
    std::atomic<int> state{Free};
    char path[maxCleanupPathBytes]{};
};

// The one process-wide record of the program: a signal handler can reach nothing else.
Slot slots[maxCleanupFiles];
std::atomic<pid_t> runningChild{0};
std::atomic<bool> runningChildHasGroup{false};

constexpr int cleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t cleanupSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : cleanupSignals) sigaddset(&set, signal);
    return set;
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
    for (Slot& slot : slots)
        if (slot.state.load() == Ready) ::unlink(slot.path);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signal, &standard, nullptr);
    // The signal is held back while its handler runs: it ends the program as soon as the handler returns.
    ::raise(signal);
}

} // namespace

void installSignalCleanup() {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    // One interrupt at a time: a second signal waits for the first one's cleanup.
    action.sa_mask = cleanupSignalSet();
    for (int signal : cleanupSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

std::optional<std::size_t> registerCleanupFile(std::string_view path) {
    if (path.empty() || path.size() >= maxCleanupPathBytes || path.find('\0') != std::string_view::npos)
        return std::nullopt;
    for (std::size_t i = 0; i < maxCleanupFiles; ++i) {
        int expected = Free;
        if (!slots[i].state.compare_exchange_strong(expected, Writing)) continue;
        std::memcpy(slots[i].path, path.data(), path.size());
        slots[i].path[path.size()] = '\0';
        slots[i].state.store(Ready);
        return i;
    }
    return std::nullopt;
}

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
