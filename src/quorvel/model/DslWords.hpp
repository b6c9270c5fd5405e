#pragma once
// The keyword tables of the dungeon language: each maps an exact (already lower-cased) word to a case.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "quorvel/model/ModelEnums.hpp"

namespace quorvel::model::DslWords {


// "north", "south", "east", "west" and their first letters.
const std::map<std::string, WallSide, std::less<>>& sides();
// The side words and "up", "u", "down", "d", "right", "r", "left", "l".
const std::map<std::string, WallSide, std::less<>>& directions();
// "north-west", "northwest", "nw" and the other three corners.
const std::map<std::string, Corner, std::less<>>& corners();
const std::map<std::string, DoorType, std::less<>>& doorTypes();
const std::map<std::string, DoorSwing, std::less<>>& swings();
const std::map<std::string, StairDir, std::less<>>& stairs();
// The twelve room shapes by their keywords ("half-disc north", "quarter-disc north-east").
const std::map<std::string, RoomShape, std::less<>>& shapes();

// Case to keyword.
std::string_view sideWord(WallSide side);
std::string_view cornerWord(Corner corner);
std::string_view doorTypeWord(DoorType type);
std::string_view swingWord(DoorSwing swing);
std::string_view stairWord(StairDir dir);
std::string shapeWord(const RoomShape& shape);

// Lookups of a word lower-cased locale-free (the word is not trimmed).
std::optional<WallSide> side(std::string_view word);
std::optional<WallSide> direction(std::string_view word);
std::optional<Corner> corner(std::string_view word);
std::optional<DoorType> doorType(std::string_view word);
std::optional<DoorSwing> swing(std::string_view word);
std::optional<StairDir> stair(std::string_view word);

std::optional<RoomShape> parseShape(std::string_view text);
// "1" is a single leaf (false), "2" a double leaf (true), after trimming.
std::optional<bool> parseLeaves(std::string_view text);

} // namespace quorvel::model::DslWords
