#include "quorvel/platform/OutputFile.hpp"

#include "quorvel/platform/Files.hpp"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utility>

namespace quorvel::platform {

namespace fs = std::filesystem;

namespace {

// The name of the new file: hidden, and recognisable should a killed run ever leave one behind.
constexpr std::string_view stagedPrefix = ".quorvel-";
// The file-system type of /proc, whose links (/proc/self/fd/1 behind /dev/stdout) are the kernel's
// handles on open files rather than names of files.
constexpr long procFileSystem = 0x9fa0;
// Permission bits an ordinary open asks for; the umask takes its share.
constexpr mode_t ordinaryMode = 0666;

std::string cannotWrite(const std::string& path, int error) {
    return "Cannot write " + path + ": " + std::strerror(error);
}

std::string folderOf(const std::string& path) {
    std::string folder = fs::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

bool isKernelHandle(const std::string& link) {
    struct statfs info{};
    return ::statfs(folderOf(link).c_str(), &info) == 0 && info.f_type == procFileSystem;
}

// N when the kernel handle `link` is <proc>/<this process>/fd/N, however it is spelled (/proc/self,
// /proc/thread-self, our own number, /dev/fd lead there): a file this process holds open as descriptor N.
// Reopening it would start a new open file at offset 0 (truncating what a ">>" redirection appends
// to); writing through N keeps its position and its append mode. Handles of other processes name
// their open files only, and are reopened as any other path is.
std::optional<int> ownDescriptor(const std::string& link) {
    const std::string name = fs::path(link).filename().string();
    int descriptor = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), descriptor);
    if (name.empty() || error != std::errc() || end != name.data() + name.size() || descriptor < 0) return std::nullopt;
    std::error_code failed;
    const fs::path folder = fs::canonical(folderOf(link), failed);
    if (failed) return std::nullopt;
    // Asked of the same /proc the link lies in, so that a process number seen from another pid
    // namespace still compares: <proc>/<n>/fd and <proc>/<n>/task/<n>/fd.
    const fs::path processes = folder.parent_path().parent_path();
    for (const fs::path& own : {processes / "self/fd", processes.parent_path().parent_path() / "thread-self/fd"}) {
        if (fs::canonical(own, failed) == folder && !failed) return descriptor;
    }
    return std::nullopt;
}

mode_t currentUmask() {
    // The only way to read the umask is to set it; the run is single-threaded while it writes outputs.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

enum class Kind { Absent, Regular, Direct, Descriptor };

struct Destination {
    Kind kind = Kind::Absent;
    std::string file;      // the end of the link chain
    struct stat info{};    // of that file, when it is a regular one
    int descriptor = -1;   // our own open file, for Kind::Descriptor
};

// Where writing to `path` lands, or the errno of why it cannot.
std::expected<Destination, int> destinationOf(const std::string& path) {
    if (path.empty()) return std::unexpected(ENOENT);
    struct stat info{};
    std::string current = path;
    for (int links = 0; links <= maxOutputLinks; ++links) {
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno == ENOENT) return Destination{Kind::Absent, current, {}};
            return std::unexpected(errno);
        }
        if (!S_ISLNK(info.st_mode)) {
            if (S_ISDIR(info.st_mode)) return std::unexpected(EISDIR);
            if (!S_ISREG(info.st_mode)) return Destination{Kind::Direct, path, {}};
            // A file its owner made read-only stays as safe from us as from an ordinary write.
            if (::access(current.c_str(), W_OK) != 0) return std::unexpected(errno);
            return Destination{Kind::Regular, current, info};
        }
        if (isKernelHandle(current)) {
            if (const auto descriptor = ownDescriptor(current))
                return Destination{Kind::Descriptor, path, {}, *descriptor};
            return Destination{Kind::Direct, path, {}};
        }
        std::error_code error;
        const fs::path target = fs::read_symlink(current, error);
        if (error) return std::unexpected(error.value());
        const fs::path folder = fs::path(current).parent_path();
        current = (target.is_absolute() || folder.empty() ? target : folder / target).string();
    }
    return std::unexpected(ELOOP);
}

// Why no new file could be made in `folder`, in the words of an ordinary write to `target`. When an
// existing file is to be replaced, an ordinary write would have worked: the folder is named as the cause.
std::string noNewFile(const std::string& target, const std::string& folder, bool replacing,
                      const std::string& detail) {
    struct stat info{};
    if (::stat(folder.c_str(), &info) != 0) return cannotWrite(target, errno);
    if (!S_ISDIR(info.st_mode)) return cannotWrite(target, ENOTDIR);
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        if (!replacing) return cannotWrite(target, errno);
        return "Cannot write " + target + ": its folder " + folder + " is not writable (" + std::strerror(errno) + ")";
    }
    return "Cannot write " + target + ": " + detail;
}

