/*
 * Turns the model's enumerations into their case names, and the two variant types into debug text
 * and hashes. The stream operators of the plain enumerations go through name(), and the variant
 * printers reuse those operators for the side or corner they carry, so each spelling lives in one
 * place. The hashes combine the variant's index with the data of the active case.
 */
#include "quorvel/model/ModelEnums.hpp"

#include "quorvel/model/Hashing.hpp"

#include <ostream>

namespace quorvel::model {

// The switch has no default label, so a compiler with switch warnings on can point at a case added
// to the enumeration but not here. The "?" after it answers for a value outside the declared
// cases, which a cast can produce.
std::string_view name(WallSide v) {
    switch (v) {
    case WallSide::North: return "North";
    case WallSide::South: return "South";
    case WallSide::East: return "East";
    case WallSide::West: return "West";
    }
    return "?";
}

std::string_view name(Corner v) {
    switch (v) {
    case Corner::TopLeft: return "TopLeft";
    case Corner::TopRight: return "TopRight";
    case Corner::BottomLeft: return "BottomLeft";
    case Corner::BottomRight: return "BottomRight";
    }
    return "?";
}

// Whatever is not Up prints as "Down", so a third direction would need a switch like the ones
// around it.
std::string_view name(StairDir v) { return v == StairDir::Up ? "Up" : "Down"; }

std::string_view name(DoorType v) {
    switch (v) {
    case DoorType::Open: return "Open";
    case DoorType::Closed: return "Closed";
    case DoorType::Locked: return "Locked";
    case DoorType::Secret: return "Secret";
    }
    return "?";
}

std::string_view name(DoorSwing v) {
    switch (v) {
    case DoorSwing::Default: return "Default";
    case DoorSwing::Inside: return "Inside";
    case DoorSwing::Outside: return "Outside";
    case DoorSwing::SlideLeft: return "SlideLeft";
    case DoorSwing::SlideRight: return "SlideRight";
    }
    return "?";
}

std::string_view name(LabelStyle v) {
    switch (v) {
    case LabelStyle::Legend: return "Legend";
    case LabelStyle::Inline: return "Inline";
    case LabelStyle::Hidden: return "Hidden";
    }
    return "?";
}

std::string_view name(BackgroundStyle v) {
    switch (v) {
    case BackgroundStyle::Plain: return "Plain";
    case BackgroundStyle::Hatch: return "Hatch";
    case BackgroundStyle::ShadowEdge: return "ShadowEdge";
    }
    return "?";
}

std::string_view name(MapType v) { return v == MapType::Dungeon ? "Dungeon" : "Building"; }

bool RoomShape::isDisc(const RoomShape& shape) { return shape.is<HalfDisc>() || shape.is<QuarterDisc>(); }

// Builds on isDisc, so a disc case added there counts as box-like too; Circular, Cave and Custom
// give false.
bool RoomShape::isBoxLike(const RoomShape& shape) { return shape.is<Rectangular>() || isDisc(shape); }

// The array is built on the first call and shared afterwards; initialising a local static is
// thread-safe, and callers may keep the reference.
const std::array<RoomShape, 12>& RoomShape::all() {
    // A new wall side or corner needs its own rows here and a larger size in both declarations. If
    // the size grows without the rows, the spare elements are default-built and repeat
    // Rectangular.
    static const std::array<RoomShape, 12> shapes{
        Rectangular{},
        Circular{},
        Cave{},
        Custom{},
        HalfDisc{WallSide::North},
        HalfDisc{WallSide::South},
        HalfDisc{WallSide::East},
        HalfDisc{WallSide::West},
        QuarterDisc{Corner::TopLeft},
        QuarterDisc{Corner::TopRight},
        QuarterDisc{Corner::BottomLeft},
        QuarterDisc{Corner::BottomRight},
    };
    return shapes;
}

std::ostream& operator<<(std::ostream& os, WallSide v) { return os << name(v); }
std::ostream& operator<<(std::ostream& os, Corner v) { return os << name(v); }
std::ostream& operator<<(std::ostream& os, StairDir v) { return os << name(v); }
std::ostream& operator<<(std::ostream& os, DoorType v) { return os << name(v); }
std::ostream& operator<<(std::ostream& os, DoorSwing v) { return os << name(v); }
std::ostream& operator<<(std::ostream& os, LabelStyle v) { return os << name(v); }
std::ostream& operator<<(std::ostream& os, BackgroundStyle v) { return os << name(v); }
std::ostream& operator<<(std::ostream& os, MapType v) { return os << name(v); }

// The visitor has one overload per case and no catch-all, so a case added to the variant stops the
// build here until it gets a text form.
std::ostream& operator<<(std::ostream& os, const RoomShape& v) {
    struct Visitor {
        std::ostream& os;
        void operator()(const RoomShape::Rectangular&) const { os << "Rectangular"; }
        void operator()(const RoomShape::Circular&) const { os << "Circular"; }
        void operator()(const RoomShape::Cave&) const { os << "Cave"; }
        void operator()(const RoomShape::Custom&) const { os << "Custom"; }
        void operator()(const RoomShape::HalfDisc& h) const { os << "HalfDisc(" << h.side << ")"; }
        void operator()(const RoomShape::QuarterDisc& q) const { os << "QuarterDisc(" << q.corner << ")"; }
    };
    std::visit(Visitor{os}, v.value);
    return os;
}

// The case's data follows its name: At{2, 3} prints "At(2, 3)", and Auto, which has none, prints
// its bare name.
std::ostream& operator<<(std::ostream& os, const FeaturePosition& v) {
    struct Visitor {
        std::ostream& os;
        void operator()(const FeaturePosition::Auto&) const { os << "Auto"; }
        void operator()(const FeaturePosition::At& a) const { os << "At(" << a.x << ", " << a.y << ")"; }
        void operator()(const FeaturePosition::Side& s) const { os << "Side(" << s.side << ")"; }
    };
    std::visit(Visitor{os}, v.value);
    return os;
}

} // namespace quorvel::model

namespace hashing = quorvel::model::hashing;
using quorvel::model::FeaturePosition;
using quorvel::model::RoomShape;

// The index goes in first to keep cases apart whose data looks alike: HalfDisc{North} and
// QuarterDisc{TopLeft} both carry an enumerator of value 0, but their indices are 4 and 5.
std::size_t std::hash<RoomShape>::operator()(const RoomShape& v) const noexcept {
    if (const auto* h = v.getIf<RoomShape::HalfDisc>()) return hashing::all(v.value.index(), h->side);
    if (const auto* q = v.getIf<RoomShape::QuarterDisc>()) return hashing::all(v.value.index(), q->corner);
    // The plain cases carry no data, so the index alone tells them apart. A new case with data
    // would also land here and still compile, but all its values would share one hash.
    return hashing::all(v.value.index());
}

std::size_t std::hash<FeaturePosition>::operator()(const FeaturePosition& v) const noexcept {
    // Column and row are passed in a fixed order after the index, so At{2, 3} feeds in 1, 2, 3.
    if (const auto* a = v.getIf<FeaturePosition::At>()) return hashing::all(v.value.index(), a->x, a->y);
    if (const auto* s = v.getIf<FeaturePosition::Side>()) return hashing::all(v.value.index(), s->side);
    return hashing::all(v.value.index());
}
