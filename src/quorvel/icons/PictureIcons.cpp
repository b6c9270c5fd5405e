#include "quorvel/icons/PictureIcons.hpp"

#include "quorvel/icons/IconIds.hpp"
#include "quorvel/icons/IconMarkup.hpp"

#include <algorithm>

namespace quorvel::icons {

std::optional<PictureIcon> forPicture(const std::string& set, const std::string& name, const FetchedIcon& icon) {
    auto body = IconIds::withOwnIds(icon.body, IconIds::prefixFor(set, name));
    if (!body) return std::nullopt;
    // Read again as a document of its own: the prefixed body is checked as a download is checked
    // (a body IconSvgParser gave comes back as it is) and what its references copy is counted.
    const auto document = IconMarkup::read("<svg xmlns=\"http://www.w3.org/2000/svg\">" + *body + "</svg>");
    if (!document) return std::nullopt;
    std::string kept = std::move(document->body);
    const auto written = static_cast<std::uint64_t>(std::count(kept.begin(), kept.end(), '<'));
    return PictureIcon{FetchedIcon{icon.viewBox, std::move(kept)}, written, document->referencedCopies};
}

IconCost symbolCost(const PictureIcon& icon, std::uint64_t uses) {
    const std::uint64_t bytes = icon.icon.body.size();
    // Saturates: any answer above the budget means "too much".
    const std::uint64_t perUse = 1 + icon.referenced;
    if (uses > maxIconCopiesPerPicture / perUse) return {maxIconCopiesPerPicture + 1, bytes};
    return {1 + icon.written + uses * perUse, bytes};
}

IconCost inlineCost(const PictureIcon& icon) {
    return {1 + icon.written + icon.referenced, icon.icon.body.size()};
}

bool IconBudget::spend(IconCost cost) {
    if (cost.elements > left_.elements || cost.bytes > left_.bytes) return false;
    left_.elements -= cost.elements;
    left_.bytes -= cost.bytes;
    return true;
}

std::optional<FetchedIcon> PictureIconFetcher::fetch(const std::string& set, const std::string& name) {
    auto fetched = underlying_.fetch(set, name);
    if (!fetched) return std::nullopt;
    auto key = std::make_pair(set, name);
    auto known = prepared_.find(key);
    if (known == prepared_.end() || known->second.source != *fetched) {
        auto icon = forPicture(set, name, *fetched);
        known = prepared_.insert_or_assign(std::move(key), Prepared{std::move(*fetched), std::move(icon)}).first;
    }
    const std::optional<PictureIcon>& icon = known->second.icon;
    if (!icon || !budget_.spend(inlineCost(*icon))) return std::nullopt;
    return icon->icon;
}

} // namespace quorvel::icons
