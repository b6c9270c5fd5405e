// The name checks run on a parsed manual map, with the lines of its declarations found afterwards.
#include "quorvel/dungeon/parse/DslParserDetail.hpp"

#include "quorvel/model/DslText.hpp"
#include "quorvel/support/Numbers.hpp"
#include "quorvel/support/Text.hpp"

#include <unordered_set>

namespace quorvel::dungeon::DslParser {

namespace {

int lineNumber(const support::LineReader& reader) {
    return support::clampToInt32(static_cast<std::int64_t>(reader.taken()));
}

} // namespace

int roomLineOf(std::string_view text, std::string_view id, int n) {
    int seen = 0;
    support::LineReader reader(text);
    for (std::string_view line; reader.next(line);) {
        std::string_view t = support::trim(line);
        if (!t.starts_with("room")) continue;
        auto w = words(t);
        if (w.size() >= 2 && w[0] == "room" && w[1] == id && seen++ == n) return lineNumber(reader);
    }
    return 1;
}

int connectLineOf(std::string_view text, const Connection& connection, int n) {
    // A block runs while lines are indented or blank, so blocks inside a layer block reach to its end.
    // A "connect:" line matches when the first "from" and the first "to" line after it lie in its run
    // and name the connection's rooms. The runs of the "connect:" lines still open all end at the same
    // line, so one pass decides them in order.
    struct Open {
        int line;
        std::optional<std::string_view> from;
        std::optional<std::string_view> to;
    };
    std::vector<Open> open;
    int seen = 0;
    std::optional<int> found;
    auto close = [&] {
        for (const Open& o : open) {
            if (found) break;
            if (o.from == std::string_view(connection.from) && o.to == std::string_view(connection.to) && seen++ == n)
                found = o.line;
        }
        open.clear();
    };
    support::LineReader reader(text);
    for (std::string_view line; reader.next(line) && !found;) {
        if (!isBlockLine(line)) close();
        if (found) break;
        std::string_view t = support::trim(line);
        if (t == "connect:") {
            open.push_back(Open{lineNumber(reader), std::nullopt, std::nullopt});
            continue;
        }
        if (open.empty() || !isBlockLine(line)) continue;
        auto m = splitKeyValue(t);
        if (!m) continue;
        std::string_view key = support::trim(m->key);
        if (key != "from" && key != "to") continue;
        std::string_view value = unquoteValue(m->value);
        for (Open& o : open) {
            std::optional<std::string_view>& slot = key == "from" ? o.from : o.to;
            if (!slot) slot = value;
        }
    }
    if (!found) close();
    return found.value_or(1);
}

std::expected<DungeonMap, ParseError> validateMap(DungeonMap map, std::string_view text) {
    const auto* manual = map.source.getIf<DungeonMapSource::Manual>();
    if (!manual) return map;
    // Only asked whether it holds a name, never walked, so its order reaches no result.
    std::unordered_set<std::string_view> ids;
    ids.reserve(manual->rooms.size());
    for (const Room& room : manual->rooms) {
        if (!ids.insert(room.id).second)
            return std::unexpected(makeError("Duplicate room id '" + room.id + "'", roomLineOf(text, room.id, 1), room.id));
    }
    for (const Connection& c : manual->connections) {
        if (c.from == c.to)
            return std::unexpected(makeError("Room '" + c.from + "' can't connect to itself", connectLineOf(text, c, 0)));
    }
    for (const Connection& c : manual->connections) {
        if (ids.contains(c.from) && ids.contains(c.to)) continue;
        const std::string& name = ids.contains(c.from) ? c.to : c.from;
        return std::unexpected(makeError("connect " + c.from + " -> " + c.to + ": no room named '" + name + "'",
                                         connectLineOf(text, c, 0), name));
    }
    for (const Room& room : manual->rooms) {
        if (auto message = checkContour(room)) return std::unexpected(makeError(*message, roomLineOf(text, room.id, 0)));
    }
    for (const FreeCorridor& corridor : map.extras.corridors) {
        for (const std::optional<std::string>& end : {corridor.from, corridor.to}) {
            if (!end || ids.contains(*end)) continue;
            int line = 1;
            const std::string fromLine = "from: " + *end, toLine = "to: " + *end;
            support::LineReader reader(text);
            for (std::string_view l; reader.next(l);) {
                std::string_view t = support::trim(l);
                if (t == fromLine || t == toLine) {
                    line = lineNumber(reader);
                    break;
                }
            }
            return std::unexpected(makeError("connect: no room named '" + *end + "'", line, *end));
        }
    }
    return map;
}

} // namespace quorvel::dungeon::DslParser
