#include "quorvel/model/ParseError.hpp"

#include "quorvel/model/Hashing.hpp"

#include <ostream>

namespace quorvel::dsl {

std::ostream& operator<<(std::ostream& os, const ParseError& e) {
    return os << "ParseError(" << e.message << ", " << e.offset << ", " << e.line << ", " << e.column << ", "
              << e.token << ")";
}

} // namespace quorvel::dsl

std::size_t std::hash<quorvel::dsl::ParseError>::operator()(const quorvel::dsl::ParseError& e) const noexcept {
    return quorvel::dsl::hashing::all(e.message, e.offset, e.line, e.column, e.token);
}
