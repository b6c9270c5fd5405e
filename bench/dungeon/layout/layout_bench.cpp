// Time to lay out one map: generated dungeons, and hand-written maps with hubs (one room with many
// neighbours), at growing sizes so the growth is visible.
#include "quorvel/dungeon/generate/DungeonGenerator.hpp"
#include "quorvel/dungeon/layout/LayoutEngine.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

using namespace quorvel;

model::DungeonMap generated(int rooms) {
    model::DungeonMap m;
    m.source = model::DungeonMapSource::Generated{rooms, std::nullopt, 7};
    return m;
}

// Hubs of twelve neighbours each, the hubs chained; every fifth neighbour has a length, every
// seventh a direction, sizes vary.
model::DungeonMap withHubs(int rooms) {
    model::DungeonMapSource::Manual src;
    const auto id = [](int i) {
        std::string s = std::to_string(i);
        s.insert(s.begin(), 'r');
        return s;
    };
    int lastHub = -1;
    for (int i = 0; i < rooms; ++i) {
        src.rooms.push_back(
            model::makeRoom(id(i), model::RoomSize{2 + i % 4, 2 + (i / 3) % 3}, std::nullopt, model::RoomShape::Rectangular{}));
        if (i % 13 == 0) {
            if (lastHub >= 0) src.connections.push_back(model::makeConnection(id(lastHub), id(i), {}, {}, 1, 2));
            lastHub = i;
            continue;
        }
        model::Connection c = model::makeConnection(id(lastHub), id(i), {}, {}, 1 + i % 2, std::nullopt);
        if (i % 5 == 0) c.length = 1;
        if (i % 7 == 0) c.direction = model::wallSideValues[static_cast<std::size_t>(i % 4)];
        src.connections.push_back(c);
    }
    model::DungeonMap m;
    m.source = src;
    return m;
}

// One room joined to every other: the searches around it fill up.
model::DungeonMap oneHub(int rooms) {
    model::DungeonMapSource::Manual src;
    for (int i = 0; i < rooms; ++i) {
        std::string id = std::to_string(i);
        id.insert(id.begin(), 'r');
        src.rooms.push_back(model::makeRoom(id, model::RoomSize{2 + i % 3, 2}, std::nullopt, model::RoomShape::Rectangular{}));
        if (i > 0) src.connections.push_back(model::makeConnection("r0", id, {}, {}, 1, std::nullopt));
    }
    model::DungeonMap m;
    m.source = src;
    return m;
}

// The shape of the side-by-side workload: each room joined to one of the six before it, a third as
// many loops to a room a little further on, sizes of 2 to 6 squares. Every neighbour is placed by
// the search, so this is the placement's common case.
model::DungeonMap localTree(int rooms) {
    std::minstd_rand rng(42);
    const auto upTo = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const auto id = [](int i) { return "r" + std::to_string(i); };
    model::DungeonMapSource::Manual src;
    for (int i = 0; i < rooms; ++i)
        src.rooms.push_back(model::makeRoom(id(i), model::RoomSize{2 + upTo(5), 2 + upTo(5)}, "Room " + std::to_string(i),
                                            model::RoomShape::Rectangular{}));
    for (int i = 1; i < rooms; ++i)
        src.connections.push_back(model::makeConnection(id(std::max(0, i - 6) + upTo(std::min(i, 6))), id(i), {}, {}, 1,
                                                        std::nullopt));
    for (int k = 0; k < rooms / 3; ++k) {
        const int a = upTo(rooms), b = std::min(rooms - 1, a + 2 + upTo(7));
        if (a != b) src.connections.push_back(model::makeConnection(id(a), id(b), {}, {}, 1, std::nullopt));
    }
    model::DungeonMap m;
    m.source = src;
    return m;
}

void layOut(benchmark::State& state, const model::DungeonMap& map) {
    for (auto _ : state) {
        dungeon::RenderedMap r = dungeon::LayoutEngine::layout(map);
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel(std::to_string(state.range(0)) + " rooms");
    // Time per room: flat as the map grows when nothing is worse than linear.
    state.counters["per_room"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void BM_GeneratedDungeon(benchmark::State& state) { layOut(state, generated(static_cast<int>(state.range(0)))); }
void BM_ManualWithHubs(benchmark::State& state) { layOut(state, withHubs(static_cast<int>(state.range(0)))); }
void BM_ManualOneHub(benchmark::State& state) { layOut(state, oneHub(static_cast<int>(state.range(0)))); }
void BM_LocalTree(benchmark::State& state) { layOut(state, localTree(static_cast<int>(state.range(0)))); }

BENCHMARK(BM_GeneratedDungeon)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManualWithHubs)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManualOneHub)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalTree)->Arg(30)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

} // namespace
