/*
 * Reads the whole input into memory, from a named file or else standard input, then turns the
 * bytes into text. Both routes share readBytes but decode differently: malformed UTF-8 is refused
 * on standard input and decoded lossily from a file. Callers clear errno before readBytes, since a
 * read error reports whatever value it holds.
 */
#include "quorvel/main/Cli.hpp"
#include "quorvel/main/RunFailure.hpp"
#include "quorvel/support/Text.hpp"

#include <cerrno>
#include <cstdio>
#include <memory>

namespace quorvel::main {

namespace {

std::string capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

} // namespace

std::string Cli::readBytes(std::FILE* in, const std::string& source, std::size_t limit) {
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
        // bytes never outgrows limit, so the subtraction cannot wrap: with limit 10 and 8 held, 2
        // more pass but 3 throw before being appended.
        if (n > limit - bytes.size()) {
            throw RunFailure(capitalised(source) + " is larger than the limit of " + std::to_string(limit) + " bytes");
        }
        bytes.append(buffer, n);
        // A short count means end of input or an error; ferror tells them apart.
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
    if (!input) {
        errno = 0;
        return decodeStandardInput(readBytes(stdin, "standard input"));
    }
    const std::string source = "input file '" + *input + "'";
    errno = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(input->c_str(), "rb"), &std::fclose);
    if (!file) throw RunFailure(withErrno("Cannot open " + source, errno));
    errno = 0;
    return decodeFile(readBytes(file.get(), source));
}

} // namespace quorvel::main
