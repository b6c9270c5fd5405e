#pragma once
// What an interrupted run must undo. A run stopped by any signal whose default action ends a program
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, a real-time signal, ...) kills the program it is
// waiting for (with everything that program started), deletes every temporary file and folder it has
// made, and then ends as that signal ends a program, so the shell or the caller sees the usual status.
// SIGKILL cannot be caught; SIGSTOP and the other stop signals only pause.
//
// The record is process-wide and fixed in size, because the handler may only do what is safe inside a
// signal handler: it reads what was stored before the signal came, kills, waits and unlinks, and never
// allocates. It expects the run's own single thread to register and unregister.
#include <cstddef>
#include <optional>
#include <span>
#include <signal.h>
#include <string_view>
#include <sys/types.h>

namespace quorvel::platform {

// Temporary files and folders alive at the same time; a run needs a handful (the SVG for a converter,
// its Inkscape copy, an output written beside its destination, a converter's private folder).
inline constexpr std::size_t maxCleanupFiles = 16;
// Longest path recorded, with its terminating NUL: the longest path the system accepts.
inline constexpr std::size_t maxCleanupPathBytes = 4096;

// The signals whose default action ends a program, as signal(7) lists them, but SIGKILL.
std::span<const int> terminatingSignals();

// Installs the handler for every terminating signal whose action is still the default. A signal the
// program was started with ignored (for example SIGHUP under nohup) stays ignored, and one that already
// has a handler (the program's own, or a sanitizer's) keeps it.
void installSignalCleanup();

// Records a file to delete when the run is interrupted. The slot to give back, or nothing when the
// record is full or the path is too long to record.
std::optional<std::size_t> registerCleanupFile(std::string_view path);
void unregisterCleanupFile(std::size_t slot);
// The same for a folder, deleted with everything in it (see removeTreeSignalSafe).
std::optional<std::size_t> registerCleanupFolder(std::string_view path);

// Deletes a folder and what it holds, down to maxRemovedDepth levels, without following links; safe
// inside a signal handler (system calls only, nothing allocated). False when something stays.
bool removeTreeSignalSafe(const char* path);
inline constexpr int maxRemovedDepth = 8;

// The program being waited for: on an interrupt its process group (when it has one of its own) or the
// program alone is killed, and waited for, before the files are deleted.
void recordRunningChild(pid_t pid, bool ownProcessGroup);
void clearRunningChild();

// Holds the asynchronous terminating signals back for its lifetime, so that starting or reaping a child and
// recording it happen together; a signal that comes meanwhile is handled when the block ends.
class CleanupSignalsBlocked {
public:
    CleanupSignalsBlocked();
    ~CleanupSignalsBlocked();
    CleanupSignalsBlocked(const CleanupSignalsBlocked&) = delete;
    CleanupSignalsBlocked& operator=(const CleanupSignalsBlocked&) = delete;

    // The mask from before the block: what a child started meanwhile should run with.
    const sigset_t& previousMask() const { return previous_; }

private:
    sigset_t previous_{};
};

} // namespace quorvel::platform
