#pragma once
// Delivering an output file so that a failed run leaves the old one exactly as it was: the bytes go to a
// new file beside the target, which is renamed over it only once it is complete.
//
// What an ordinary write would do is kept: a symbolic link (or a chain of them) goes on naming the file it
// points to, and that file is the one replaced, by a new file written in its own folder; a replaced file
// keeps its permission bits (a new one gets 0666 less the umask); an output that is not a regular file
// (a FIFO, a terminal, a device) is written directly. A link the kernel keeps to one of this process's
// own open files (/dev/stdout, /dev/fd/N, /proc/self/fd/N, and links to those) is written through that
// open file itself, at its position and in its mode (a ">>" redirection keeps appending), never reopened.
#include "quorvel/platform/TempFile.hpp"

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace quorvel::platform {

// Links followed from an output path before it counts as a loop (the kernel's own bound).
inline constexpr int maxOutputLinks = 40;

// Writes bytes to the output at `path` as described above; messages read "Cannot write <path>: <reason>".
std::expected<void, std::string> writeOutputFile(const std::string& path, std::string_view bytes);

// A new, empty file standing in for the output at `target` until it is complete, for our own bytes or
// for another program to fill. Dropped without commit, it is deleted and the target is untouched.
class OutputFile {
public:
    // The new file is named prefix + a unique part + `suffix` (a converter may pick its format from the
    // name) and lies in the folder of the file to replace; for an output that is not a regular file it lies
    // in the temporary folder and commit copies it into the output (through our own open file where the
    // output names one).
    static std::expected<OutputFile, std::string> create(const std::string& target, std::string_view suffix);

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // Where the bytes go until commit.
    const std::string& path() const { return staged_.path(); }

    // Appends bytes to the new file.
    std::expected<void, std::string> write(std::string_view bytes);
    // Empties the new file again, so that what one program left is not taken for the work of the next.
    std::expected<void, std::string> clear();
    // True when the new file holds something: another program has written it.
    bool filled() const;
    // Puts the complete new file in place of the output.
    std::expected<void, std::string> commit();

private:
    struct Owner {
        uid_t user = 0;
        gid_t group = 0;
    };

    OutputFile(std::string target, std::string replaced, int descriptor, mode_t mode, std::optional<Owner> owner,
               TempFile staged)
        : target_(std::move(target)), replaced_(std::move(replaced)), descriptor_(descriptor), mode_(mode),
          owner_(owner), staged_(std::move(staged)) {}
    void closeQuietly() noexcept;

    std::string target_;          // the output as named, for messages and direct copies
    std::string replaced_;        // the file renamed over; empty when the output is copied into instead
    int descriptor_ = -1;         // our own open file the copy goes through; -1: the output is opened
    mode_t mode_ = 0;             // the permission bits the output ends with
    std::optional<Owner> owner_;  // the owner of the file replaced; none for a new file
    TempFile staged_;
    int fd_ = -1;
};

} // namespace quorvel::platform
