#pragma once
// A large document written in blocks of fixed capacity. A string growing by doubling copies all it holds
// at every growth, holding the old and the new buffer at once; blocks are never copied while the
// document is written. take() joins them into one string, releasing each block as soon as it is copied,
// so the document is held about once, plus one block.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::hexcrawl {

class DocumentBuffer {
public:
    // Above the largest threshold at which malloc serves a block from its own mapping (32 MiB), so a
    // released block goes back to the system at once; pages of a block not yet written take no memory.
    static constexpr std::size_t defaultBlockBytes = std::size_t{64} << 20;

    explicit DocumentBuffer(std::size_t blockBytes = defaultBlockBytes) : blockBytes_(blockBytes) {}

    DocumentBuffer& operator+=(std::string_view text);
    DocumentBuffer& operator+=(char c);
    void append(std::initializer_list<std::string_view> pieces);
    std::size_t size() const { return size_; }
    // The whole document; the buffer is left empty.
    std::string take();

private:
    std::size_t blockBytes_;
    std::vector<std::string> blocks_;
    std::size_t size_ = 0;
};

} // namespace quorvel::hexcrawl
