// Room placement: fixed rooms where the description puts them, every other room breadth-first beside
// the neighbour it is connected to, groups never reached set in a row.
#include "quorvel/dungeon/layout/LayoutEngineDetail.hpp"
#include "quorvel/support/Numbers.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string_view>
#include <unordered_map>

namespace quorvel::dungeon::LayoutEngine {

using support::Vec2;

using LayoutConstants::CellSize;
using LayoutConstants::HalfCell;

RenderedRoom roomRect(const model::Room& room, Vec2 centre) {
    const double w = static_cast<double>(room.size.width), h = static_cast<double>(room.size.height);
    RenderedRoom r;
    r.name = room.id;
    r.label = room.label.value_or(room.id);
    moveRoomRect(r, room, centre);
    r.width = w * CellSize;
    r.height = h * CellSize;
    r.shape = room.shape;
    r.features = room.features;
    r.layer = room.layer;
    r.contour = room.contour;
    r.labelStyle = room.labelStyle;
    r.outline.reserve(room.outline.size());
    for (const model::GridPoint& p : room.outline) r.outline.push_back(Vec2{p.x * CellSize, p.y * CellSize});
    return r;
}

void moveRoomRect(RenderedRoom& rect, const model::Room& room, Vec2 centre) {
    rect.x = centre.x - static_cast<double>(room.size.width) * HalfCell;
    rect.y = centre.y - static_cast<double>(room.size.height) * HalfCell;
}

const model::Room& startRoom(const std::vector<model::Room>& rooms) {
    for (const model::Room& r : rooms)
        if (r.id == "entrance") return r;
    return rooms.front();
}

std::vector<std::vector<std::size_t>> adjacency(std::size_t count,
                                                std::span<const std::pair<std::size_t, std::size_t>> links) {
    // Putting each new neighbour in front and then reversing, dropping repeats and reversing again
    // is the same as: neighbours in order of first mention, reversed.
    std::vector<std::vector<std::size_t>> mentions(count);
    for (const auto& [a, b] : links) {
        mentions[a].push_back(b);
        mentions[b].push_back(a);
    }
    // lastSeen[n] == i + 1: n is already among the neighbours of i.
    std::vector<std::size_t> lastSeen(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        std::vector<std::size_t>& list = mentions[i];
        std::size_t kept = 0;
        for (const std::size_t n : list) {
            if (lastSeen[n] == i + 1) continue;
            lastSeen[n] = i + 1;
            list[kept++] = n;
        }
        list.resize(kept);
        std::reverse(list.begin(), list.end());
    }
    return mentions;
}

std::map<std::string, std::vector<std::string>> adjacency(const std::vector<model::Connection>& connections) {
    // The ids numbered in order of first mention.
    std::vector<std::string_view> ids;
    std::unordered_map<std::string_view, std::size_t> numbers;
    const auto number = [&](const std::string& id) {
        const auto [it, added] = numbers.try_emplace(id, ids.size());
        if (added) ids.push_back(id);
        return it->second;
    };
    std::vector<std::pair<std::size_t, std::size_t>> links;
    for (const model::Connection& c : connections) links.emplace_back(number(c.from), number(c.to));
    const std::vector<std::vector<std::size_t>> byNumber = adjacency(ids.size(), links);
    std::map<std::string, std::vector<std::string>> out;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        std::vector<std::string>& list = out[std::string(ids[i])];
        for (const std::size_t n : byNumber[i]) list.emplace_back(ids[n]);
    }
    return out;
}

