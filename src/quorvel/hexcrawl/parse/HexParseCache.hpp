#pragma once
// The cache object handed to every hexcrawl parse. It keeps nothing, so a parse's result can never
// depend on it or on earlier parses: no state, no lock, no global instance. The run makes one and
// passes it along.

namespace quorvel::dsl {

struct HexParseCache {
    bool operator==(const HexParseCache&) const = default;
};

} // namespace quorvel::dsl
