#pragma once
// Small text steps of the dungeon language shared by its readers.
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::model::DslText {

// The language's "\s": space, tab, LF, FF, CR.
bool isPatternSpace(char c);

// Splits at runs of "\s"; empty words at the end are dropped, a leading run gives one empty first
// word (the classic split of a text at "\s+").
std::vector<std::string_view> splitPattern(std::string_view text);
// The same without any empty word.
std::vector<std::string_view> words(std::string_view text);

// Every comma with the "\s" around it becomes a bare ",".
std::string tightenCommas(std::string_view text);

// Trailing Unicode white space removed.
std::string_view stripTrailing(std::string_view text);

// The first 40 characters (code points) of a text, for messages.
std::string_view first40(std::string_view text);

// Trimmed, then one leading and one trailing double quote removed (each where present).
std::string_view unquoteValue(std::string_view text);

// Locale-free lower case, as every keyword is compared.
std::string lowerWord(std::string_view text);

// A line is indented when it begins with a space or a tab.
bool isIndented(std::string_view line);

// Leading space characters (tabs not counted).
std::size_t leadingSpaces(std::string_view line);

} // namespace quorvel::model::DslText
