/*
 * Writes a parse error as text: message, offset, line, column and token, separated by commas.
 */
#include "quorvel/dsl/ParseError.hpp"

#include <ostream>

namespace quorvel::dsl {

std::ostream& operator<<(std::ostream& os, const ParseError& e) {
    return os << "ParseError(" << e.message << ", " << e.offset << ", " << e.line << ", " << e.column << ", "
              << e.token << ")";
}

} // namespace quorvel::dsl
