/*
 * Translates between the words of the language and the model's enum values and room shapes, in
 * both directions. The lookup tables are built from the same functions that name a value, so a
 * word that is written can also be read, and short forms are added for reading only. Each table is
 * a function-local static, filled on first use and constant afterwards, so the returned references
 * stay valid. Lookups lower the word first, so table keys must be lower case.
 */
#include "quorvel/model/DslWords.hpp"

#include "quorvel/model/DslText.hpp"
#include "quorvel/support/Text.hpp"

namespace quorvel::model::DslWords {

namespace {

// Returns a copy of the value, so callers hold nothing inside the table. The word is lowered but
// not trimmed here: "North" is looked up as "north", and blanks around a word are the caller's
// concern.
template <class Map>
std::optional<typename Map::mapped_type> find(const Map& table, std::string_view word) {
    auto it = table.find(DslText::lowerWord(word));
    if (it == table.end()) return std::nullopt;
    return it->second;
}

std::string_view sideLetter(WallSide side) {
    // Without a default branch, compilers can warn when a new enumerator has no case. The return
    // after the switch serves only values outside the listed ones.
    switch (side) {
    case WallSide::North: return "n";
    case WallSide::South: return "s";
    case WallSide::East: return "e";
    case WallSide::West: return "w";
    }
    return "n";
}

std::string_view cornerLetters(Corner corner) {
    switch (corner) {
    case Corner::TopLeft: return "nw";
    case Corner::TopRight: return "ne";
    case Corner::BottomLeft: return "sw";
    case Corner::BottomRight: return "se";
    }
    return "nw";
}

} // namespace

std::string_view sideWord(WallSide side) {
    switch (side) {
    case WallSide::North: return "north";
    case WallSide::South: return "south";
    case WallSide::East: return "east";
    case WallSide::West: return "west";
    }
    return "north";
}

// corners() also derives a spelling without the hyphen from these words, so they must stay
// distinct with the hyphen removed.
std::string_view cornerWord(Corner corner) {
    switch (corner) {
    case Corner::TopLeft: return "north-west";
    case Corner::TopRight: return "north-east";
    case Corner::BottomLeft: return "south-west";
    case Corner::BottomRight: return "south-east";
    }
    return "north-west";
}

// doorTypes() takes its keys from here, so changing a word changes what doorType accepts.
std::string_view doorTypeWord(DoorType type) {
    switch (type) {
    case DoorType::Open: return "open";
    case DoorType::Closed: return "closed";
    case DoorType::Locked: return "locked";
    case DoorType::Secret: return "secret";
    }
    return "open";
}

std::string_view swingWord(DoorSwing swing) {
    switch (swing) {
    case DoorSwing::Default: return "default";
    case DoorSwing::Inside: return "inside";
    case DoorSwing::Outside: return "outside";
    case DoorSwing::SlideLeft: return "slide-left";
    case DoorSwing::SlideRight: return "slide-right";
    }
    return "default";
}

// Any value other than Up is "down". A third direction would need its own word, or stairs() would
// meet the same key twice and keep only the first.
std::string_view stairWord(StairDir dir) { return dir == StairDir::Up ? "up" : "down"; }

std::string shapeWord(const RoomShape& shape) {
    if (shape.is<RoomShape::Rectangular>()) return "rectangular";
    if (shape.is<RoomShape::Circular>()) return "circular";
    if (shape.is<RoomShape::Cave>()) return "cave";
    if (shape.is<RoomShape::Custom>()) return "custom";
    if (auto h = shape.getIf<RoomShape::HalfDisc>()) return "half-disc " + std::string(sideWord(h->side));
    // Whatever is left is taken to be a quarter disc, so a new kind of shape needs its own branch
    // above this line.
    return "quarter-disc " + std::string(cornerWord(shape.get<RoomShape::QuarterDisc>().corner));
}

const std::map<std::string, WallSide, std::less<>>& sides() {
    static const auto table = [] {
        std::map<std::string, WallSide, std::less<>> t;
        for (WallSide s : wallSideValues) t.emplace(std::string(sideWord(s)), s);
        for (WallSide s : wallSideValues) t.emplace(std::string(sideLetter(s)), s);
        return t;
    }();
    return table;
}

const std::map<std::string, WallSide, std::less<>>& directions() {
    static const auto table = [] {
        // auto makes a copy, so the words added below do not reach sides(): "up" is a direction
        // but not a side.
        auto t = sides();
        t.emplace("up", WallSide::North);
        t.emplace("u", WallSide::North);
        t.emplace("down", WallSide::South);
        t.emplace("d", WallSide::South);
        t.emplace("right", WallSide::East);
        t.emplace("r", WallSide::East);
        t.emplace("left", WallSide::West);
        t.emplace("l", WallSide::West);
        return t;
    }();
    return table;
}

const std::map<std::string, Corner, std::less<>>& corners() {
    static const auto table = [] {
        std::map<std::string, Corner, std::less<>> t;
        for (Corner c : cornerValues) {
            std::string word(cornerWord(c));
            t.emplace(word, c);
            // One corner gets three keys: TopLeft is found as "north-west", "northwest" and "nw".
            std::string plain;
            for (char ch : word) if (ch != '-') plain.push_back(ch);
            t.emplace(plain, c);
            t.emplace(std::string(cornerLetters(c)), c);
        }
        return t;
    }();
    return table;
}

const std::map<std::string, DoorType, std::less<>>& doorTypes() {
    static const auto table = [] {
        std::map<std::string, DoorType, std::less<>> t;
        for (DoorType d : doorTypeValues) t.emplace(std::string(doorTypeWord(d)), d);
        return t;
    }();
    return table;
}

const std::map<std::string, DoorSwing, std::less<>>& swings() {
    static const auto table = [] {
        std::map<std::string, DoorSwing, std::less<>> t;
        for (DoorSwing s : doorSwingValues) t.emplace(std::string(swingWord(s)), s);
        // Short forms for reading only; swingWord does not give them back.
        t.emplace("in", DoorSwing::Inside);
        t.emplace("out", DoorSwing::Outside);
        t.emplace("slide-l", DoorSwing::SlideLeft);
        t.emplace("slide-r", DoorSwing::SlideRight);
        return t;
    }();
    return table;
}

const std::map<std::string, StairDir, std::less<>>& stairs() {
    static const auto table = [] {
        std::map<std::string, StairDir, std::less<>> t;
        for (StairDir d : stairDirValues) t.emplace(std::string(stairWord(d)), d);
        return t;
    }();
    return table;
}

const std::map<std::string, RoomShape, std::less<>>& shapes() {
    static const auto table = [] {
        std::map<std::string, RoomShape, std::less<>> t;
        // emplace keeps the first entry of a key, so two shapes with the same word would leave
        // only one in the table.
        for (const RoomShape& s : RoomShape::all()) t.emplace(shapeWord(s), s);
        return t;
    }();
    return table;
}

std::optional<WallSide> side(std::string_view word) { return find(sides(), word); }
std::optional<WallSide> direction(std::string_view word) { return find(directions(), word); }
std::optional<Corner> corner(std::string_view word) { return find(corners(), word); }
std::optional<DoorType> doorType(std::string_view word) { return find(doorTypes(), word); }
std::optional<DoorSwing> swing(std::string_view word) { return find(swings(), word); }
std::optional<StairDir> stair(std::string_view word) { return find(stairs(), word); }

std::optional<RoomShape> parseShape(std::string_view text) {
    // parts holds views into lowered, so the lowered text needs a name and must live to the end of
    // the function.
    std::string lowered = DslText::lowerWord(text);
    auto parts = DslText::words(support::trim(lowered));
    // Discs are read before the table is asked, because a table key has one exact spelling such as
    // "half-disc south". Here the side may also be "s", and several spaces may stand between the
    // words. Without a side the disc faces north.
    if (parts.size() == 1 && parts[0] == "half-disc") return RoomShape::HalfDisc{WallSide::North};
    if (parts.size() == 2 && parts[0] == "half-disc") {
        auto s = side(parts[1]);
        // An unknown side refuses the shape; the default north applies only when no side is
        // written.
        if (!s) return std::nullopt;
        return RoomShape::HalfDisc{*s};
    }
    // A quarter disc without a corner gets the top right one.
    if (parts.size() == 1 && parts[0] == "quarter-disc") return RoomShape::QuarterDisc{Corner::TopRight};
    if (parts.size() == 2 && parts[0] == "quarter-disc") {
        auto c = corner(parts[1]);
        if (!c) return std::nullopt;
        return RoomShape::QuarterDisc{*c};
    }
    // Plain words such as "cave" are found here. A disc with too many words also arrives here and
    // finds no key. The std::less<> of the map lets a view be looked up without building a string.
    auto it = shapes().find(support::trim(lowered));
    if (it == shapes().end()) return std::nullopt;
    return it->second;
}

// The result tells whether there are two leaves: "1" gives false and "2" gives true. The text is
// compared, not read as a number, so "+1" and "02" give nothing.
std::optional<bool> parseLeaves(std::string_view text) {
    std::string_view t = support::trim(text);
    if (t == "1") return false;
    if (t == "2") return true;
    return std::nullopt;
}

} // namespace quorvel::model::DslWords
