/*
 * Gives the map's value types their text form and their hash. Each record hands its fields, in
 * declared order, to textform::record under its type name and to hashing::all, while the two
 * variant wrappers first choose by the case they hold. The field lists mirror the members that the
 * defaulted operator== compares, so a new field belongs in both of its lists. Left out of the
 * text, a difference between unequal values stays hidden; left out of the hash, such values
 * collide. Nothing here keeps state between calls.
 */
#include "quorvel/model/DungeonMap.hpp"

#include "quorvel/model/Hashing.hpp"
#include "quorvel/model/TextForm.hpp"

#include <ostream>

namespace quorvel::model {

// The text starts with the name of the held case, and RoomFeature itself is not named. The visitor
// has one overload per case and no catch-all, so a case added to the variant does not compile
// until it is handled here. A default-constructed feature holds the first alternative and so
// prints as an Icon.
std::ostream& operator<<(std::ostream& os, const RoomFeature& v) {
    struct Visitor {
        std::ostream& os;
        void operator()(const RoomFeature::Icon& f) const {
            textform::record(os, "Icon", f.set, f.name, f.size, f.position, f.rotation);
        }
        void operator()(const RoomFeature::Ladder& f) const {
            textform::record(os, "Ladder", f.direction, f.position, f.rotation);
        }
        // The fields are the same as a Ladder's, so the record name alone tells the two apart in
        // the text.
        void operator()(const RoomFeature::SpiralStairs& f) const {
            textform::record(os, "SpiralStairs", f.direction, f.position, f.rotation);
        }
        void operator()(const RoomFeature::Stairs& f) const {
            textform::record(os, "Stairs", f.direction, f.side, f.position, f.rotation);
        }
        void operator()(const RoomFeature::Window& f) const { textform::record(os, "Window", f.side); }
    };
    std::visit(Visitor{os}, v.value);
    return os;
}

// Tests for Manual and takes anything else as Generated. Unlike the visitor above, this would
// still compile with a third case, and get would then throw std::bad_variant_access at run time.
std::ostream& operator<<(std::ostream& os, const DungeonMapSource& v) {
    if (const auto* m = v.getIf<DungeonMapSource::Manual>()) return textform::record(os, "Manual", m->rooms, m->connections);
    const auto& g = v.get<DungeonMapSource::Generated>();
    return textform::record(os, "Generated", g.rooms, g.style, g.seed);
}

std::ostream& operator<<(std::ostream& os, const RoomSize& v) {
    return textform::record(os, "RoomSize", v.width, v.height);
}

std::ostream& operator<<(std::ostream& os, const PathSegment& v) {
    return textform::record(os, "PathSegment", v.direction, v.length, v.width);
}

std::ostream& operator<<(std::ostream& os, const DoorSpec& v) {
    return textform::record(os, "DoorSpec", v.wall, v.doorType, v.swing, v.position, v.doubleLeaf);
}

std::ostream& operator<<(std::ostream& os, const Room& v) {
    return textform::record(os, "Room", v.id, v.size, v.label, v.shape, v.features, v.layer, v.contour, v.position, v.labelStyle, v.outline);
}

std::ostream& operator<<(std::ostream& os, const Connection& v) {
    return textform::record(os, "Connection", v.from, v.to, v.fromDoor, v.toDoor, v.width, v.length, v.path, v.direction, v.layer, v.items);
}

std::ostream& operator<<(std::ostream& os, const MapMeta& v) {
    return textform::record(os, "MapMeta", v.title, v.seed, v.style, v.mapType, v.labels, v.background, v.compass, v.scale, v.coords);
}

std::ostream& operator<<(std::ostream& os, const Note& v) {
    return textform::record(os, "Note", v.room, v.side, v.text);
}

// A wall whose count has not been filled in yet passes INT_MAX as roomsBefore.
std::ostream& operator<<(std::ostream& os, const ThickWall& v) {
    return textform::record(os, "ThickWall", v.outline, v.layer, v.path, v.roomsBefore);
}

std::ostream& operator<<(std::ostream& os, const Stairway& v) {
    return textform::record(os, "Stairway", v.points, v.up, v.layer);
}

std::ostream& operator<<(std::ostream& os, const FreeDoor& v) {
    return textform::record(os, "FreeDoor", v.from, v.to, v.doorType, v.swing, v.swingSide, v.layer, v.doubleLeaf);
}

// climb has three states: absent is not the same value as false, which means down.
std::ostream& operator<<(std::ostream& os, const FreeCorridor& v) {
    return textform::record(os, "FreeCorridor", v.path, v.layer, v.from, v.to, v.fromDoor, v.toDoor, v.climb);
}

std::ostream& operator<<(std::ostream& os, const MapExtras& v) {
    return textform::record(os, "MapExtras", v.walls, v.stairways, v.doors, v.layers, v.corridors);
}

std::ostream& operator<<(std::ostream& os, const DungeonMap& v) {
    return textform::record(os, "DungeonMap", v.meta, v.source, v.notes, v.extras);
}

} // namespace quorvel::model

namespace hashing = quorvel::model::hashing;
using quorvel::model::RoomFeature;
using quorvel::model::DungeonMapSource;

