#pragma once
// A failure that ends the run where it occurs (unreadable input, a write that failed); the program's
// top-level handler reports it on standard error and exits with status 1.
#include <stdexcept>
#include <string>

namespace quorvel::run {

class RunFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "<what>: <reason of errno>", for failures of the C library.
std::string withErrno(const std::string& what, int error);

} // namespace quorvel::run
