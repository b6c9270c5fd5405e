#include "quorvel/hexcrawl/render/LoopPath.hpp"

#include "quorvel/support/LocaleFree.hpp"

namespace quorvel::hexcrawl::LoopPath {

// Appended piece by piece: a map writes millions of points, and each joined temporary would be one
// more allocation per point.
void appendPoint(std::string& out, support::Vec2 p) {
    support::LocaleFree::appendOneDecimal(out, p.x);
    out += ',';
    support::LocaleFree::appendOneDecimal(out, p.y);
}

std::string pointText(support::Vec2 p) {
    std::string out;
    appendPoint(out, p);
    return out;
}

void appendPolygon(std::string& out, const TerrainBleed::Loop& loop) {
    for (std::size_t i = 0; i < loop.size(); ++i) {
        out += i == 0 ? 'M' : 'L';
        appendPoint(out, loop[i]);
    }
    out += 'Z';
}

std::string polygon(const TerrainBleed::Loop& loop) {
    std::string out;
    appendPolygon(out, loop);
    return out;
}

std::string polygons(const std::vector<TerrainBleed::Loop>& loops) {
    std::string out;
    for (std::size_t i = 0; i < loops.size(); ++i) {
        if (i > 0) out += ' ';
        appendPolygon(out, loops[i]);
    }
    return out;
}

} // namespace quorvel::hexcrawl::LoopPath
