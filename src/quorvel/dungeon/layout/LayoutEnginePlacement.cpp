// Room placement: fixed rooms where the description puts them, every other room breadth-first beside
// the neighbour it is connected to, groups never reached set in a row.
#include "quorvel/dungeon/layout/LayoutEngineDetail.hpp"
#include "quorvel/support/Numbers.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_map>
#include <unordered_set>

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

std::map<std::string, std::vector<std::string>> adjacency(const std::vector<model::Connection>& connections) {
    // Putting each new neighbour in front and then reversing, dropping repeats and reversing again
    // is the same as: neighbours in order of first mention, reversed.
    std::map<std::string, std::vector<std::string>> mentions;
    for (const model::Connection& c : connections) {
        mentions[c.from].push_back(c.to);
        mentions[c.to].push_back(c.from);
    }
    for (auto& [id, list] : mentions) {
        std::vector<std::string> distinct;
        std::unordered_set<std::string> seen;
        for (std::string& n : list)
            if (seen.insert(n).second) distinct.push_back(std::move(n));
        std::reverse(distinct.begin(), distinct.end());
        list = std::move(distinct);
    }
    return mentions;
}

namespace {

struct PairHash {
    std::size_t operator()(const std::pair<std::string, std::string>& p) const noexcept {
        const std::size_t a = std::hash<std::string>{}(p.first), b = std::hash<std::string>{}(p.second);
        return a ^ (b + 0x9E3779B97F4A7C15ULL + (a << 6) + (a >> 2));
    }
};

// The state of one placement run.
class BfsPlacement {
public:
    BfsPlacement(const std::vector<model::Room>& rooms, const std::vector<model::Connection>& connections)
        : rooms_(rooms), connections_(connections), adjacency_(adjacency(connections)) {
        for (const model::Room& r : rooms) {
            if (r.position) {
                fixedRooms_.emplace_back(&r, *r.position);
                fixedIds_.insert(r.id);
            }
            roomsById_[r.id] = &r;  // ids are unique; should one repeat, the later room wins
        }
        hasFixed_ = !fixedRooms_.empty();
        for (const model::Connection& c : connections) {
            connectionByPair_.try_emplace({c.from, c.to}, &c);
            connectionByPair_.try_emplace({c.to, c.from}, &c);
        }
    }

    std::map<std::string, Vec2> run() {
        seed();
        for (;;) {
            if (queue_.empty()) {
                // Stops as soon as no room is left unplaced, even when ids repeat.
                if (!hasFixed_ || positions_.size() == roomsById_.size()) break;
                seedNextComponent();
            }
            const auto [id, centre] = queue_.front();
            queue_.pop_front();
            std::vector<std::string> unplaced;
            if (const auto it = adjacency_.find(id); it != adjacency_.end())
                for (const std::string& n : it->second)
                    if (!positions_.contains(n)) unplaced.push_back(n);
            for (std::size_t k = 0; k < unplaced.size(); ++k)
                if (!positions_.contains(unplaced[k]))
                    placeNeighbour(id, centre, unplaced[k], listNumber(k));
        }
        placeLeftovers();
        return std::map<std::string, Vec2>(positions_.begin(), positions_.end());
    }

private:
    void place(const model::Room& room, Vec2 centre) {
        positions_[room.id] = centre;
        putRect(roomRect(room, centre));
        queue_.emplace_back(room.id, centre);
    }

    void putRect(RenderedRoom r) {
        right_ = rects_.size() == 0 ? r.x + r.width : std::max(right_, r.x + r.width);
        top_ = rects_.size() == 0 ? r.y : std::min(top_, r.y);
        rects_.put(std::move(r));
    }

    void layCorridor(const model::Connection& c) {
        for (const CorridorRect& p : layOutConnection(c, -1, rects_, fixedIds_).corridor.rects) {
            corridorIndex_.insert(corridorRects_.size(), SpatialIndex::Box{p.x, p.y, p.x + p.w, p.y + p.h});
            corridorRects_.push_back(p);
        }
    }

    void seed() {
        if (!hasFixed_) {
            const model::Room& start = startRoom(rooms_);
            place(start, snapToGrid(start, Vec2::zero));
            return;
        }
        for (const auto& [room, pos] : fixedRooms_) place(*room, gridToCentre(*room, pos));
        for (const model::Connection& c : connections_)
            if (fixedIds_.contains(c.from) && fixedIds_.contains(c.to)) layCorridor(c);
    }

