/*
 * Prints and hashes a parse error from the same five fields its defaulted equality compares, so a
 * new field must be added to both functions by hand.
 */
#include "quorvel/model/ParseError.hpp"

#include "quorvel/model/Hashing.hpp"

#include <ostream>

namespace quorvel::model {

std::ostream& operator<<(std::ostream& os, const ParseError& e) {
    return os << "ParseError(" << e.message << ", " << e.offset << ", " << e.line << ", " << e.column << ", "
              << e.token << ")";
}

} // namespace quorvel::model

std::size_t std::hash<quorvel::model::ParseError>::operator()(const quorvel::model::ParseError& e) const noexcept {
    return quorvel::model::hashing::all(e.message, e.offset, e.line, e.column, e.token);
}
