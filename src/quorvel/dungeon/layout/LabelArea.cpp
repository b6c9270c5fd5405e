#include "quorvel/dungeon/layout/LabelArea.hpp"

#include "quorvel/dungeon/layout/LayoutConstants.hpp"
#include "quorvel/dungeon/layout/OutlineGeometry.hpp"
#include "quorvel/support/Numbers.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace quorvel::dungeon {

using LayoutConstants::CellSize;

std::optional<LabelArea> labelArea(const RenderedRoom& room) {
    if (room.outline.empty()) return std::nullopt;
    const std::int64_t cols = support::roundHalfUp(room.width / CellSize);
    const std::int64_t rows = support::roundHalfUp(room.height / CellSize);
    if (cols <= 0 || rows <= 0) return std::nullopt;
    const double cost = static_cast<double>(rows) * static_cast<double>(cols) *
                        (static_cast<double>(cols) + static_cast<double>(room.outline.size()));
    if (cost > MaxLabelSearch) return std::nullopt;

    // Row by row, each column's run of inside squares ending in this row; every block whose bottom
    // row this is has its left column, its width and the least run over its columns as its height.
    // A block scores 1000 per square, less its distance from the middle of the box.
    std::vector<std::int64_t> runs(static_cast<std::size_t>(cols), 0);
    double bestScore = 0.0;
    std::int64_t bestCol = 0, bestRow = 0, bestWidth = 0, bestHeight = 0;
    for (std::int64_t row = 0; row < rows; ++row) {
        for (std::int64_t col = 0; col < cols; ++col) {
            const bool inside = insideOutline(room.outline, room.x + (static_cast<double>(col) + 0.5) * CellSize,
                                              room.y + (static_cast<double>(row) + 0.5) * CellSize);
            auto& run = runs[static_cast<std::size_t>(col)];
            run = inside ? run + 1 : 0;
        }
        for (std::int64_t left = 0; left < cols; ++left) {
            std::int64_t height = std::numeric_limits<std::int64_t>::max();
            for (std::int64_t right = left; right < cols; ++right) {
                height = std::min(height, runs[static_cast<std::size_t>(right)]);
                if (height <= 0) break;  // stays 0 for every wider block
                const std::int64_t width = right - left + 1, top = row - height + 1;
                const double score = static_cast<double>(width * height) * 1000 -
                                     (std::fabs(static_cast<double>(height) * 0.5 + static_cast<double>(top) -
                                                static_cast<double>(rows) * 0.5) +
                                      std::fabs(static_cast<double>(width) * 0.5 + static_cast<double>(left) -
                                                static_cast<double>(cols) * 0.5));
                if (score > bestScore) {
                    bestScore = score;
                    bestCol = left, bestRow = top, bestWidth = width, bestHeight = height;
                }
            }
        }
    }
    if (bestWidth == 0) return std::nullopt;
    return LabelArea{room.x + static_cast<double>(bestCol) * CellSize, room.y + static_cast<double>(bestRow) * CellSize,
                     static_cast<double>(bestWidth) * CellSize, static_cast<double>(bestHeight) * CellSize};
}

} // namespace quorvel::dungeon
