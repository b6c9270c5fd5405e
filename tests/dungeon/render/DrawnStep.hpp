#pragma once
// The text one drawing step of the dungeon renderer writes, for tests that look at a step alone:
// the step runs as the document runs it, writing into a BlockWriter.
#include "quorvel/dungeon/render/SvgStringRendererDetail.hpp"

#include <string>

namespace quorvel::dungeon::testing {

template <typename Step, typename... Args>
std::string drawn(Step step, Args&&... args) {
    return SvgStringRenderer::written([&](furniture::SvgText::BlockWriter& out) { step(out, args...); });
}

} // namespace quorvel::dungeon::testing
