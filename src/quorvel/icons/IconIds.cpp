/*
 * Gives an icon's markup ids of its own by parsing it, putting a prefix before each id and before
 * the references to ids, and writing the markup out again. prefixFor derives the prefix from the
 * icon's set and name alone, so the same icon gets the same one on every run; withOwnIds takes it
 * and does the rewrite. For each attribute, rewritten picks the rule by namespace and name, and
 * the string helpers edit references inside longer values. References are changed without checking
 * that their target exists. The prefix is added unconditionally, so a second pass over the result
 * would prefix it twice.
 */
#include "quorvel/icons/IconIds.hpp"

#include "quorvel/support/XmlHandles.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <memory>

namespace quorvel::icons::IconIds {

namespace {

using namespace support::xml;

void ignoreError(void*, xmlErrorPtr) {}

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Function names in CSS ignore case, so "URL(#a)" counts as well.
bool isUrlFunction(std::string_view name) {
    return name.size() == 3 && lowerAscii(name[0]) == 'u' && lowerAscii(name[1]) == 'r' && lowerAscii(name[2]) == 'l';
}

// Every url( ... #id ... ) of a value or a style attribute, found as the allow-list finds them, with
// the prefix put after its "#".
std::string prefixedUrls(std::string_view value, std::string_view prefix) {
    // The value is copied in pieces: `copied` marks what is already in `out`, `at` is where the
    // scan goes on. With prefix "P-", "fill:url(#a)" has "(" at 8, its name from 5, "#" at 9 and
    // ")" at 11; ten characters are copied, then "P-", then the tail "a)", giving
    // "fill:url(#P-a)".
    std::string out;
    std::size_t copied = 0;
    std::size_t at = 0;
    while ((at = value.find('(', at)) != std::string_view::npos) {
        std::size_t start = at;
        while (start > 0 && isNameChar(value[start - 1])) --start;
        if (!isUrlFunction(value.substr(start, at - start))) {
            ++at;
            continue;
        }
        const std::size_t close = value.find(')', at);
        // An unclosed url( ends the scan, and the text not yet copied follows unchanged.
        if (close == std::string_view::npos) break;
        const std::size_t hash = value.find('#', at);
        // A "#" beyond the closing parenthesis belongs to something else, such as the colour in
        // "url(x) #fff".
        if (hash != std::string_view::npos && hash < close) {
            out.append(value.substr(copied, hash + 1 - copied));
            out.append(prefix);
            copied = hash + 1;
        }
        at = close + 1;
    }
    out.append(value.substr(copied));
    return out;
}

// A begin or end time list: each "id.begin", "id.end" or "id.event" (with or without an offset)
// names an element by id before its first ".". Offsets ("1.5s", "-2s") and plain events ("click")
// name none.
std::string prefixedTimes(std::string_view value, std::string_view prefix) {
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(value.find(';', start), value.size());
        std::size_t token = start;
        while (token < end && (value[token] == ' ' || value[token] == '\t' || value[token] == '\n' || value[token] == '\r'))
            ++token;
        const std::string_view item = value.substr(token, end - token);
        const std::size_t dot = item.find('.');
        // The dot > 0 test also guarantees that the item is not empty before front() is read.
        // "a.end+1.5s" is named, its first dot being at 1; "1.5s" is not, as it starts with a
        // digit.
        const bool named = dot != std::string_view::npos && dot > 0 && isLetter(item.front()) &&
                           std::all_of(item.begin(), item.begin() + static_cast<std::ptrdiff_t>(dot),
                                       [](char c) { return isNameChar(c) || c == ':'; });
        // White space before an item goes out ahead of the prefix, so "a.end; b.end" becomes
        // "Pa.end; Pb.end" for prefix "P".
        out.append(value.substr(start, token - start));
        if (named) out.append(prefix);
        out.append(item);
        if (end == value.size()) break;
        out += ';';
        start = end + 1;
    }
    return out;
}

std::string valueOf(xmlDoc* doc, const xmlAttr* attribute) {
    std::unique_ptr<xmlChar, XmlFree> value(xmlNodeListGetString(doc, attribute->children, 1));
    return std::string(view(value.get()));
}

// Only an id in no namespace counts, the same one that rewritten prefixes; xml:id does not.
bool hasId(const xmlNode* element) {
    for (const xmlAttr* a = element->properties; a; a = a->next)
        if (!a->ns && view(a->name) == "id") return true;
    return false;
}

// The value attribute `a` gets, or nothing when it stays.
std::optional<std::string> rewritten(const xmlAttr* a, const std::string& value, std::string_view prefix) {
    const std::string_view name = view(a->name);
    if (a->ns) {
        // A namespaced href, such as xlink:href, falls through to the "#" test at the end, as a
        // plain href does.
        if (view(a->ns->prefix) == "xml" || name != "href") return std::nullopt;
    } else if (name == "id") {
        return std::string(prefix) + value;
    } else if (name == "class") {
        // Class names are not ids, so they skip the url() scan that other attributes, style
        // included, go through.
        return std::nullopt;
    } else if (name == "begin" || name == "end") {
        std::string times = prefixedTimes(value, prefix);
        return times == value ? std::nullopt : std::optional(std::move(times));
    } else if (name != "href") {
        std::string urls = prefixedUrls(value, prefix);
        return urls == value ? std::nullopt : std::optional(std::move(urls));
    }
    if (!value.starts_with('#')) return std::nullopt;
    return "#" + std::string(prefix) + value.substr(1);
}

// The node after `node` in document order, entering its children, never leaving `top`.
xmlNode* nextInside(xmlNode* node, const xmlNode* top) {
    // Only elements are entered. Otherwise the walk climbs until an ancestor has a next sibling,
    // and reaching `top` ends it.
    if (node->type == XML_ELEMENT_NODE && node->children) return node->children;
    for (; node && node != top; node = node->parent)
        if (node->next) return node->next;
    return nullptr;
}

} // namespace

