#pragma once
// Facts about the system we run on.
#include <optional>
#include <string>

namespace quorvel::platform {

// Ends every message line we write.
std::string lineSeparator();

// The operating-system name, lower case, fixed when the program is built ("linux" here).
std::string osName();

std::optional<std::string> environmentVariable(const std::string& name);

// $HOME, else the password database's entry, else ".".
std::string homeFolder();

// True when running with the super-user's rights.
bool runningAsRoot();

} // namespace quorvel::platform
