#pragma once
// The icons of one picture, as a renderer draws them: each icon with ids of its own (IconIds), and
// all icon uses together held under one budget, so that no set of icons makes the picture too big
// for rsvg-convert, which refuses a whole picture that loads more than a million elements or
// follows more than 500000 references, or too big to write at all.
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

// The icon markup one picture may hold, in bytes. An icon may be a megabyte, and a map may use one a
// thousand times: without a bound that writes (and holds in memory) a picture of gigabytes. Room for
// thirty-two of the largest icons; an ordinary map's icons take a few hundred kilobytes.
inline constexpr std::uint64_t maxIconBytesPerPicture = std::uint64_t{32} << 20;

// What drawing icons costs a picture: elements (written and copied through references) and bytes of
// icon markup written.
struct IconCost {
    std::uint64_t elements = 0;
    std::uint64_t bytes = 0;

    bool operator==(const IconCost&) const = default;
};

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
// and at every use the use itself and the copies of the body's references. The body's bytes are
// written once.
IconCost symbolCost(const PictureIcon& icon, std::uint64_t uses);

// What one use of an icon costs where its body is written out at the use: the element that holds
// it, the body's elements and copies, and the body's bytes.
IconCost inlineCost(const PictureIcon& icon);

// The part of maxIconCopiesPerPicture and maxIconBytesPerPicture not yet spent.
class IconBudget {
public:
    // Spends cost when that much is left of both; false (and nothing spent) otherwise.
    bool spend(IconCost cost);

private:
    IconCost left_{maxIconCopiesPerPicture, maxIconBytesPerPicture};
};

// For a renderer that writes the icon's body out at each use (the dungeon's features): every fetch is
// one use and costs its inlineCost. A use the budget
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
