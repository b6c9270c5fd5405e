#include "quorvel/run/Cli.hpp"
#include "quorvel/run/RunFailure.hpp"
#include "quorvel/support/Text.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace quorvel::run {

namespace {

// Some editors begin every UTF-8 file with one. It is no part of the description: left in, the header
// would not read "map" and the error would quote a line that looks right.
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

void dropByteOrderMark(std::string& bytes) {
    if (bytes.starts_with(byteOrderMark)) bytes.erase(0, byteOrderMark.size());
}

std::string capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

} // namespace

std::string Cli::readBytes(std::FILE* in, const std::string& source, std::size_t limit) {
    std::string bytes;
    // A regular file's size is known: room for it at once, so reading does not hold the text twice
    // while the buffer grows.
    struct stat info {};
    // The size is only a hint, capped at the limit; a pipe skips this and the buffer grows as it
    // is read.
    if (::fstat(::fileno(in), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        bytes.reserve(std::min(static_cast<std::size_t>(info.st_size), limit));
    char buffer[1 << 16];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
        // bytes never outgrows limit, so this difference cannot wrap. With a limit of 100000, a
        // first full chunk of 65536 leaves 34464, and a second full chunk is refused.
        if (n > limit - bytes.size()) {
            throw RunFailure(capitalised(source) + " is larger than the limit of " + std::to_string(limit) + " bytes");
        }
        bytes.append(buffer, n);
        // A short count means the end or an error; ferror below tells which.
        if (n < sizeof buffer) break;
    }
    if (std::ferror(in)) {
        const int error = errno;
        throw RunFailure(error != 0 ? withErrno("Cannot read " + source, error) : "Cannot read " + source);
    }
    return bytes;
}

std::string Cli::decodeFile(std::string_view bytes) { return support::decodeUtf8Lossy(bytes); }

std::string Cli::decodeStandardInput(std::string_view bytes) {
    if (!support::isValidUtf8(bytes)) throw RunFailure("Standard input is not valid UTF-8 text");
    return std::string(bytes);
}

std::string Cli::readInput(const std::optional<std::string>& input) {
    // Text that is valid UTF-8 already (nearly every description) is used as read, not copied.
    if (!input) {
        errno = 0;
        std::string bytes = readBytes(stdin, "standard input");
        dropByteOrderMark(bytes);
        if (support::isValidUtf8(bytes)) return bytes;
        return decodeStandardInput(bytes);
    }
    const std::string source = "input file '" + *input + "'";
    errno = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(input->c_str(), "rb"), &std::fclose);
    if (!file) throw RunFailure(withErrno("Cannot open " + source, errno));
    errno = 0;
    std::string bytes = readBytes(file.get(), source);
    dropByteOrderMark(bytes);
    if (support::isValidUtf8(bytes)) return bytes;
    return decodeFile(bytes);
}

} // namespace quorvel::run
