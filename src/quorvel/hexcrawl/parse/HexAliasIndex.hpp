#pragma once
// The import aliases of a hexcrawl description, for finding which aliases an icon key begins with.
// A key "a.b.c" may begin with the aliases "a" and "a.b"; walking a trie finds them in time linear in
// the key, where testing every alias (or every prefix) would be quadratic in the description.
#include <string_view>
#include <vector>

#include "quorvel/model/Imports.hpp"

namespace quorvel::hexcrawl {

class HexAliasIndex {
public:
    // Keeps pointers into `aliases`, which must outlive the index.
    explicit HexAliasIndex(const model::Imports::Aliases& aliases);

    struct Hit {
        std::string_view alias;
        std::string_view iconSet;
        std::string_view name;  // the key after the alias and its "."
    };
    // Every alias the key begins with, followed by ".", in alias (string) order.
    std::vector<Hit> hits(std::string_view key) const;

private:
    // One node per alias byte, children as a sibling list: a few bytes per byte of the aliases.
    struct Node {
        int firstChild = -1;
        int nextSibling = -1;
        const model::Imports::Aliases::value_type* alias = nullptr;
        char c = 0;
    };
    int child(int node, char c) const;
    std::vector<Node> nodes_;
};

} // namespace quorvel::hexcrawl
