#include "quorvel/icons/IconMarkup.hpp"

#include "quorvel/icons/IconAllowList.hpp"
#include "quorvel/icons/IconExpansion.hpp"
#include "quorvel/icons/MarkupBounds.hpp"
#include "quorvel/support/Text.hpp"
#include "quorvel/support/XmlHandles.hpp"

#include <climits>
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvel::icons::IconMarkup {

namespace {

using namespace support::xml;

namespace Allow = IconAllowList;


bool isSvgOrNone(const xmlNs* ns) { return !ns || view(ns->href) == Allow::svgNamespace; }

std::string valueOf(xmlDoc* doc, const xmlAttr* attribute) {
    std::unique_ptr<xmlChar, XmlFree> value(xmlNodeListGetString(doc, attribute->children, 1));
    return std::string(view(value.get()));
}

// The attributeName of an animation element, if it has one.
std::optional<std::string> attributeName(xmlDoc* doc, const xmlNode* element) {
    for (const xmlAttr* a = element->properties; a; a = a->next)
        if (!a->ns && view(a->name) == "attributeName") return valueOf(doc, a);
    return std::nullopt;
}

// The node after `node` in document order, not entering node's children, never leaving `top`.
xmlNode* nextOutside(xmlNode* node, const xmlNode* top) {
    for (; node && node != top; node = node->parent)
        if (node->next) return node->next;
    return nullptr;
}

// Where the root element's tags end and begin in the text, noted while the parser reads it.
struct RootTags {
    int depth = 0;
    std::size_t startTagEnd = 0;  // the ">" (or "/" of "/>") of the root's start tag
    std::size_t endTagEnd = 0;    // just after the ">" of the root's end tag
    bool seen = false;
    bool closed = false;
    bool unreliable = false;      // the parser decoded the text, so its positions are not ours
    bool declares = false;        // the document type declares something
    bool failed = false;          // the parser reported an error
};

// The parser's position in the text. libxml2 converts a text whose first bytes say UTF-16 or
// EBCDIC: its offsets then count converted bytes, and the body is not taken from them.
std::optional<std::size_t> position(xmlParserCtxt* context) {
    const xmlParserInput* input = context->input;
    if (!input || !input->base || !input->cur || (input->buf && input->buf->encoder)) return std::nullopt;
    return static_cast<std::size_t>(input->consumed) + static_cast<std::size_t>(input->cur - input->base);
}

void startElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri, int nbNamespaces,
                  const xmlChar** namespaces, int nbAttributes, int nbDefaulted, const xmlChar** attributes) {
    xmlSAX2StartElementNs(ctx, localname, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted, attributes);
    auto* context = static_cast<xmlParserCtxt*>(ctx);
    auto* tags = static_cast<RootTags*>(context->_private);
    if (tags->depth++ == 0 && !tags->seen) {
        tags->seen = true;
        // Called with the parser on the start tag's closing ">" or "/>".
        if (auto at = position(context)) tags->startTagEnd = *at;
        else tags->unreliable = true;
    }
}

void endElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri) {
    xmlSAX2EndElementNs(ctx, localname, prefix, uri);
    auto* context = static_cast<xmlParserCtxt*>(ctx);
    auto* tags = static_cast<RootTags*>(context->_private);
    if (--tags->depth == 0 && !tags->closed) {
        tags->closed = true;
        // Called with the parser just after the end tag's ">".
        if (auto at = position(context)) tags->endTagEnd = *at;
        else tags->unreliable = true;
    }
}

// A document type that declares anything is refused: stop reading at its first declaration, before
// any entity is stored or expanded.
void refuseDeclaration(void* ctx) {
    auto* context = static_cast<xmlParserCtxt*>(ctx);
    static_cast<RootTags*>(context->_private)->declares = true;
    xmlStopParser(context);
}
void entityDeclaration(void* ctx, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) { refuseDeclaration(ctx); }
void attributeDeclaration(void* ctx, const xmlChar*, const xmlChar*, int, int, const xmlChar*, xmlEnumerationPtr tree) {
    xmlFreeEnumeration(tree); // ours to free
    refuseDeclaration(ctx);
}
void elementDeclaration(void* ctx, const xmlChar*, int, xmlElementContentPtr) { refuseDeclaration(ctx); }
void notationDeclaration(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) { refuseDeclaration(ctx); }
void unparsedEntityDeclaration(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*) {
    refuseDeclaration(ctx);
}

