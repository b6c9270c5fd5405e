#include "quorvel/hexcrawl/render/DocumentBuffer.hpp"

#include <algorithm>
#include <cstring>

namespace quorvel::hexcrawl {

DocumentBuffer& DocumentBuffer::operator+=(std::string_view text) {
    size_ += text.size();
    while (!text.empty()) {
        if (blocks_.empty() || blocks_.back().size() == blockBytes_) {
            blocks_.emplace_back();
            // Only a document past its first block is large: its later blocks take their room at once.
            if (blocks_.size() > 1) blocks_.back().reserve(blockBytes_);
        }
        std::string& block = blocks_.back();
        const std::size_t part = std::min(blockBytes_ - block.size(), text.size());
        if (block.size() + part > block.capacity())
            block.reserve(std::min(std::max(block.capacity() * 2, block.size() + part), blockBytes_));
        block.append(text.data(), part);
        text.remove_prefix(part);
    }
    return *this;
}

DocumentBuffer& DocumentBuffer::operator+=(char c) { return *this += std::string_view(&c, 1); }

void DocumentBuffer::append(std::initializer_list<std::string_view> pieces) {
    for (std::string_view piece : pieces) *this += piece;
}

std::string DocumentBuffer::take() {
    if (blocks_.size() == 1) {
        std::string whole = std::move(blocks_.front());
        blocks_.clear();
        size_ = 0;
        return whole;
    }
    std::string whole;
    // Written block by block, without first filling the new string: its pages are taken only as the
    // blocks they replace are released.
    whole.resize_and_overwrite(size_, [this](char* data, std::size_t) {
        std::size_t at = 0;
        for (std::string& block : blocks_) {
            std::memcpy(data + at, block.data(), block.size());
            at += block.size();
            std::string().swap(block);
        }
        return at;
    });
    blocks_.clear();
    size_ = 0;
    return whole;
}

} // namespace quorvel::hexcrawl
