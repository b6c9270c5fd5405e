// The name checks run on a parsed manual map, with the lines of its declarations found afterwards.
#include "quorvel/dsl/DslParserDetail.hpp"

#include "quorvel/dsl/DslText.hpp"
#include "quorvel/support/Regex.hpp"
#include "quorvel/support/Text.hpp"

#include <set>

namespace quorvel::dsl::DslParser {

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
    int seen = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (support::trim(lines[i]) != "connect:") continue;
        Lines block;
        for (std::size_t j = i + 1; j < lines.size() && isBlockLine(lines[j]); ++j) block.push_back(lines[j]);
        std::optional<std::string> from, to;
        for (std::string_view line : dedent(block)) {
            auto m = keyValuePattern.fullMatch(support::trim(line));
            if (!m) continue;
            std::string_view key = support::trim(m->view(1));
            if (key == "from" && !from) from = std::string(unquoteValue(m->view(2)));
            if (key == "to" && !to) to = std::string(unquoteValue(m->view(2)));
        }
        if (from == connection.from && to == connection.to && seen++ == n) return static_cast<int>(i) + 1;
    }
    return 1;
}

std::expected<DungeonMap, ParseError> validateMap(DungeonMap map, const Lines& lines) {
    const auto* manual = map.source.getIf<DungeonMapSource::Manual>();
    if (!manual) return map;
    std::set<std::string_view> ids;
    for (const Room& room : manual->rooms) {
        if (!ids.insert(room.id).second)
            return std::unexpected(makeError("Duplicate room id '" + room.id + "'", roomLineOf(lines, room.id, 1), room.id));
    }
    for (const Connection& c : manual->connections) {
        if (c.from == c.to)
            return std::unexpected(makeError("Room '" + c.from + "' can't connect to itself", connectLineOf(lines, c, 0)));
    }
    for (const Connection& c : manual->connections) {
        if (ids.contains(c.from) && ids.contains(c.to)) continue;
        const std::string& name = ids.contains(c.from) ? c.to : c.from;
        return std::unexpected(makeError("connect " + c.from + " -> " + c.to + ": no room named '" + name + "'",
                                         connectLineOf(lines, c, 0), name));
    }
    for (const Room& room : manual->rooms) {
        if (auto message = checkContour(room)) return std::unexpected(makeError(*message, roomLineOf(lines, room.id, 0)));
    }
    for (const FreeCorridor& corridor : map.extras.corridors) {
        for (const std::optional<std::string>& end : {corridor.from, corridor.to}) {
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