std::string prefixFor(std::string_view set, std::string_view name) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    auto mix = [&hash](char c) {
        // The cast keeps bytes from 0x80 up from being sign-extended, which would make the hash
        // depend on whether char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    };
    for (char c : set) mix(c);
    // The separator keeps ("ab", "c") and ("a", "bc") from hashing the same bytes.
    mix('\0');
    for (char c : name) mix(c);
    static constexpr char digits[] = "0123456789abcdef";
    std::string prefix = "qi";
    // Highest digit first with leading zeros kept, so the prefix is always 19 characters long.
    for (int shift = 60; shift >= 0; shift -= 4) prefix += digits[(hash >> shift) & 0xF];
    prefix += '-';
    return prefix;
}

std::optional<std::string> withOwnIds(std::string_view body, std::string_view prefix) {
    // No id attribute can be written without these letters.
    if (body.find("id") == std::string_view::npos) return std::string(body);

    // The wrapper gives the body the single root XML requires, whatever number of top-level
    // elements it has, and a default SVG namespace.
    const std::string document = "<svg xmlns=\"http://www.w3.org/2000/svg\">" + std::string(body) + "</svg>";
    // The parser takes the length as an int.
    if (document.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    std::unique_ptr<xmlParserCtxt, ContextFree> context(xmlNewParserCtxt());
    if (!context || !context->sax) return std::nullopt;
    context->sax->serror = ignoreError;
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC;
    std::unique_ptr<xmlDoc, DocFree> doc(xmlCtxtReadMemory(context.get(), document.data(),
                                                           static_cast<int>(document.size()), nullptr, "UTF-8", options));
    // Namespace errors count too: a body using xlink:href without declaring xlink itself gives
    // nothing.
    if (!doc || !context->wellFormed || !context->nsWellFormed || context->errNo != XML_ERR_OK) return std::nullopt;
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root) return std::nullopt;

    bool any = false;
    for (xmlNode* node = root->children; node && !any; node = nextInside(node, root))
        any = node->type == XML_ELEMENT_NODE && hasId(node);
    // "id" can also occur in words such as "width"; without a real id attribute the original text
    // is returned, not a reserialized one.
    if (!any) return std::string(body);

    for (xmlNode* node = root->children; node; node = nextInside(node, root)) {
        if (node->type != XML_ELEMENT_NODE) continue;
        for (xmlAttr* a = node->properties; a; a = a->next) {
            // valueOf returns the text with entities resolved; escaping is applied again when the
            // node is dumped.
            auto value = rewritten(a, valueOf(doc.get(), a), prefix);
            // A plain text value: nothing in it is read as markup or an entity. The attribute itself
            // stays in place, only its value changes.
            if (value && !xmlSetNsProp(node, a->ns, a->name, xml(value->c_str()))) return std::nullopt;
        }
    }

    // Written out as UTF-8 rather than as character references.
    if (!doc->encoding) doc->encoding = xmlStrdup(xml("UTF-8"));
    std::unique_ptr<xmlBuffer, BufferFree> buffer(xmlBufferCreate());
    if (!buffer) return std::nullopt;
    // Dumping the root's children one by one leaves the wrapper out, and format 0 adds no
    // indentation.
    for (xmlNode* child = root->children; child; child = child->next)
        if (xmlNodeDump(buffer.get(), doc.get(), child, 0, 0) < 0) return std::nullopt;
    // The buffer owns its content, so the text is copied before the buffer is freed.
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                       static_cast<std::size_t>(xmlBufferLength(buffer.get())));
}

} // namespace quorvel::icons::IconIds