// Being noexcept, this ends the program through std::terminate if hashing a field throws. The same
// holds for the other hashes below.
std::size_t std::hash<RoomFeature>::operator()(const RoomFeature& v) const noexcept {
    struct CaseHash {
        std::size_t operator()(const RoomFeature::Icon& f) const {
            return hashing::all(f.set, f.name, f.size, f.position, f.rotation);
        }
        // A Ladder and SpiralStairs with equal fields get the same number from CaseHash. Any
        // distinction by case can only come from ofCase, which receives the variant as well; a
        // collision would cost speed but not correctness, since equality compares the case too.
        std::size_t operator()(const RoomFeature::Ladder& f) const { return hashing::all(f.direction, f.position, f.rotation); }
        std::size_t operator()(const RoomFeature::SpiralStairs& f) const {
            return hashing::all(f.direction, f.position, f.rotation);
        }
        std::size_t operator()(const RoomFeature::Stairs& f) const {
            return hashing::all(f.direction, f.side, f.position, f.rotation);
        }
        std::size_t operator()(const RoomFeature::Window& f) const { return hashing::all(f.side); }
    };
    return hashing::ofCase(v.value, CaseHash{});
}

// Equal sources hold the same case with equal fields, and the vectors compare in order: the same
// rooms listed in another order are another source.
std::size_t std::hash<DungeonMapSource>::operator()(const DungeonMapSource& v) const noexcept {
    struct CaseHash {
        std::size_t operator()(const DungeonMapSource::Manual& m) const { return hashing::all(m.rooms, m.connections); }
        std::size_t operator()(const DungeonMapSource::Generated& g) const { return hashing::all(g.rooms, g.style, g.seed); }
    };
    return hashing::ofCase(v.value, CaseHash{});
}

std::size_t std::hash<quorvel::model::RoomSize>::operator()(const quorvel::model::RoomSize& v) const noexcept {
    return quorvel::model::hashing::all(v.width, v.height);
}

std::size_t std::hash<quorvel::model::PathSegment>::operator()(const quorvel::model::PathSegment& v) const noexcept {
    return quorvel::model::hashing::all(v.direction, v.length, v.width);
}

// DoorSpec::defaultSpec and a fresh DoorSpec{} have equal fields and so must hash alike.
std::size_t std::hash<quorvel::model::DoorSpec>::operator()(const quorvel::model::DoorSpec& v) const noexcept {
    return quorvel::model::hashing::all(v.wall, v.doorType, v.swing, v.position, v.doubleLeaf);
}

// Covers the whole value, not just the id: two rooms sharing an id but differing in label or
// outline are different keys.
std::size_t std::hash<quorvel::model::Room>::operator()(const quorvel::model::Room& v) const noexcept {
    return quorvel::model::hashing::all(v.id, v.size, v.label, v.shape, v.features, v.layer, v.contour, v.position, v.labelStyle, v.outline);
}

std::size_t std::hash<quorvel::model::Connection>::operator()(const quorvel::model::Connection& v) const noexcept {
    return quorvel::model::hashing::all(v.from, v.to, v.fromDoor, v.toDoor, v.width, v.length, v.path, v.direction, v.layer, v.items);
}

// title, seed and style count here even though they do not affect later stages, so two headers
// that differ only in title are different keys.
std::size_t std::hash<quorvel::model::MapMeta>::operator()(const quorvel::model::MapMeta& v) const noexcept {
    return quorvel::model::hashing::all(v.title, v.seed, v.style, v.mapType, v.labels, v.background, v.compass, v.scale, v.coords);
}

std::size_t std::hash<quorvel::model::Note>::operator()(const quorvel::model::Note& v) const noexcept {
    return quorvel::model::hashing::all(v.room, v.side, v.text);
}

// roomsBefore takes part, so a hash taken before the count is filled in no longer matches the wall
// afterwards.
std::size_t std::hash<quorvel::model::ThickWall>::operator()(const quorvel::model::ThickWall& v) const noexcept {
    return quorvel::model::hashing::all(v.outline, v.layer, v.path, v.roomsBefore);
}

std::size_t std::hash<quorvel::model::Stairway>::operator()(const quorvel::model::Stairway& v) const noexcept {
    return quorvel::model::hashing::all(v.points, v.up, v.layer);
}

std::size_t std::hash<quorvel::model::FreeDoor>::operator()(const quorvel::model::FreeDoor& v) const noexcept {
    return quorvel::model::hashing::all(v.from, v.to, v.doorType, v.swing, v.swingSide, v.layer, v.doubleLeaf);
}

std::size_t std::hash<quorvel::model::FreeCorridor>::operator()(const quorvel::model::FreeCorridor& v) const noexcept {
    return quorvel::model::hashing::all(v.path, v.layer, v.from, v.to, v.fromDoor, v.toDoor, v.climb);
}

std::size_t std::hash<quorvel::model::MapExtras>::operator()(const quorvel::model::MapExtras& v) const noexcept {
    return quorvel::model::hashing::all(v.walls, v.stairways, v.doors, v.layers, v.corridors);
}

// Takes in the whole description through its four parts. The result is not stored, so a caller
// that needs it repeatedly should keep it.
std::size_t std::hash<quorvel::model::DungeonMap>::operator()(const quorvel::model::DungeonMap& v) const noexcept {
    return quorvel::model::hashing::all(v.meta, v.source, v.notes, v.extras);
}
