// The statements of a description assembled into its map.
#include "quorvel/dungeon/parse/DslParserDetail.hpp"

namespace quorvel::dungeon::DslParser {

// The statement is moved into the list with push_back, so its rooms, paths or items aren't copied.
Stmts single(Stmt statement) {
    Stmts out;
    out.push_back(std::move(statement));
    return out;
}

// Each statement kind has an overload of its own and there is no catch-all, so a kind added to
// Stmt stops the build here until someone decides its layer. A layer statement answers with its
// own name, which keeps a layer in the list even when nothing is placed on it.
std::optional<std::string> layerOf(const Stmt& statement) {
    struct Of {
        std::optional<std::string> operator()(const RoomStmt& s) const { return s.room.layer; }
        std::optional<std::string> operator()(const ConnStmt& s) const { return s.connection.layer; }
        std::optional<std::string> operator()(const CorridorStmt& s) const { return s.corridor.layer; }
        std::optional<std::string> operator()(const WallStmt& s) const { return s.wall.layer; }
        std::optional<std::string> operator()(const StairwayStmt& s) const { return s.stairway.layer; }
        std::optional<std::string> operator()(const DoorStmt& s) const { return s.door.layer; }
        std::optional<std::string> operator()(const LayerStmt& s) const { return s.name; }
        std::optional<std::string> operator()(const NoteStmt&) const { return std::nullopt; }
        std::optional<std::string> operator()(const GenStmt&) const { return std::nullopt; }
    };
    return std::visit(Of{}, statement);
}

// Layers come out in the order they are first mentioned, whether by an element or by a layer
// statement: a room on "b", a layer statement "a", then a wall on "b" give b, a.
std::vector<LayerSpec> collectLayers(const Stmts& statements) {
    std::vector<std::string> names;
    std::set<std::string, std::less<>> seen;
    for (const Stmt& s : statements) {
        auto name = layerOf(s);
        if (name && seen.insert(*name).second) names.push_back(*name);
    }
    // One pass for the opacities, so that many layers stay linear.
    std::map<std::string, double, std::less<>> opacity;
    for (const Stmt& s : statements) {
        // The last opacity given for a name wins, and a layer statement without one leaves an
        // earlier value alone: 0.5 followed by a bare statement stays 0.5.
        if (auto* layer = std::get_if<LayerStmt>(&s); layer && layer->opacity) opacity[layer->name] = *layer->opacity;
    }
    std::vector<LayerSpec> specs;
    specs.reserve(names.size());
    for (const std::string& name : names) {
        auto it = opacity.find(name);
        specs.push_back(LayerSpec{name, it == opacity.end() ? 1.0 : it->second});
    }
    return specs;
}

DungeonMap assembleMap(MapMeta meta, Stmts statements) {
    DungeonMap map;
    map.meta = std::move(meta);
    // The layers are read before the statements are moved into the map.
    map.extras.layers = collectLayers(statements);
    // Points into statements, which is neither resized nor moved before the source is taken at the
    // end. Only the first generate statement is kept.
    GenStmt* generated = nullptr;
    DungeonMapSource::Manual manual;
    int roomsSoFar = 0;
    // Layer statements match no branch here, since their names and opacities are already in
    // extras.layers.
    for (Stmt& s : statements) {
        if (auto* g = std::get_if<GenStmt>(&s)) {
            if (!generated) generated = g;
        } else if (auto* r = std::get_if<RoomStmt>(&s)) {
            manual.rooms.push_back(std::move(r->room));
            ++roomsSoFar;
        } else if (auto* c = std::get_if<ConnStmt>(&s)) {
            manual.connections.push_back(std::move(c->connection));
        } else if (auto* n = std::get_if<NoteStmt>(&s)) {
            map.notes.push_back(std::move(n->note));
        } else if (auto* w = std::get_if<WallStmt>(&s)) {
            ThickWall wall = std::move(w->wall);
            // Records where the wall stands among the rooms of the text: for room, room, wall,
            // room it gets 2.
            wall.roomsBefore = roomsSoFar;
            map.extras.walls.push_back(std::move(wall));
        } else if (auto* st = std::get_if<StairwayStmt>(&s)) {
            map.extras.stairways.push_back(std::move(st->stairway));
        } else if (auto* d = std::get_if<DoorStmt>(&s)) {
            map.extras.doors.push_back(std::move(d->door));
        } else if (auto* fc = std::get_if<CorridorStmt>(&s)) {
            map.extras.corridors.push_back(std::move(fc->corridor));
        }
    }
    // A generate statement becomes the source in place of the manual rooms and connections; walls,
    // doors, stairways, corridors and notes are kept either way.
    if (generated) {
        map.source = std::move(generated->source);
    } else {
        map.source = std::move(manual);
    }
    return map;
}

} // namespace quorvel::dungeon::DslParser
