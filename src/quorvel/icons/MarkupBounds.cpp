#include "quorvel/icons/MarkupBounds.hpp"

#include <libxml/encoding.h>

namespace quorvel::icons::MarkupBounds {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// What stands before an attribute's name: white space, the quote that closed the value before it, or
// (in markup the parser refuses) another "=". Reading back stops there, so no text is read back twice.
bool endsName(char c) { return isSpace(c) || c == '"' || c == '\'' || c == '=' || c == '<'; }

class Scan {
public:
    explicit Scan(std::string_view text) : text_(text) {}

    bool run() {
        while ((at_ = text_.find('<', at_)) != std::string_view::npos) {
            const std::string_view rest = text_.substr(at_);
            bool fine = false;
            if (rest.starts_with("<!--")) fine = skipPast("<!--", "-->");
            else if (rest.starts_with("<![CDATA[")) fine = skipPast("<![CDATA[", "]]>");
            else if (rest.starts_with("<?")) fine = skipPast("<?", "?>");
            else if (rest.starts_with("<!")) fine = documentType();
            else if (rest.starts_with("</")) fine = skipPast("</", ">");
            else fine = startTag();
            if (!fine) return false;
        }
        return true;
    }

private:
    // From the opening at at_ to just past the first end after it: "<!-->" opens a comment whose text
    // begins with ">", and does not end it.
    bool skipPast(std::string_view opening, std::string_view end) {
        const std::size_t found = text_.find(end, at_ + opening.size());
        if (found == std::string_view::npos) return false;
        at_ = found + end.size();
        return true;
    }

    // From an opening quote at at_ to just past its closing one.
    bool skipQuoted() {
        const std::size_t close = text_.find(text_[at_], at_ + 1);
        if (close == std::string_view::npos) return false;
        at_ = close + 1;
        return true;
    }

    // Up to (not past) the next ">" or "[" outside quoted literals.
    bool toDeclarationEnd() {
        while (at_ < text_.size() && text_[at_] != '>' && text_[at_] != '[') {
            if (text_[at_] == '"' || text_[at_] == '\'') {
                if (!skipQuoted()) return false;
            } else {
                ++at_;
            }
        }
        return at_ < text_.size();
    }

    // "<!DOCTYPE name [external id]", then at most an internal subset of white space, then ">". A
    // subset holding anything (a declaration, a comment, a reference) makes the document one we
    // refuse after parsing anyway, and reading it right here would take a parser of its own.
    bool documentType() {
        ++at_;
        if (!toDeclarationEnd()) return false;
        if (text_[at_] == '[') {
            ++at_;
            while (at_ < text_.size() && isSpace(text_[at_])) ++at_;
            if (at_ >= text_.size() || text_[at_] != ']') return false;
            ++at_;
            while (at_ < text_.size() && isSpace(text_[at_])) ++at_;
            if (at_ >= text_.size() || text_[at_] != '>') return false;
        }
        ++at_;
        return true;
    }

    // A start tag from its "<" to just past its ">": outside quoted values every "=" follows an
    // attribute's name.
    bool startTag() {
        std::size_t attributes = 0;
        for (++at_; at_ < text_.size(); ++at_) {
            const char c = text_[at_];
            if (c == '>') {
                ++at_;
                return true;
            }
            if (c == '<') return false;
            if (c == '"' || c == '\'') {
                if (!skipQuoted()) return false;
                --at_;
            } else if (c == '=') {
                if (++attributes > maxAttributesPerTag) return false;
                if (declaresNamespace() && ++declarations_ > maxNamespaceDeclarations) return false;
            }
        }
        return false;
    }

    // Whether the attribute whose "=" is at at_ is "xmlns" or "xmlns:...". Reads back over its name
    // once, so the scan stays linear.
    bool declaresNamespace() const {
        std::size_t end = at_;
        while (end > 0 && isSpace(text_[end - 1])) --end;
        std::size_t start = end;
        while (start > 0 && !endsName(text_[start - 1])) --start;
        const std::string_view name = text_.substr(start, end - start);
        return name == "xmlns" || name.starts_with("xmlns:");
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t declarations_ = 0;
};

} // namespace

bool withinParserBounds(std::string_view text) {
    // The parser converts a text whose first bytes say another encoding (EBCDIC, UTF-16, UCS-4), and
    // this scan reads bytes as ASCII: such a text is not an icon we take.
    if (text.size() >= 4) {
        const auto first = reinterpret_cast<const unsigned char*>(text.data());
        const xmlCharEncoding encoding = xmlDetectCharEncoding(first, 4);
        if (encoding != XML_CHAR_ENCODING_NONE && encoding != XML_CHAR_ENCODING_UTF8) return false;
    }
    return Scan(text).run();
}

} // namespace quorvel::icons::MarkupBounds
