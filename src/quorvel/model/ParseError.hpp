#pragma once
// The one error record of both description parsers. Every error the system makes has offset 0 and
// column 1; only line and message reach the user.
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

namespace quorvel::model {

struct ParseError {
    std::string message;
    int offset = 0;
    int line = 0;       // 1-based line of the description text
    int column = 1;
    std::string token;  // the offending word or value, or empty

    bool operator==(const ParseError&) const = default;
};

std::ostream& operator<<(std::ostream& os, const ParseError& e);

} // namespace quorvel::model

template <> struct std::hash<quorvel::model::ParseError> {
    std::size_t operator()(const quorvel::model::ParseError& e) const noexcept;
};
