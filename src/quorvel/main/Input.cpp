#include "quorvel/main/Cli.hpp"
#include "quorvel/main/RunFailure.hpp"
#include "quorvel/support/Text.hpp"

#include <cerrno>
#include <cstdio>
#include <memory>

namespace quorvel::main {

namespace {

std::string tooLarge(const std::string& source) {
    return source + " is larger than " + std::to_string(Cli::maxInputBytes >> 20) + " MiB";
}

// Reads a stream to its end, refusing more than the input limit.
std::string readAll(std::FILE* in, const std::string& source) {
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
        if (n > Cli::maxInputBytes - bytes.size()) throw RunFailure(tooLarge(source));
        bytes.append(buffer, n);
        if (n < sizeof buffer) break;
    }
    if (std::ferror(in)) {
        const int error = errno;
        throw RunFailure(error != 0 ? withErrno("Cannot read " + source, error) : "Cannot read " + source);
    }
    return bytes;
}

} // namespace

std::string Cli::decodeFile(std::string_view bytes) { return support::decodeUtf8Lossy(bytes); }

std::string Cli::decodeStandardInput(std::string_view bytes) {
    if (!support::isValidUtf8(bytes)) throw RunFailure("Standard input is not valid UTF-8 text");
    return std::string(bytes);
}

std::string Cli::readInput(const std::optional<std::string>& input) {
    if (!input) {
        errno = 0;
        return decodeStandardInput(readAll(stdin, "standard input"));
    }
    const std::string source = "input file '" + *input + "'";
    errno = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(input->c_str(), "rb"), &std::fclose);
    if (!file) throw RunFailure(withErrno("Cannot open " + source, errno));
    errno = 0;
    return decodeFile(readAll(file.get(), source));
}

} // namespace quorvel::main