    const model::Connection* connectionBetween(const std::string& a, const std::string& b) const {
        const auto it = connectionByPair_.find({a, b});
        return it == connectionByPair_.end() ? nullptr : it->second;
    }

    void placeNeighbour(const std::string& placedId, Vec2 placedCentre, const std::string& n, int k) {
        const model::Connection* connection = connectionBetween(placedId, n);
        const model::Room& room = *roomsById_.at(n);
        std::optional<Vec2> centre;
        if (connection != nullptr) {
            const model::Room& from = *roomsById_.at(connection->from);
            const model::Room& to = *roomsById_.at(connection->to);
            if (const auto offset = snappedExplicitOffset(*connection, from, to)) {
                centre = connection->from == placedId ? Vec2{placedCentre.x + offset->x, placedCentre.y + offset->y}
                                                      : Vec2{placedCentre.x - offset->x, placedCentre.y - offset->y};
            }
        }
        if (!centre) centre = searchPlacement(placedId, placedCentre, n, connection, room, k);
        positions_[n] = *centre;
        putRect(roomRect(room, *centre));
        if (connection != nullptr) layCorridor(*connection);
        queue_.emplace_back(n, *centre);
    }

    Vec2 searchPlacement(const std::string& placedId, Vec2 placedCentre, const std::string& n,
                         const model::Connection* connection, const model::Room& room, int k) {
        const model::Room& placedRoom = *roomsById_.at(placedId);
        const double angle = placementAngle(connection, placedId, k);
        const double gap = connection != nullptr && connection->length ? *connection->length * CellSize : 0.0;
        const Vec2 candidate = initialCandidate(connection, placedId, placedCentre, placedRoom, room, angle, gap);
        const Vec2 resolved = resolveCollision(n, connection, room, candidate, angle, gap);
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
        while (nextUnplaced_ < rooms_.size() && positions_.contains(rooms_[nextUnplaced_].id)) ++nextUnplaced_;
        const model::Room* start = nullptr;
        if (!positions_.contains("entrance"))
            if (const auto it = roomsById_.find("entrance"); it != roomsById_.end()) start = it->second;
        if (start == nullptr) start = &rooms_[nextUnplaced_];
        const model::GridPos pos{support::saturateToInt32(std::ceil(right_ / CellSize - 1e-6) + 2),
                               support::saturateToInt32(std::floor(top_ / CellSize + 1e-6))};
        place(*start, gridToCentre(*start, pos));
    }

    void placeLeftovers() {
        double maxX = 0.0;
        bool first = true;
        for (const auto& [id, c] : positions_) {
            maxX = first ? c.x : std::max(maxX, c.x);
            first = false;
        }
        int i = 0;
        for (const model::Room& r : rooms_) {
            if (positions_.contains(r.id)) continue;
            positions_[r.id] = Vec2{maxX + 200.0 * i + 200, 0.0};
            ++i;
        }
    }

    const std::vector<model::Room>& rooms_;
    const std::vector<model::Connection>& connections_;
    std::map<std::string, std::vector<std::string>> adjacency_;
    std::vector<std::pair<const model::Room*, model::GridPos>> fixedRooms_;
    bool hasFixed_ = false;
    FixedIds fixedIds_;
    std::unordered_map<std::string, const model::Room*> roomsById_;
    std::unordered_map<std::pair<std::string, std::string>, const model::Connection*, PairHash> connectionByPair_;
    std::unordered_map<std::string, Vec2> positions_;
    std::deque<std::pair<std::string, Vec2>> queue_;
    RoomTable rects_;
    std::vector<CorridorRect> corridorRects_;
    SpatialIndex corridorIndex_;
    // Scratch space of the candidate checks, reused from candidate to candidate.
    RenderedRoom candidate_;
    std::vector<CorridorRect> pieces_;
    double right_ = 0.0;
    double top_ = 0.0;
    std::size_t nextUnplaced_ = 0;
};

} // namespace

std::map<std::string, Vec2> placeRooms(const std::vector<model::Room>& rooms,
                                       const std::vector<model::Connection>& connections) {
    if (rooms.empty()) return {};
    return BfsPlacement(rooms, connections).run();
}

} // namespace quorvel::dungeon::LayoutEngine
