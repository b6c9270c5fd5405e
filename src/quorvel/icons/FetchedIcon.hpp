#pragma once
#include <string>

namespace quorvel::icons {

// An icon ready to be drawn: its view box and the markup inside its outermost svg element.
struct FetchedIcon {
    std::string viewBox;
    std::string body;

    bool operator==(const FetchedIcon&) const = default;
};

} // namespace quorvel::icons
