#include "quorvel/furniture/Palette.hpp"

namespace quorvel::render::Palette {

std::string_view edgeColor(dsl::EdgeKind kind) {
    switch (kind) {
        case dsl::EdgeKind::Road: return brown;
        case dsl::EdgeKind::Path: return gray;
        case dsl::EdgeKind::River: return blue;
    }
    return blue;
}

} // namespace quorvel::render::Palette
