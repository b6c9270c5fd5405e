#pragma once
// The icons of one picture, as a renderer draws them: each icon with ids of its own (IconIds), and
// all icon uses together held under one budget, so that no set of icons makes the picture too big
// for rsvg-convert, which refuses a whole picture that loads more than a million elements or
// follows more than 500000 references.
#include "quorvel/icons/FetchedIcon.hpp"
#include "quorvel/icons/IconFetcher.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace quorvel::icons {

// What one picture may spend on icons: the elements their bodies write into it, plus the elements
// every use draws through references. Well under rsvg-convert's limits, leaving the map's own
// markup (doors, stairs, terrain) its share; an ordinary map's icons cost a few hundred.
inline constexpr std::uint64_t maxIconCopiesPerPicture = 200000;

// An icon ready for a picture, with what drawing it costs.
struct PictureIcon {
    FetchedIcon icon;              // the body's ids prefixed for (set, name)
    std::uint64_t written = 0;     // elements the body writes out (at most; each one starts with "<")
    std::uint64_t referenced = 0;  // elements one drawing of the body copies through its references

    bool operator==(const PictureIcon&) const = default;
};

// The icon (set, name) with ids of its own and its costs; nothing when the body is not markup an
// icon fetcher gives (IconSvgParser), so nothing the picture cannot hold is embedded.
std::optional<PictureIcon> forPicture(const std::string& set, const std::string& name, const FetchedIcon& icon);

// What an icon costs as one symbol of the picture drawn by `uses` uses: the symbol and its body once,
// and at every use the use itself and the copies of the body's references.
std::uint64_t symbolCost(const PictureIcon& icon, std::uint64_t uses);

// The part of maxIconCopiesPerPicture not yet spent.
class IconBudget {
public:
    // Spends cost when that much is left; false (and nothing spent) otherwise.
    bool spend(std::uint64_t cost);

private:
    std::uint64_t left_ = maxIconCopiesPerPicture;
};

// For a renderer that writes the icon's body out at each use (the dungeon's features): every fetch is
// one use and costs the body's elements and copies, plus the element that holds it. A use the budget
// no longer covers is "no icon", like a failed download, and so is an icon forPicture refuses.
class PictureIconFetcher final : public IconFetcher {
public:
    explicit PictureIconFetcher(IconFetcher& underlying) : underlying_(underlying) {}
    std::optional<FetchedIcon> fetch(const std::string& set, const std::string& name) override;

private:
    struct Prepared {
        FetchedIcon source;
        std::optional<PictureIcon> icon;
    };

    IconFetcher& underlying_;
    IconBudget budget_;
    // Each distinct icon prepared once, as long as the underlying fetcher gives the same icon.
    std::map<std::pair<std::string, std::string>, Prepared> prepared_;
};

} // namespace quorvel::icons
