#include "quorvel/run/InkscapeSvg.hpp"

#include "quorvel/support/XmlHandles.hpp"

#include <climits>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <memory>
#include <vector>

namespace quorvel::run::InkscapeSvg {

namespace {

using namespace support::xml;

const xmlChar* xml(std::string_view text) { return reinterpret_cast<const xmlChar*>(text.data()); }

const xmlChar* hrefName = reinterpret_cast<const xmlChar*>("href");

// The plain href of an element that has no xlink:href beside it.
bool needsXlinkHref(xmlNode* element) {
    return xmlHasNsProp(element, hrefName, nullptr) != nullptr &&
           xmlHasNsProp(element, hrefName, xml(xlinkNamespace)) == nullptr;
}

// Adds xlink:href to every element that needs it; false when a namespace cannot be declared or reached.
bool addXlinkHrefs(xmlDoc* doc, xmlNode* root, bool& changed) {
    xmlNs* declaredOnRoot = nullptr;
    // An explicit stack: the depth of the document must not decide the depth of our calls.
    std::vector<xmlNode*> pending{root};
    while (!pending.empty()) {
        xmlNode* node = pending.back();
        pending.pop_back();
        if (node->type != XML_ELEMENT_NODE) continue;
        for (xmlNode* child = node->children; child; child = child->next) pending.push_back(child);
        if (!needsXlinkHref(node)) continue;
        // A declaration already in scope (and not hidden by a closer one of the same prefix) is used.
        xmlNs* ns = xmlSearchNsByHref(doc, node, xml(xlinkNamespace));
        if (!ns) {
            if (!declaredOnRoot) declaredOnRoot = xmlNewNs(root, xml(xlinkNamespace), xml("xlink"));
            if (!declaredOnRoot) return false;  // the root binds "xlink" to something else
            ns = xmlSearchNsByHref(doc, node, xml(xlinkNamespace));
            if (ns != declaredOnRoot) return false;  // a closer element binds "xlink" to something else
        }
        std::unique_ptr<xmlChar, XmlFree> value(xmlGetNoNsProp(node, hrefName));
        if (!value || !xmlSetNsProp(node, ns, hrefName, value.get())) return false;
        changed = true;
    }
    return true;
}

} // namespace

std::optional<std::string> withXlinkHrefs(std::string_view svg) {
    if (svg.find("href") == std::string_view::npos) return std::nullopt;
    if (svg.size() > static_cast<std::size_t>(INT_MAX) || svg.find('\0') != std::string_view::npos)
        return std::nullopt;
    // The renderers never declare entities; a document that does is drawn as it is rather than expanded.
    if (svg.find("<!ENTITY") != std::string_view::npos) return std::nullopt;
    // No network, no DTD, no entity expansion; HUGE because a large map has long paths and many elements.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE;
    std::unique_ptr<xmlDoc, DocFree> doc(
        xmlReadMemory(svg.data(), static_cast<int>(svg.size()), nullptr, "UTF-8", options));
    if (!doc) return std::nullopt;
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root) return std::nullopt;
    bool changed = false;
    if (!addXlinkHrefs(doc.get(), root, changed) || !changed) return std::nullopt;

    xmlChar* dumped = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(doc.get(), &dumped, &size, "UTF-8");
    std::unique_ptr<xmlChar, XmlFree> text(dumped);
    if (!text || size <= 0) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(text.get()), static_cast<std::size_t>(size));
}

} // namespace quorvel::run::InkscapeSvg
