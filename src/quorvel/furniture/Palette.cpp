/*
 * Maps each edge kind to a fixed colour constant, with blue also covering values outside the
 * enumerators.
 */
#include "quorvel/furniture/Palette.hpp"

namespace quorvel::furniture::Palette {

std::string_view edgeColor(model::EdgeKind kind) {
    switch (kind) {
        case model::EdgeKind::Road: return brown;
        case model::EdgeKind::Path: return gray;
        case model::EdgeKind::River: return blue;
    }
    return blue;
}

} // namespace quorvel::furniture::Palette
