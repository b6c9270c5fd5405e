/*
 * Turns POSIX descriptor calls and std::filesystem queries into results that carry either a value
 * or a ready message. Reading and plain writing loop over raw descriptors, while atomic
 * replacement hands the bytes to a TempFile and lets its rename publish them. The two same-file
 * checks share one device and inode comparison and differ in what they conclude when the output
 * cannot be examined. Nothing is kept between calls, so each function stands alone.
 */
#include "quorvel/platform/Files.hpp"

#include "quorvel/platform/TempFile.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::platform {

namespace fs = std::filesystem;

namespace {

std::string reason(int error) { return std::strerror(error); }

} // namespace

std::expected<std::string, std::string> readFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::unexpected("Cannot read " + path + ": " + reason(errno));
    std::string bytes;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first, because close may overwrite errno before the message is built.
            int error = errno;
            ::close(fd);
            return std::unexpected("Cannot read " + path + ": " + reason(error));
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

std::expected<void, std::string> writeTextFile(const std::string& path, std::string_view text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return std::unexpected("Cannot write " + path + ": " + reason(errno));
    std::size_t done = 0;
    while (done < text.size()) {
        // write may take fewer bytes than offered: of 10 bytes it may accept 6, and the next round
        // offers the 4 from offset 6. Empty text skips the loop, leaving the file truncated to
        // nothing.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            int error = errno;
            ::close(fd);
            return std::unexpected("Cannot write " + path + ": " + reason(error));
        }
        done += static_cast<std::size_t>(n);
    }
    // Delayed write errors (full disk on some file systems) only show at close.
    if (::close(fd) != 0) return std::unexpected("Cannot write " + path + ": " + reason(errno));
    return {};
}

std::expected<void, std::string> replaceFileAtomically(const std::string& path, std::string_view text) {
    fs::path target(path);
    std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    // The temporary file must share the target's folder because a rename cannot cross file
    // systems. "out/a.svg" gives folder "out" and prefix ".a.svg."; a bare "a.svg" gives folder
    // ".".
    auto temp = TempFile::createIn(folder, "." + target.filename().string() + ".", ".tmp");
    if (!temp) return std::unexpected(temp.error());
    // Returning here skips the rename, so the target keeps its old content.
    if (auto written = temp->write(text); !written) return written;
    return temp->renameTo(path);
}

std::expected<void, std::string> createDirectories(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error) return std::unexpected("Cannot create folder " + path + ": " + error.message());
    // Success also requires that the path is seen to be a folder; a failed lookup yields false and
    // ends here too.
    if (!fs::is_directory(path, error)) return std::unexpected("Cannot create folder " + path + ": not a folder");
    return {};
}

namespace {

// Whether the output names the regular file `in`; nothing when the output cannot be looked at.
std::optional<bool> namesFile(const struct stat& in, const std::string& output) {
    struct stat out{};
    if (::stat(output.c_str(), &out) != 0) return std::nullopt;
    return in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

} // namespace

bool sameFile(const std::string& input, const std::string& output) {
    struct stat in{};
    // An input such as /dev/null is not a regular file, so it never counts as overwritten.
    if (::stat(input.c_str(), &in) != 0 || !S_ISREG(in.st_mode)) return false;
    if (const auto named = namesFile(in, output)) return *named;
    std::error_code error, otherError;
    // weakly_canonical also accepts a path whose last parts do not exist yet. Separate error codes
    // keep the second call from clearing a failure of the first.
    const fs::path a = fs::weakly_canonical(input, error);
    const fs::path b = fs::weakly_canonical(output, otherError);
    return !error && !otherError && a == b;
}

bool sameOpenFile(int descriptor, const std::string& output) {
    struct stat in{};
    if (::fstat(descriptor, &in) != 0 || !S_ISREG(in.st_mode)) return false;
    // An output that cannot be looked at cannot be opened either, so it cannot reach this open file.
    return namesFile(in, output).value_or(false);
}

bool exists(const std::string& path) {
    std::error_code error;
    // A lookup that fails also gives false, so false does not prove the path is absent.
    return fs::exists(path, error);
}

std::string temporaryFolder() {
    std::error_code error;
    fs::path folder = fs::temp_directory_path(error);
    if (error || folder.empty()) return "/tmp";
    return folder.string();
}

std::string fileUri(const std::string& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    std::string text = (error ? fs::path(path) : absolute).lexically_normal().string();
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file://";
    // The byte must be unsigned: a negative char would index outside the hex digits. Byte 0xC3
    // splits into 12 and 3 and becomes "%C3"; "/" is kept so the path's structure survives.
    for (unsigned char c : text) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '.' || c == '_' || c == '~' || c == '/';
        if (keep) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

} // namespace quorvel::platform
