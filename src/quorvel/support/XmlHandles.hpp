#pragma once
// Owning handles for libxml2 objects, and the casts between libxml2's xmlChar text and ours, for the
// few places that read or rewrite markup with a real XML parser.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <string_view>

namespace quorvel::support::xml {

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct ContextFree {
    void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};
struct BufferFree {
    void operator()(xmlBuffer* buffer) const { xmlBufferFree(buffer); }
};
struct NsListFree {
    void operator()(xmlNs* list) const { xmlFreeNsList(list); }
};
struct XmlFree {
    void operator()(xmlChar* text) const { xmlFree(text); }
};

// libxml2 text as ours; a missing text is empty.
inline std::string_view view(const xmlChar* text) {
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

// A NUL-terminated text of ours as libxml2's.
inline const xmlChar* xml(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

} // namespace quorvel::support::xml
