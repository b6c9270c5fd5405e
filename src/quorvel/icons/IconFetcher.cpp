#include "quorvel/icons/IconFetcher.hpp"

namespace quorvel::icons {

namespace {

class NoIcons final : public IconFetcher {
public:
    std::optional<FetchedIcon> fetch(const std::string&, const std::string&) override { return std::nullopt; }
};

} // namespace

IconFetcher& IconFetcher::none() {
    // Stateless, so one shared instance is safe.
    static NoIcons instance;
    return instance;
}

} // namespace quorvel::icons