namespace {

// A pair of room numbers as one hash key.
struct PairHash {
    std::size_t operator()(const std::pair<std::size_t, std::size_t>& p) const noexcept {
        const std::size_t a = p.first * 0x9E3779B97F4A7C15ULL, b = p.second;
        return a ^ (b + 0x7F4A7C159E3779B9ULL + (a << 6) + (a >> 2));
    }
};

// Buckets of the index of laid corridors: a corridor piece lies in a short row of them and the test
// around a candidate room looks at a few. Only speed depends on it.
constexpr double CorridorBucketSize = 256.0;

// The state of one placement run. Rooms are known by number: the number of the room an id names
// (the later room when an id repeats), so the hot loop neither hashes nor compares ids.
class BfsPlacement {
public:
    BfsPlacement(const std::vector<model::Room>& rooms, const std::vector<model::Connection>& connections)
        : rooms_(rooms), connections_(connections), numberOf_(rooms.size()) {
        std::unordered_map<std::string_view, std::size_t> byId;
        byId.reserve(rooms.size());
        for (std::size_t i = 0; i < rooms.size(); ++i) byId[rooms[i].id] = i;  // should an id repeat, the later room wins
        for (std::size_t i = 0; i < rooms.size(); ++i) numberOf_[i] = byId.at(rooms[i].id);
        idCount_ = byId.size();
        if (const auto it = byId.find("entrance"); it != byId.end()) entrance_ = it->second;
        for (std::size_t i = 0; i < rooms.size(); ++i) {
            const model::Room& r = rooms[i];
            if (r.position) {
                fixedRooms_.emplace_back(i, *r.position);
                fixedIds_.insert(r.id);
            }
        }
        hasFixed_ = !fixedRooms_.empty();
        std::vector<std::pair<std::size_t, std::size_t>> links;
        links.reserve(connections.size());
        for (const model::Connection& c : connections) links.emplace_back(byId.at(c.from), byId.at(c.to));
        adjacency_ = adjacency(rooms.size(), links);
        connectionByPair_.reserve(2 * connections.size());
        for (std::size_t i = 0; i < connections.size(); ++i) {
            const auto [a, b] = links[i];
            connectionByPair_.try_emplace({a, b}, &connections[i]);
            connectionByPair_.try_emplace({b, a}, &connections[i]);
        }
        positions_.resize(rooms.size());
    }

    // The centre of every room, in the order of the rooms.
    std::vector<Vec2> run() {
        seed();
        std::vector<std::size_t> unplaced;
        for (;;) {
            if (queue_.empty()) {
                // Stops as soon as no room is left unplaced, even when ids repeat.
                if (!hasFixed_ || placedCount_ == idCount_) break;
                seedNextComponent();
            }
            const auto [id, centre] = queue_.front();
            queue_.pop_front();
            unplaced.clear();
            for (const std::size_t n : adjacency_[id])
                if (!positions_[n]) unplaced.push_back(n);
            for (std::size_t k = 0; k < unplaced.size(); ++k)
                if (!positions_[unplaced[k]]) placeNeighbour(id, centre, unplaced[k], listNumber(k));
        }
        placeLeftovers();
        std::vector<Vec2> centres;
        centres.reserve(rooms_.size());
        for (std::size_t i = 0; i < rooms_.size(); ++i) centres.push_back(*positions_[numberOf_[i]]);
        return centres;
    }

private:
    void setPosition(std::size_t n, Vec2 centre) {
        if (!positions_[n]) ++placedCount_;
        positions_[n] = centre;
    }

    // Places the room (the i-th in the list) at the centre.
    void place(std::size_t i, Vec2 centre) {
        const std::size_t n = numberOf_[i];
        setPosition(n, centre);
        putRect(roomRect(rooms_[i], centre));
        queue_.emplace_back(n, centre);
    }

    void putRect(RenderedRoom r) {
        right_ = rects_.size() == 0 ? r.x + r.width : std::max(right_, r.x + r.width);
        top_ = rects_.size() == 0 ? r.y : std::min(top_, r.y);
        rects_.put(std::move(r));
    }

    void layCorridor(const model::Connection& c) {
        for (const CorridorRect& p : connectionPieces(c, rects_, fixedIds_)) {
            corridorIndex_.insert(corridorRects_.size(), SpatialIndex::Box{p.x, p.y, p.x + p.w, p.y + p.h});
            corridorRects_.push_back(p);
        }
    }

