// Unique, valid ids for the clip paths of one document.
#include "quorvel/dungeon/render/SvgStringRendererDetail.hpp"

#include "quorvel/support/Text.hpp"

namespace quorvel::dungeon::SvgStringRenderer {

namespace {

// XML 1.0 name characters without ":", so the id is also usable in url(#...).
bool isNameStart(char32_t c) {
    return (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameChar(char32_t c) {
    return isNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

std::string sanitize(std::string_view wanted) {
    std::string out;
    std::size_t i = 0;
    while (i < wanted.size()) {
        const std::size_t at = i;
        const char32_t c = support::nextCodePoint(wanted, i);
        // A malformed byte decodes as U+FFFD, which is a name character, so write the replacement itself.
        if (c == 0xFFFD || !isNameChar(c)) out += c == 0xFFFD ? "\xEF\xBF\xBD" : "_";
        else out.append(wanted.substr(at, i - at));
    }
    if (out.empty()) return "id";
    std::size_t j = 0;
    if (!isNameStart(support::nextCodePoint(out, j))) out.insert(0, "id-");
    return out;
}

} // namespace

bool isXmlName(std::string_view id) {
    if (id.empty() || !support::isValidUtf8(id)) return false;
    std::size_t i = 0;
    if (!isNameStart(support::nextCodePoint(id, i))) return false;
    while (i < id.size()) {
        if (!isNameChar(support::nextCodePoint(id, i))) return false;
    }
    return true;
}

void DocumentIds::reserve(const std::string& wanted) {
    if (isXmlName(wanted)) reserved_.insert(wanted);
}

std::string DocumentIds::claim(const std::string& wanted) {
    const bool valid = isXmlName(wanted);
    if (valid && !given_.contains(wanted)) {
        given_.insert(wanted);
        return wanted;
    }
    const std::string base = valid ? wanted : sanitize(wanted);
    if (!valid && !given_.contains(base) && !reserved_.contains(base)) {
        given_.insert(base);
        return base;
    }
    // Each rejected candidate is an id already given or reserved, so this ends.
    std::uint64_t& k = nextSuffix_.try_emplace(base, 2).first->second;
    while (true) {
        std::string candidate = base + "-" + std::to_string(k++);
        if (!given_.contains(candidate) && !reserved_.contains(candidate)) {
            given_.insert(candidate);
            return candidate;
        }
    }
}

} // namespace quorvel::dungeon::SvgStringRenderer