// Problems reach us through the context's state (wellFormed, errNo); nothing is printed. Validity
// reports (a bad xml:id, say) would otherwise go to standard error even with XML_PARSE_NOERROR.
// Every error refuses the document, so the parser stops at the first: left going, it reads on past
// the broken spot as it best can, and whatever it meets there would cost as much as in a sound one.
// It is stopped as xmlStopParser would, but with its input kept: an error can come while the parser
// still holds attribute values that point into that input, which xmlStopParser frees.
void stopAtError(void* ctx, xmlErrorPtr error) {
    if (!error || error->level < XML_ERR_ERROR) return;
    auto* context = static_cast<xmlParserCtxt*>(ctx);
    static_cast<RootTags*>(context->_private)->failed = true;
    context->instate = XML_PARSER_EOF;
    context->disableSAX = 1;
}

// The markup between the root's tags as written, or nothing when the positions do not fit the text.
std::optional<std::string_view> bodyAsWritten(std::string_view text, const RootTags& tags) {
    if (!tags.seen || !tags.closed || tags.unreliable) return std::nullopt;
    if (tags.startTagEnd >= text.size()) return std::nullopt;
    if (text[tags.startTagEnd] == '/') return std::string_view(); // <svg .../>
    if (text[tags.startTagEnd] != '>' || tags.endTagEnd > text.size() || tags.endTagEnd <= tags.startTagEnd + 1)
        return std::nullopt;
    // No "<" can stand inside an end tag, so the last one before its end is where it begins.
    const std::size_t endTagStart = text.rfind('<', tags.endTagEnd - 1);
    if (endTagStart == std::string_view::npos || endTagStart <= tags.startTagEnd || text[endTagStart + 1] != '/')
        return std::nullopt;
    return text.substr(tags.startTagEnd + 1, endTagStart - tags.startTagEnd - 1);
}

// Works the allow-list into the root's children.
class Cleaner {
public:
    Cleaner(xmlDoc* doc, xmlNode* root) : doc_(doc), root_(root) {}

    // False when the body holds what cannot be kept or mended (an entity reference, too deep a nesting,
    // too many copies, a reference cycle).
    bool run() {
        if (!dropElements()) return false;
        if (!collectElements()) return false;
        judgeAttributes();
        if (!declareOutsidePrefixes()) return false;
        auto copies = IconExpansion::referencedCopies(graph_, tops_, Allow::maxReferencedCopies);
        if (!copies || *copies > Allow::maxReferencedCopies) return false;
        copies_ = *copies;
        return true;
    }

    bool changed() const { return changed_; }
    std::uint64_t copies() const { return copies_; }

private:
    void drop(xmlNode* node) {
        xmlUnlinkNode(node);
        xmlFreeNode(node);
        changed_ = true;
    }

    // Elements not on the list go with all they hold, and so do processing instructions.
    bool dropElements() {
        for (xmlNode* node = root_->children; node;) {
            switch (node->type) {
            case XML_ELEMENT_NODE:
                if (isSvgOrNone(node->ns) && Allow::keepsElement(view(node->name), attributeName(doc_, node))) {
                    node = node->children ? node->children : nextOutside(node, root_);
                    continue;
                }
                break;
            case XML_TEXT_NODE:
            case XML_CDATA_SECTION_NODE:
            case XML_COMMENT_NODE:
                node = nextOutside(node, root_);
                continue;
            case XML_PI_NODE: break;
            default: return false; // entity references and the like: never in a document we accept
            }
            xmlNode* next = nextOutside(node, root_);
            drop(node);
            node = next;
        }
        return true;
    }