    void seed() {
        if (!hasFixed_) {
            const model::Room& start = startRoom(rooms_);
            place(static_cast<std::size_t>(&start - rooms_.data()), snapToGrid(start, Vec2::zero));
            return;
        }
        for (const auto& [i, pos] : fixedRooms_) place(i, gridToCentre(rooms_[i], pos));
        for (const model::Connection& c : connections_)
            if (fixedIds_.contains(c.from) && fixedIds_.contains(c.to)) layCorridor(c);
    }

    const model::Connection* connectionBetween(std::size_t a, std::size_t b) const {
        const auto it = connectionByPair_.find({a, b});
        return it == connectionByPair_.end() ? nullptr : it->second;
    }

    void placeNeighbour(std::size_t placed, Vec2 placedCentre, std::size_t n, int k) {
        const model::Connection* connection = connectionBetween(placed, n);
        const model::Room& room = rooms_[n];
        const std::string& placedId = rooms_[placed].id;
        std::optional<Vec2> centre;
        if (connection != nullptr) {
            const bool fromPlaced = connection->from == placedId;
            const model::Room& from = fromPlaced ? rooms_[placed] : room;
            const model::Room& to = fromPlaced ? room : rooms_[placed];
            if (const auto offset = snappedExplicitOffset(*connection, from, to)) {
                centre = fromPlaced ? Vec2{placedCentre.x + offset->x, placedCentre.y + offset->y}
                                    : Vec2{placedCentre.x - offset->x, placedCentre.y - offset->y};
            }
        }
        if (!centre) centre = searchPlacement(placed, placedCentre, n, connection, k);
        setPosition(n, *centre);
        putRect(roomRect(room, *centre));
        if (connection != nullptr) layCorridor(*connection);
        queue_.emplace_back(n, *centre);
    }

    Vec2 searchPlacement(std::size_t placed, Vec2 placedCentre, std::size_t n, const model::Connection* connection,
                         int k) {
        const model::Room& placedRoom = rooms_[placed];
        const model::Room& room = rooms_[n];
        const std::string& placedId = placedRoom.id;
        const double angle = placementAngle(connection, placedId, k);
        const double gap = connection != nullptr && connection->length ? *connection->length * CellSize : 0.0;
        const Vec2 candidate = initialCandidate(connection, placedId, placedCentre, placedRoom, room, angle, gap);
        const Vec2 resolved = resolveCollision(room.id, connection, room, candidate, angle, gap);
        const Vec2 offset = snapOffset(placedRoom, room, Vec2{resolved.x - placedCentre.x, resolved.y - placedCentre.y});
        return Vec2{placedCentre.x + offset.x, placedCentre.y + offset.y};
    }

    Vec2 resolveCollision(const std::string& n, const model::Connection* connection, const model::Room& room,
                          Vec2 candidate, double angle, double gap) {
        const CandidateCheck check = candidateCheck(n, connection, room);
        const auto accept = [&](Vec2 c) { return isFree(check, room, c); };
        return LayoutEngine::resolveCollision(connection, room, candidate, angle, gap, rects_, accept);
    }

    // What every candidate of one search is checked with, looked up once: the room's rectangle
    // (moved to each candidate in turn) and the two ends of the corridor to the placed neighbour.
    struct CandidateCheck {
        const model::Connection* connection = nullptr;
        const RenderedRoom* from = nullptr;
        const RenderedRoom* to = nullptr;
    };

    CandidateCheck candidateCheck(const std::string& n, const model::Connection* connection, const model::Room& room) {
        candidate_ = roomRect(room, Vec2::zero);
        if (connection == nullptr) return CandidateCheck{};
        const RenderedRoom* from = connection->from == n ? &candidate_ : &rects_.at(connection->from);
        const RenderedRoom* to = connection->to == n ? &candidate_ : &rects_.at(connection->to);
        return CandidateCheck{connection, from, to};
    }

