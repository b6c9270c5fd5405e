/*
 * Joins a caller's description and the C library's text for an error number.
 */
#include "quorvel/run/RunFailure.hpp"

#include <cstring>

namespace quorvel::run {

std::string withErrno(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

} // namespace quorvel::run
