/*
 * Stores the aliases in a trie held in one vector, with nodes linked by index and the root at 0.
 * The constructor adds the aliases byte by byte, and hits walks a key down the same links,
 * collecting an alias at each dot it passes.
 */
#include "quorvel/hexcrawl/parse/HexAliasIndex.hpp"

namespace quorvel::hexcrawl {

using namespace model;

HexAliasIndex::HexAliasIndex(const Imports::Aliases& aliases) : nodes_(1) {
    for (const auto& entry : aliases) {
        int node = 0;
        for (const char c : entry.first) {
            int next = child(node, c);
            if (next < 0) {
                next = static_cast<int>(nodes_.size());
                Node created;
                created.c = c;
                // The new node goes to the front of its parent's sibling list. Nodes are reached
                // by index because push_back may move the vector's storage.
                created.nextSibling = nodes_[static_cast<std::size_t>(node)].firstChild;
                nodes_.push_back(created);
                nodes_[static_cast<std::size_t>(node)].firstChild = next;
            }
            node = next;
        }
        nodes_[static_cast<std::size_t>(node)].alias = &entry;
    }
}

int HexAliasIndex::child(int node, char c) const {
    // At most 256 siblings: a bounded walk.
    for (int k = nodes_[static_cast<std::size_t>(node)].firstChild; k >= 0;
         k = nodes_[static_cast<std::size_t>(k)].nextSibling) {
        if (nodes_[static_cast<std::size_t>(k)].c == c) return k;
    }
    return -1;
}

std::vector<HexAliasIndex::Hit> HexAliasIndex::hits(std::string_view key) const {
    std::vector<Hit> out;
    int node = 0;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const Node& here = nodes_[static_cast<std::size_t>(node)];
        // A prefix that is an alias, followed by ".", is a hit; shorter prefixes come first in string order.
        if (key[i] == '.' && here.alias != nullptr)
            out.push_back({here.alias->first, here.alias->second, key.substr(i + 1)});
        node = child(node, key[i]);
        // No alias continues with this byte, so longer prefixes cannot match either. A key equal
        // to an alias gives no hit for it, as no dot follows.
        if (node < 0) break;
    }
    return out;
}

} // namespace quorvel::hexcrawl