    // No corridor within 10 px of the room there, and the room's own corridor cuts no room.
    bool isFree(const CandidateCheck& check, const model::Room& room, Vec2 c) {
        moveRoomRect(candidate_, room, c);
        const RenderedRoom& r = candidate_;
        const SpatialIndex::Box near{r.x - 10, r.y - 10, r.x + r.width + 10, r.y + r.height + 10};
        const bool close = corridorIndex_.any(near, [&](std::size_t i) {
            const CorridorRect& p = corridorRects_[i];
            return p.x < r.x + r.width + 10 && p.x + p.w > r.x - 10 && p.y < r.y + r.height + 10 && p.y + p.h > r.y - 10;
        });
        if (close) return false;
        return check.connection == nullptr ||
               !corridorHitsAny(*check.connection, *check.from, *check.to, rects_, pieces_);
    }

    void seedNextComponent() {
        while (nextUnplaced_ < rooms_.size() && positions_[numberOf_[nextUnplaced_]]) ++nextUnplaced_;
        std::size_t start = nextUnplaced_;
        if (entrance_ && !positions_[*entrance_]) start = *entrance_;
        const model::GridPos pos{support::saturateToInt32(std::ceil(right_ / CellSize - 1e-6) + 2),
                               support::saturateToInt32(std::floor(top_ / CellSize + 1e-6))};
        place(start, gridToCentre(rooms_[start], pos));
    }

    void placeLeftovers() {
        double maxX = 0.0;
        bool first = true;
        for (const std::optional<Vec2>& c : positions_) {
            if (!c) continue;
            maxX = first ? c->x : std::max(maxX, c->x);
            first = false;
        }
        int i = 0;
        for (std::size_t r = 0; r < rooms_.size(); ++r) {
            const std::size_t n = numberOf_[r];
            if (positions_[n]) continue;
            setPosition(n, Vec2{maxX + 200.0 * i + 200, 0.0});
            ++i;
        }
    }

    const std::vector<model::Room>& rooms_;
    const std::vector<model::Connection>& connections_;
    std::vector<std::size_t> numberOf_;  // by position in the list: the number of the room its id names
    std::size_t idCount_ = 0;            // distinct ids
    std::optional<std::size_t> entrance_;  // the room named "entrance"
    std::vector<std::vector<std::size_t>> adjacency_;
    std::vector<std::pair<std::size_t, model::GridPos>> fixedRooms_;
    bool hasFixed_ = false;
    FixedIds fixedIds_;
    std::unordered_map<std::pair<std::size_t, std::size_t>, const model::Connection*, PairHash> connectionByPair_;
    std::vector<std::optional<Vec2>> positions_;  // by room number
    std::size_t placedCount_ = 0;
    std::deque<std::pair<std::size_t, Vec2>> queue_;
    RoomTable rects_;
    std::vector<CorridorRect> corridorRects_;
    SpatialIndex corridorIndex_{CorridorBucketSize};
    // Scratch space of the candidate checks, reused from candidate to candidate.
    RenderedRoom candidate_;
    std::vector<CorridorRect> pieces_;
    double right_ = 0.0;
    double top_ = 0.0;
    std::size_t nextUnplaced_ = 0;
};

} // namespace

std::vector<Vec2> placeRoomCentres(const std::vector<model::Room>& rooms,
                                   const std::vector<model::Connection>& connections) {
    if (rooms.empty()) return {};
    return BfsPlacement(rooms, connections).run();
}

std::map<std::string, Vec2> placeRooms(const std::vector<model::Room>& rooms,
                                       const std::vector<model::Connection>& connections) {
    const std::vector<Vec2> centres = placeRoomCentres(rooms, connections);
    std::map<std::string, Vec2> byId;
    for (std::size_t i = 0; i < rooms.size(); ++i) byId[rooms[i].id] = centres[i];
    return byId;
}

} // namespace quorvel::dungeon::LayoutEngine
