#pragma once
// Whether a text is a well-formed XML document whose root is an svg element.
#include <libxml/parser.h>

#include <string>

namespace quorvel::testing {

inline bool isSvgDocument(const std::string& text) {
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "picture.svg", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    const bool ok = doc != nullptr && xmlDocGetRootElement(doc) != nullptr &&
                    std::string(reinterpret_cast<const char*>(xmlDocGetRootElement(doc)->name)) == "svg";
    xmlFreeDoc(doc);
    return ok;
}

} // namespace quorvel::testing
