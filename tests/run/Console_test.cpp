// Messages on standard error show control characters as escapes.
#include "quorvel/run/Console.hpp"

#include <gtest/gtest.h>

#include <string>

using quorvel::run::visibleText;

TEST(Console, ControlCharactersBecomeEscapes) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // Line breaks are escaped but tabs are not. The bytes c2 80 to c2 9f encode the control
    // characters U+0080 to U+009F and are shown by code point, while c2 a0 lies just past them and
    // stays. Bytes that are not valid UTF-8 are shown singly.
    const Case cases[] = {
        {"plain text, \u00e9 and \u2603 \\ kept", "plain text, \u00e9 and \u2603 \\ kept"},
        {"tab\tstays", "tab\tstays"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"\x1b]0;title\x07\x1b[2J", "\\x1b]0;title\\x07\\x1b[2J"},
        {"line\r\nbreaks\n", "line\\x0d\\x0abreaks\\x0a"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xc2\x80 \xc2\x9b \xc2\x9f \xc2\xa0", "c1 \\u0080 \\u009b \\u009f \xc2\xa0"},
        {"bytes \xff \x9b \xe2\x82", "bytes \\xff \\x9b \\xe2\\x82"},
        {"\xEF\xBF\xBD is a character", "\xEF\xBF\xBD is a character"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(visibleText(c.text), c.shown) << c.text;
}
