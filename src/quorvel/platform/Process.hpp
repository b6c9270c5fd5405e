#pragma once
// Outside programs: started with an argument vector (never a shell), standard input empty and closed,
// their output streams drained while we wait for them. While one runs, an interrupt of the run kills
// it first (see SignalCleanup).
#include <chrono>
#include <cstddef>
#include <expected>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::platform {

enum class OutputMode { Capture, Discard };
enum class ErrorMode { PassThrough, Discard };

struct ProcessOptions {
    // Past it the program is killed (with its process group, when it has one) and timedOut is set.
    std::optional<std::chrono::milliseconds> timeLimit{};
    // The program and everything it starts form a group of their own, killed together; a Ctrl-C at the
    // console then reaches only us, and we kill the group.
    bool ownProcessGroup = false;
    // Captured output beyond this many bytes is not kept: the pipe is closed at the limit (the program
    // then sees a broken pipe) and outputCut is set.
    std::size_t outputLimit = std::numeric_limits<std::size_t>::max();

    bool operator==(const ProcessOptions&) const = default;
};

struct ProcessResult {
    int exitStatus = 0;       // the exit code, or 128 + signal number when killed by a signal
    std::string output;       // standard output as bytes, when captured
    bool timedOut = false;    // killed for running past the time limit
    bool outputCut = false;   // the program wrote more than the output limit: output holds only the limit

    bool operator==(const ProcessResult&) const = default;
};

// command[0] is a bare program name or a path; the rest are its arguments. A bare name is looked up
// only in the absolute folders of PATH: an empty or relative entry never runs a program from the
// working folder.
// Fails (with a message) only when the program cannot be started.
std::expected<ProcessResult, std::string> runProcess(const std::vector<std::string>& command,
                                                     OutputMode output, ErrorMode error,
                                                     const ProcessOptions& options = {});

// Program output as text: UTF-8 with malformed sequences replaced by U+FFFD, every line
// (ended by LF, CR LF or a lone CR) followed by the platform line separator.
std::string outputAsText(std::string_view bytes);

} // namespace quorvel::platform