    // Numbers the kept elements in document order and notes the first element of each id; false when
    // they nest too deeply.
    bool collectElements() {
        std::unordered_map<const xmlNode*, std::size_t> indexOf;
        std::vector<std::size_t> depth;
        for (xmlNode* node = root_->children; node;) {
            if (node->type != XML_ELEMENT_NODE) {
                node = nextOutside(node, root_);
                continue;
            }
            const std::size_t index = elements_.size();
            elements_.push_back(node);
            graph_.emplace_back();
            indexOf.emplace(node, index);
            if (node->parent == root_) {
                tops_.push_back(index);
                depth.push_back(1);
            } else {
                const std::size_t parent = indexOf.at(node->parent);
                graph_[parent].children.push_back(index);
                depth.push_back(depth[parent] + 1);
            }
            if (depth.back() > Allow::maxNesting) return false;
            for (const xmlAttr* a = node->properties; a; a = a->next) {
                if (a->ns || view(a->name) != "id") continue;
                std::string id = valueOf(doc_, a);
                if (Allow::isReferencableId(id) && !firstWithId_.contains(id)) {
                    ids_.insert(id);
                    firstWithId_.emplace(std::move(id), index);
                }
            }
            node = node->children ? node->children : nextOutside(node, root_);
        }
        return true;
    }

    static Allow::AttributeSpace spaceOf(const xmlAttr* attribute) {
        if (!attribute->ns) return Allow::AttributeSpace::None;
        const std::string_view uri = view(attribute->ns->href);
        if (uri == Allow::xlinkNamespace) return Allow::AttributeSpace::Xlink;
        if (uri == Allow::xmlNamespace) return Allow::AttributeSpace::Xml;
        return Allow::AttributeSpace::Other;
    }

    void judgeAttributes() {
        for (std::size_t index = 0; index < elements_.size(); ++index) {
            xmlNode* element = elements_[index];
            for (xmlAttr* attribute = element->properties; attribute;) {
                xmlAttr* next = attribute->next;
                auto verdict = Allow::judgeAttribute(view(element->name), spaceOf(attribute), view(attribute->name),
                                                     valueOf(doc_, attribute), ids_);
                if (!verdict.keep) {
                    xmlRemoveProp(attribute);
                    changed_ = true;
                } else if (verdict.replacement) {
                    // A plain text value: nothing in it is read as markup or an entity.
                    xmlSetProp(element, attribute->name, xml(verdict.replacement->c_str()));
                    changed_ = true;
                }
                for (const std::string& id : verdict.drawn) graph_[index].draws.push_back(firstWithId_.at(id));
                attribute = next;
            }
            dropForeignDeclarations(element);
        }
    }

    // Declarations of other namespaces go: nothing that uses them is left.
    void dropForeignDeclarations(xmlNode* element) {
        xmlNs** link = &element->nsDef;
        while (*link) {
            xmlNs* ns = *link;
            const std::string_view uri = view(ns->href);
            const bool kept = ns->prefix ? Allow::keepsNamespace(uri) : uri == Allow::svgNamespace;
            if (kept) {
                link = &ns->next;
                continue;
            }
            *link = ns->next;
            // Kept alive until the document is gone, in case anything still points to it.
            ns->next = droppedNamespaces_.release();
            droppedNamespaces_.reset(ns);
            changed_ = true;
        }
    }

    // A prefix the body uses but that only the icon's root declares (xlink, typically) would be
    // undeclared in the map: declare it on the top-level element that holds the use.
    bool declareOutsidePrefixes() {
        for (std::size_t top : tops_) {
            xmlNode* topElement = elements_[top];
            std::map<std::string, std::string> needed; // prefix -> namespace
            auto note = [&](const xmlNode* at, const xmlNs* ns) {
                if (!ns || !ns->prefix || view(ns->prefix) == "xml") return;
                for (const xmlNode* n = at;; n = n->parent) {
                    for (const xmlNs* d = n->nsDef; d; d = d->next)
                        if (d->prefix && view(d->prefix) == view(ns->prefix)) return;
                    if (n == topElement) break;
                }
                needed.emplace(std::string(view(ns->prefix)), std::string(view(ns->href)));
            };
            for (xmlNode* node = topElement; node;) {
                if (node->type == XML_ELEMENT_NODE) {
                    note(node, node->ns);
                    for (const xmlAttr* a = node->properties; a; a = a->next) note(node, a->ns);
                }
                node = node->type == XML_ELEMENT_NODE && node->children ? node->children : nextOutside(node, topElement);
            }
            for (const auto& [prefix, uri] : needed) {
                if (!xmlNewNs(topElement, xml(uri.c_str()), xml(prefix.c_str()))) return false;
                changed_ = true;
            }
        }
        return true;
    }

