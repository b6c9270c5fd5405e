#pragma once
// The editor site quoted in the usage text; the editor link's own default once that is built.
#include <string>

namespace quorvel::cli {

inline std::string editorDefaultBaseUrl() { return "https://quorvel.example/"; }

} // namespace quorvel::cli
