// The dungeon renderer alone, on laid-out maps of growing size built directly (no parse, no layout).
#include "quorvel/dungeon/render/SvgStringRendererDetail.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

using namespace quorvel;

// Rooms on a grid, each joined to its right-hand neighbour by a corridor with a door at both ends,
// with a few features, walls and stairways, like a generated dungeon of that many rooms.
dungeon::RenderedMap gridMap(int rooms) {
    dungeon::RenderedMap m;
    const int side = static_cast<int>(std::ceil(std::sqrt(rooms)));
    for (int i = 0; i < rooms; ++i) {
        dungeon::RenderedRoom r;
        r.name = "room" + std::to_string(i);
        r.label = "Room number " + std::to_string(i);
        r.x = (i % side) * 180.0;
        r.y = (i / side) * 180.0;
        r.width = 120;
        r.height = 90;
        if (i % 7 == 3) r.shape = model::RoomShape::Cave{};
        if (i % 11 == 5) r.shape = model::RoomShape::HalfDisc{model::WallSide::North};
        if (i % 5 == 0) r.features.push_back(model::RoomFeature::Stairs{model::StairDir::Up, model::WallSide::North, {}, 0});
        if (i % 6 == 1) r.features.push_back(model::RoomFeature::Window{model::WallSide::South});
        m.rooms.push_back(r);
        if (i % side + 1 < side && i + 1 < rooms) {
            dungeon::RenderedCorridor c;
            c.from = r.name;
            c.to = "room" + std::to_string(i + 1);
            c.index = static_cast<int>(m.corridors.size());
            c.rects = {dungeon::CorridorRect{r.x + 120, r.y + 30, 60, 30, true, false}};
            m.corridors.push_back(c);
            for (double x : {r.x + 120, r.x + 180}) {
                dungeon::RenderedDoor d;
                d.at = {x, r.y + 45};
                d.angle = 90;
                d.span = 30;
                d.fromRoom = c.from;
                d.toRoom = c.to;
                d.connectionIndex = c.index;
                d.doorType = c.index % 3 == 0 ? model::DoorType::Closed : model::DoorType::Open;
                m.doors.push_back(d);
            }
        }
    }
    m.x = -20;
    m.y = -20;
    m.width = side * 180.0 + 40;
    m.height = side * 180.0 + 40;
    m.labelStyle = model::LabelStyle::Legend;
    m.compass = model::Compass{model::Corner::TopRight, 0};
    m.scale = model::MapScale{5, "ft", model::Corner::BottomLeft};
    m.coords = true;
    return m;
}

void BM_RenderDungeon(benchmark::State& state) {
    const dungeon::RenderedMap map = gridMap(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string svg = dungeon::SvgStringRenderer::render(map, icons::IconFetcher::none());
        bytes = svg.size();
        benchmark::DoNotOptimize(svg);
    }
    state.counters["svg_bytes"] = static_cast<double>(bytes);
    // Time per room, to compare sizes: the renderer's work should grow no faster than the map.
    state.counters["per_room"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_RenderDungeon)->Arg(10)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// Every room on a layer of its own: the layer groups must not copy the whole map each.
void BM_RenderManyLayers(benchmark::State& state) {
    dungeon::RenderedMap map = gridMap(static_cast<int>(state.range(0)));
    for (auto& room : map.rooms) room.layer = room.name;
    for (auto _ : state) benchmark::DoNotOptimize(dungeon::SvgStringRenderer::render(map, icons::IconFetcher::none()));
}
BENCHMARK(BM_RenderManyLayers)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// Crossing corridors stress the wall cutting, which must not look at every other piece.
void BM_CorridorWalls(benchmark::State& state) {
    dungeon::RenderedMap m;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        dungeon::RenderedCorridor c;
        c.index = i;
        c.rects = {dungeon::CorridorRect{i * 45.0, 0, 30, 3000, false, false},
                   dungeon::CorridorRect{0, i * 45.0, 3000, 30, true, false}};
        m.corridors.push_back(c);
    }
    namespace S = dungeon::SvgStringRenderer;
    for (auto _ : state)
        benchmark::DoNotOptimize(S::written([&](S::BlockWriter& out) { S::corridorWallsStep(out, m); }));
}
BENCHMARK(BM_CorridorWalls)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
