#pragma once
// How much of an icon we take from outside (a download, or a cache file anybody could have written).
#include <cstddef>

namespace quorvel::icons {

// Real icons are a few kilobytes; a downloaded document or a cache file above this is no icon. It
// keeps a lying server or a planted file from filling memory; what a picture may hold of all its
// icons together is bounded apart (maxIconBytesPerPicture).
inline constexpr std::size_t maxIconBytes = std::size_t{1} << 20;

} // namespace quorvel::icons
