/*
 * Builds the editor link in one string: base address, fixed editor path, a readable slug if the
 * title yields one, then the compressed text.
 */
#include "quorvel/share/ShareLink.hpp"

#include "quorvel/model/MapKind.hpp"
#include "quorvel/support/LocaleFree.hpp"
#include "quorvel/share/LzString.hpp"
#include "quorvel/support/Text.hpp"

namespace quorvel::share::ShareLink {

std::string editorUrl(std::string_view text, std::string_view base) {
    std::string link(base);
    if (link.empty() || link.back() != '/') link += '/';
    link += editorPath;
    if (auto title = model::MapKind::title(text)) {
        std::string s = slug(*title);
        if (!s.empty()) link += s + "/";
    }
    link += LzString::compress(text);
    return link;
}

// Each run of other bytes becomes one hyphen: "Café -- Map 2!" gives "caf-map-2-", and the
// trailing hyphen is then dropped.
std::string slug(std::string_view title) {
    std::string lower = support::LocaleFree::lower(support::trim(title));
    std::string result;
    bool inRun = false;
    for (unsigned char c : lower) {
        // Every byte of a non-ASCII character falls in the run, so it becomes one "-" with its neighbours.
        bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (keep) {
            result += static_cast<char>(c);
            inRun = false;
        } else if (!inRun) {
            result += '-';
            inRun = true;
        }
    }
    // Runs are already collapsed, so one hyphen at most stands at either end. A title without
    // ASCII letters or digits ends up empty here, and editorUrl then leaves out the segment.
    if (!result.empty() && result.front() == '-') result.erase(0, 1);
    if (!result.empty() && result.back() == '-') result.pop_back();
    return result;
}

} // namespace quorvel::share::ShareLink
