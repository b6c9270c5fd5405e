// The name checks run on a parsed manual map, with the lines of its declarations found afterwards.
#include "quorvel/dsl/DslParserDetail.hpp"

#include "quorvel/dsl/DslText.hpp"
#include "quorvel/support/Regex.hpp"
#include "quorvel/support/Text.hpp"

#include <set>

namespace quorvel::dsl::DslParser {

// Counts n from zero over the declarations of the same id, since seen goes up only when the line
// names that id: n = 0 finds the first and n = 1 the second. The result is a one-based line
// number, and 1 when there are too few matches.
int roomLineOf(const Lines& lines, std::string_view id, int n) {
    int seen = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto w = words(support::trim(lines[i]));
        if (w.size() >= 2 && w[0] == "room" && w[1] == id && seen++ == n) return static_cast<int>(i) + 1;
    }
    return 1;
}

int connectLineOf(const Lines& lines, const Connection& connection, int n) {
    static const support::Regex keyValuePattern(R"(^([^:]+):(.*)$)");
    // A block runs while lines are indented or blank, so blocks inside a layer block reach to its end.
    // One backward pass gives, for every line, where its run ends and the next "from" and "to" lines,
    // so that many such blocks stay linear.
    const std::size_t count = lines.size();
    // The extra entry at index count stands for the end of the text, so the pass can read j + 1 on
    // the last line and a "connect:" on the last line still has a valid start.
    std::vector<std::size_t> runEnd(count + 1, count), nextFrom(count + 1, count), nextTo(count + 1, count);
    std::vector<std::optional<std::string_view>> values(count);
    for (std::size_t j = count; j-- > 0;) {
        runEnd[j] = isBlockLine(lines[j]) ? runEnd[j + 1] : j;
        nextFrom[j] = nextFrom[j + 1];
        nextTo[j] = nextTo[j + 1];
        auto m = keyValuePattern.fullMatch(support::trim(lines[j]));
        if (!m) continue;
        std::string_view key = support::trim(m->view(1));
        if (key != "from" && key != "to") continue;
        values[j] = unquoteValue(m->view(2));
        (key == "from" ? nextFrom : nextTo)[j] = j;
    }
    int seen = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (support::trim(lines[i]) != "connect:") continue;
        std::size_t start = i + 1, end = runEnd[start];
        // Only the first "from" and first "to" after the header count. The bound check must come
        // before the dereference: it rejects keys of a later block as well as the index count,
        // which has no entry in values. With "connect:" at index 0, "from" at 1, "to" at 2 and an
        // unindented line at 3, end is 3 and both keys belong to the block.
        bool fromMatches = nextFrom[start] < end && *values[nextFrom[start]] == connection.from;
        bool toMatches = nextTo[start] < end && *values[nextTo[start]] == connection.to;
        if (fromMatches && toMatches && seen++ == n) return static_cast<int>(i) + 1;
    }
    return 1;
}

// Reports only the first problem, so the order of the checks decides which message is shown. A map
// whose source is not Manual passes unchecked.
std::expected<DungeonMap, ParseError> validateMap(DungeonMap map, const Lines& lines) {
    const auto* manual = map.source.getIf<DungeonMapSource::Manual>();
    if (!manual) return map;
    // The views point into the room ids held by map, so the rooms must stay unchanged while this
    // set is in use.
    std::set<std::string_view> ids;
    for (const Room& room : manual->rooms) {
        // The insert fails at the second room with an id, hence n = 1 to point at the repeat and
        // not at the first declaration.
        if (!ids.insert(room.id).second)
            return std::unexpected(makeError("Duplicate room id '" + room.id + "'", roomLineOf(lines, room.id, 1), room.id));
    }
    for (const Connection& c : manual->connections) {
        // Runs before the check for unknown names, so an undeclared room joined to itself is
        // reported as a self-connection.
        if (c.from == c.to)
            return std::unexpected(makeError("Room '" + c.from + "' can't connect to itself", connectLineOf(lines, c, 0)));
    }
    for (const Connection& c : manual->connections) {
        if (ids.contains(c.from) && ids.contains(c.to)) continue;
        // When both ends are unknown, the from end is the one named.
        const std::string& name = ids.contains(c.from) ? c.to : c.from;
        return std::unexpected(makeError("connect " + c.from + " -> " + c.to + ": no room named '" + name + "'",
                                         connectLineOf(lines, c, 0), name));
    }
    for (const Room& room : manual->rooms) {
        // Ids are unique by this point, so the first declaration found is this room's.
        if (auto message = checkContour(room)) return std::unexpected(makeError(*message, roomLineOf(lines, room.id, 0)));
    }
    for (const FreeCorridor& corridor : map.extras.corridors) {
        for (const std::optional<std::string>& end : {corridor.from, corridor.to}) {
            // An absent end names no room, so there is nothing to look up.
            if (!end || ids.contains(*end)) continue;
            int line = 1;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                std::string_view t = support::trim(lines[i]);
                if (t == "from: " + *end || t == "to: " + *end) {
                    line = static_cast<int>(i) + 1;
                    break;
                }
            }
            return std::unexpected(makeError("connect: no room named '" + *end + "'", line, *end));
        }
    }
    return map;
}

} // namespace quorvel::dsl::DslParser
