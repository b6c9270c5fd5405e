#pragma once
// The cache object the front end hands to the hexcrawl renderer. It holds one insertion-ordered map
// that stays empty: no operation reads or writes it, so no picture ever depends on it.
#include <string>
#include <utility>
#include <vector>

namespace quorvel::render {

struct ShapeCache {
    std::vector<std::pair<std::string, std::string>> entries;

    bool operator==(const ShapeCache&) const = default;
};

} // namespace quorvel::render