    xmlDoc* doc_;
    xmlNode* root_;
    bool changed_ = false;
    std::uint64_t copies_ = 0;
    std::vector<xmlNode*> elements_;
    std::vector<IconExpansion::Element> graph_;
    std::vector<std::size_t> tops_;
    Allow::Ids ids_;
    std::map<std::string, std::size_t, std::less<>> firstWithId_;
    std::unique_ptr<xmlNs, NsListFree> droppedNamespaces_;
};

// The cleaned children of root written out: escaped text and attribute values, no comments.
std::optional<std::string> writeBody(xmlDoc* doc, xmlNode* root) {
    std::unique_ptr<xmlBuffer, BufferFree> buffer(xmlBufferCreate());
    if (!buffer) return std::nullopt;
    for (xmlNode* child = root->children; child; child = child->next) {
        if (child->type == XML_COMMENT_NODE) continue;
        if (xmlNodeDump(buffer.get(), doc, child, 0, 0) < 0) return std::nullopt;
    }
    std::string_view text(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                          static_cast<std::size_t>(xmlBufferLength(buffer.get())));
    return std::string(support::trimControlAndSpace(text));
}

} // namespace

std::optional<IconDocument> read(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    // XML allows no NUL character, and libxml2 takes one as the end of its input: whatever followed
    // it would go unchecked.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    if (!MarkupBounds::withinParserBounds(text)) return std::nullopt;

    std::unique_ptr<xmlParserCtxt, ContextFree> context(xmlNewParserCtxt());
    if (!context || !context->sax) return std::nullopt;
    RootTags tags;
    context->_private = &tags;
    context->sax->startElementNs = startElement;
    context->sax->endElementNs = endElement;
    context->sax->serror = stopAtError;
    context->sax->entityDecl = entityDeclaration;
    context->sax->attributeDecl = attributeDeclaration;
    context->sax->elementDecl = elementDeclaration;
    context->sax->notationDecl = notationDeclaration;
    context->sax->unparsedEntityDecl = unparsedEntityDeclaration;
    // No network, no DTD loading, no entity expansion (an entity other than the five predefined ones
    // is an error), so the markup cannot pull in files or grow without bound. The text is UTF-8
    // whatever its declaration says; CDATA sections are read as the text they hold.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC |
                        XML_PARSE_NOCDATA;
    std::unique_ptr<xmlDoc, DocFree> doc(
        xmlCtxtReadMemory(context.get(), text.data(), static_cast<int>(text.size()), nullptr, nullptr, options));
    // An entity reference the parser could not resolve is only an error, not a failure, when the
    // document names an outside DTD: refuse every error.
    if (tags.declares || tags.failed || !doc || !context->wellFormed || !context->nsWellFormed || context->errNo != XML_ERR_OK)
        return std::nullopt;
    // A document type may declare nothing: entities could hide markup, and attribute defaults would
    // add attributes and namespaces that the body as written does not show.
    if (context->hasPErefs || (doc->intSubset && doc->intSubset->children)) return std::nullopt;

    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root || view(root->name) != "svg" || !isSvgOrNone(root->ns)) return std::nullopt;
    auto asWritten = bodyAsWritten(text, tags);
    if (!asWritten) return std::nullopt;

    IconDocument icon;
    if (std::unique_ptr<xmlChar, XmlFree> viewBox(xmlGetNoNsProp(root, xml("viewBox"))); viewBox)
        icon.viewBox = std::string(view(viewBox.get()));

    Cleaner cleaner(doc.get(), root);
    if (!cleaner.run()) return std::nullopt;
    icon.referencedCopies = cleaner.copies();
    if (!cleaner.changed()) {
        icon.body = std::string(support::trimControlAndSpace(*asWritten));
        return icon;
    }
    // Written out as UTF-8 rather than as character references.
    if (!doc->encoding) doc->encoding = xmlStrdup(xml("UTF-8"));
    auto body = writeBody(doc.get(), root);
    if (!body) return std::nullopt;
    icon.body = std::move(*body);
    return icon;
}

} // namespace quorvel::icons::IconMarkup