std::expected<void, std::string> writeAll(int fd, std::string_view bytes, const std::string& target) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // A descriptor we were handed may be non-blocking (a pipe set so by its other end).
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd ready{fd, POLLOUT, 0};
                if (::poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
            }
            return std::unexpected(cannotWrite(target, errno));
        }
        done += static_cast<std::size_t>(n);
    }
    return {};
}

// Bytes into one of our own open files at its position; what the run wrote through the standard
// streams before goes first.
std::expected<void, std::string> writeThrough(int descriptor, std::string_view bytes, const std::string& target) {
    std::fflush(nullptr);
    return writeAll(descriptor, bytes, target);
}

} // namespace

std::expected<void, std::string> writeOutputFile(const std::string& path, std::string_view bytes) {
    auto destination = destinationOf(path);
    if (!destination) return std::unexpected(cannotWrite(path, destination.error()));
    if (destination->kind == Kind::Direct) return writeTextFile(path, bytes);
    if (destination->kind == Kind::Descriptor) return writeThrough(destination->descriptor, bytes, path);
    auto file = OutputFile::create(path, ".tmp");
    if (!file) return std::unexpected(file.error());
    if (auto written = file->write(bytes); !written) return written;
    return file->commit();
}

std::expected<OutputFile, std::string> OutputFile::create(const std::string& target, std::string_view suffix) {
    auto destination = destinationOf(target);
    if (!destination) return std::unexpected(cannotWrite(target, destination.error()));
    const bool direct = destination->kind == Kind::Direct || destination->kind == Kind::Descriptor;
    const std::string folder = direct ? temporaryFolder() : folderOf(destination->file);
    auto staged = TempFile::createIn(folder, stagedPrefix, suffix);
    if (!staged) {
        const bool replacing = destination->kind == Kind::Regular;
        return std::unexpected(noNewFile(target, folder, replacing, staged.error()));
    }
    if (auto closed = staged->close(); !closed) return std::unexpected(closed.error());
    if (direct) return OutputFile(target, "", destination->descriptor, 0, std::nullopt, std::move(*staged));
    if (destination->kind == Kind::Absent)
        return OutputFile(target, destination->file, -1, ordinaryMode & ~currentUmask(), std::nullopt,
                          std::move(*staged));
    const struct stat& old = destination->info;
    return OutputFile(target, destination->file, -1, old.st_mode & 0777, Owner{old.st_uid, old.st_gid},
                      std::move(*staged));
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : target_(std::move(other.target_)), replaced_(std::move(other.replaced_)), descriptor_(other.descriptor_),
      mode_(other.mode_), owner_(other.owner_), staged_(std::move(other.staged_)), fd_(std::exchange(other.fd_, -1)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        closeQuietly();
        target_ = std::move(other.target_);
        replaced_ = std::move(other.replaced_);
        descriptor_ = other.descriptor_;
        mode_ = other.mode_;
        owner_ = other.owner_;
        staged_ = std::move(other.staged_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

OutputFile::~OutputFile() { closeQuietly(); }

void OutputFile::closeQuietly() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::expected<void, std::string> OutputFile::write(std::string_view bytes) {
    if (fd_ < 0) {
        fd_ = ::open(path().c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
        if (fd_ < 0) return std::unexpected(cannotWrite(target_, errno));
    }
    return writeAll(fd_, bytes, target_);
}

std::expected<void, std::string> OutputFile::clear() {
    closeQuietly();
    const int fd = ::open(path().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return std::unexpected(cannotWrite(target_, errno));
    ::close(fd);
    return {};
}

bool OutputFile::filled() const {
    struct stat info{};
    return ::lstat(path().c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

std::expected<void, std::string> OutputFile::commit() {
    if (replaced_.empty()) {
        closeQuietly();
        auto bytes = readFile(path());
        if (!bytes) return std::unexpected(bytes.error());
        if (descriptor_ >= 0) return writeThrough(descriptor_, *bytes, target_);
        return writeTextFile(target_, *bytes);
    }
    // Another program may have filled the file: open it to make its content durable before the rename.
    if (fd_ < 0) fd_ = ::open(path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) return std::unexpected(cannotWrite(target_, errno));
    // Owner first: changing it may clear mode bits. Both are best effort, as after an ordinary write the
    // content is what counts; someone else's file keeps its owner only when we may give it away.
    if (owner_ && ::fchown(fd_, owner_->user, owner_->group) != 0)
        (void)::fchown(fd_, static_cast<uid_t>(-1), owner_->group);
    (void)::fchmod(fd_, mode_);
    // Delayed write errors (a full disk on some file systems) only show here.
    if (::fsync(fd_) != 0) {
        const int error = errno;
        closeQuietly();
        return std::unexpected(cannotWrite(target_, error));
    }
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) return std::unexpected(cannotWrite(target_, errno));
    return staged_.renameTo(replaced_);
}

} // namespace quorvel::platform
