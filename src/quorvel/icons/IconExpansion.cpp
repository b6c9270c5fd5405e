#include "quorvel/icons/IconExpansion.hpp"

#include <algorithm>
#include <utility>

namespace quorvel::icons::IconExpansion {

std::optional<std::uint64_t> referencedCopies(const std::vector<Element>& elements, const std::vector<std::size_t>& tops,
                                              std::uint64_t limit) {
    // size[e]: the elements e stands for once drawn, itself included. Sizes saturate at cap, which is
    // enough to tell "more than limit copies" apart.
    const std::uint64_t cap = std::uint64_t{elements.size()} + limit + 1;
    auto add = [cap](std::uint64_t a, std::uint64_t b) { return std::min(cap, a + b); };

    enum class State : unsigned char { New, Open, Done };
    std::vector<State> state(elements.size(), State::New);
    std::vector<std::uint64_t> size(elements.size(), 0);

    // Depth-first over "holds" and "draws" with an explicit stack: the markup decides the depth. An
    // element met again while it is still open is on a cycle.
    struct Frame {
        std::size_t element;
        std::size_t next; // the next successor to visit: children first, then draws
    };
    std::vector<Frame> stack;
    for (std::size_t top : tops) {
        if (state[top] != State::New) continue;
        state[top] = State::Open;
        stack.push_back({top, 0});
        while (!stack.empty()) {
            Frame& frame = stack.back();
            const Element& element = elements[frame.element];
            const std::size_t successors = element.children.size() + element.draws.size();
            if (frame.next == successors) {
                std::uint64_t total = 1;
                for (std::size_t child : element.children) total = add(total, size[child]);
                for (std::size_t drawn : element.draws) total = add(total, size[drawn]);
                size[frame.element] = total;
                state[frame.element] = State::Done;
                stack.pop_back();
                continue;
            }
            const std::size_t next = frame.next < element.children.size()
                                         ? element.children[frame.next]
                                         : element.draws[frame.next - element.children.size()];
            ++frame.next;
            if (state[next] == State::Open) return std::nullopt;
            if (state[next] == State::Done) continue;
            state[next] = State::Open;
            stack.push_back({next, 0});
        }
    }
    std::uint64_t drawn = 0;
    for (std::size_t top : tops) drawn = add(drawn, size[top]);
    // Elements not under any of the tops are not drawn at all; those under them are written once.
    std::uint64_t written = 0;
    for (State s : state) written += s == State::Done ? 1 : 0;
    return drawn > written ? drawn - written : 0;
}

} // namespace quorvel::icons::IconExpansion
