#pragma once
// The maps the whole-run benchmarks draw, made in code so every figure names the same work.
#include <algorithm>
#include <string>

namespace quorvel::bench {

// N rooms on a grid, each joined to its east and south neighbours, with labels, features and doors.
inline std::string dungeonOf(int rooms) {
    const int perRow = 10;
    std::string text = "map dungeon \"Bench " + std::to_string(rooms) + "\"\n  compass: tr\n  scale: 5 ft br\n\n";
    for (int i = 0; i < rooms; ++i) {
        const int col = i % perRow, row = i / perRow;
        text += "room r" + std::to_string(i) + " 4x3 pos: " + std::to_string(col * 7) + "," + std::to_string(row * 6) + "\n";
        text += "  label: Room " + std::to_string(i) + "\n";
        if (i % 3 == 0) text += "  stairs: down east\n";
        if (i % 4 == 1) text += "  window: n\n";
        text += "\n";
    }
    for (int i = 0; i < rooms; ++i) {
        const int col = i % perRow;
        for (int next : {col + 1 < perRow ? i + 1 : -1, i + perRow}) {
            if (next < 0 || next >= rooms) continue;
            text += "connect:\n  from: r" + std::to_string(i) + "\n    door:\n      type: " +
                    (next % 2 == 0 ? "closed" : "open") + "\n  to: r" + std::to_string(next) + "\n\n";
        }
    }
    return text;
}

// A sheet of side x side hexes in bands of plains with a forest zone in every band, soft edges off.
inline std::string hexcrawlOf(int side) {
    std::string text = "map hexcrawl \"Bench " + std::to_string(side * side) + "\"\n  compass: tr\n  scale: 6 mi bl\n\n";
    for (int row = 0; row < side; row += 10) {
        const int last = std::min(side - 1, row + 10);
        text += "zone (0," + std::to_string(row) + ") (" + std::to_string(side - 1) + "," + std::to_string(last) +
                ")\n  terrain: plains\n";
        text += "zone (2," + std::to_string(row) + ") (" + std::to_string(side / 3) + "," + std::to_string(last) +
                ")\n  terrain: forest\n  label: \"Wood " + std::to_string(row) + "\"\n";
    }
    return text;
}

// side rows of side hexes, each row its own zone of another terrain than its neighbours, soft edges on:
// every hex lies on an edge between terrains, so the picture is nearly all soft terrain.
inline std::string softStripesOf(int side) {
    static constexpr const char* terrains[] = {"plains", "forest", "hills", "water", "swamp"};
    std::string text = "map hexcrawl \"Stripes " + std::to_string(side * side) + "\"\n  blur: on\n\n";
    for (int row = 0; row < side; ++row)
        text += "zone (0," + std::to_string(row) + ") (" + std::to_string(side - 1) + "," + std::to_string(row) +
                ")\n  terrain: " + terrains[row % 5] + "\n";
    return text;
}

} // namespace quorvel::bench
