#include "quorvel/icons/IconMarkup.hpp"

#include "quorvel/support/Text.hpp"

#include <climits>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <memory>
#include <vector>

namespace quorvel::icons::IconMarkup {

namespace {

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct BufferFree {
    void operator()(xmlBuffer* buffer) const { xmlBufferFree(buffer); }
};

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

std::string_view nameOf(const xmlChar* name) {
    return name ? std::string_view(reinterpret_cast<const char*>(name)) : std::string_view();
}

bool isDroppedElement(std::string_view name) {
    return equalsIgnoringCase(name, "script") || equalsIgnoringCase(name, "foreignObject") ||
           equalsIgnoringCase(name, "style");
}

bool isDroppedAttribute(xmlDoc* doc, xmlAttr* attribute) {
    std::string_view name = nameOf(attribute->name);
    if (name.size() >= 2 && equalsIgnoringCase(name.substr(0, 2), "on")) return true;
    if (!equalsIgnoringCase(name, "href")) return false;
    // Only a reference into the icon itself is kept.
    std::unique_ptr<xmlChar, decltype(xmlFree)> value(xmlNodeListGetString(doc, attribute->children, 1), xmlFree);
    std::string_view text = support::trimControlAndSpace(nameOf(value.get()));
    return text.empty() || text.front() != '#';
}

// Removes what must not be embedded from the children of root; true when anything was removed.
bool scrub(xmlDoc* doc, xmlNode* root) {
    bool changed = false;
    // An explicit stack: markup from outside decides the depth.
    std::vector<xmlNode*> pending;
    for (xmlNode* child = root->children; child; child = child->next) pending.push_back(child);
    while (!pending.empty()) {
        xmlNode* node = pending.back();
        pending.pop_back();
        if (node->type != XML_ELEMENT_NODE) continue;
        if (isDroppedElement(nameOf(node->name))) {
            xmlUnlinkNode(node);
            xmlFreeNode(node);
            changed = true;
            continue;
        }
        for (xmlAttr* attribute = node->properties; attribute;) {
            xmlAttr* next = attribute->next;
            if (isDroppedAttribute(doc, attribute)) {
                xmlRemoveProp(attribute);
                changed = true;
            }
            attribute = next;
        }
        for (xmlNode* child = node->children; child; child = child->next) pending.push_back(child);
    }
    return changed;
}

} // namespace

std::optional<std::string> clean(std::string_view element, std::string_view body) {
    if (element.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    // XML allows no NUL character, and libxml2 takes one as the end of its input: whatever followed
    // it (an end tag without its start, say) would go unchecked into the body.
    if (element.find('\0') != std::string_view::npos) return std::nullopt;
    // No DTD is loaded and no entity is expanded: an entity other than the five predefined ones is an
    // error, so the markup cannot pull in files or grow without bound.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    std::unique_ptr<xmlDoc, DocFree> doc(
        xmlReadMemory(element.data(), static_cast<int>(element.size()), nullptr, "UTF-8", options));
    if (!doc) return std::nullopt;
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root) return std::nullopt;
    if (!scrub(doc.get(), root)) return std::string(body);

    std::unique_ptr<xmlBuffer, BufferFree> buffer(xmlBufferCreate());
    if (!buffer) return std::nullopt;
    for (xmlNode* child = root->children; child; child = child->next) {
        if (xmlNodeDump(buffer.get(), doc.get(), child, 0, 0) < 0) return std::nullopt;
    }
    std::string_view text(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                          static_cast<std::size_t>(xmlBufferLength(buffer.get())));
    text = support::trimControlAndSpace(text);
    if (text.empty()) return std::nullopt;
    return std::string(text);
}

} // namespace quorvel::icons::IconMarkup
