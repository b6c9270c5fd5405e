/*
 * Makes a uniquely named folder and ties its life to a cleanup slot, which doubles as the mark of
 * ownership. Creation fills the slot, a move passes it on, and discarding acts only while it is
 * set, so one object at a time deletes the folder.
 */
#include "quorvel/platform/PrivateFolder.hpp"

#include "quorvel/platform/SignalCleanup.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quorvel::platform {

std::expected<PrivateFolder, std::string> PrivateFolder::createIn(const std::string& parent, std::string_view prefix) {
    std::string pattern = parent.empty() ? std::string(".") : parent;
    if (pattern.back() != '/') pattern += '/';
    pattern.append(prefix);
    pattern += "XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs a writable, NUL-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // No interrupt between making the folder and recording it.
    CleanupSignalsBlocked blocked;
    if (::mkdtemp(name.data()) == nullptr)
        return std::unexpected("Cannot create a folder in " + parent + ": " + std::strerror(errno));
    auto slot = registerCleanupFolder(name.data());
    // Without a slot an interrupt could not find the folder, so creation fails; the folder is
    // still empty and rmdir is enough.
    if (!slot) {
        ::rmdir(name.data());
        return std::unexpected("Cannot create a folder in " + parent + ": too many temporary files at once");
    }
    return PrivateFolder(std::string(name.data()), *slot);
}

PrivateFolder::PrivateFolder(PrivateFolder&& other) noexcept
    : path_(std::move(other.path_)), cleanupSlot_(std::exchange(other.cleanupSlot_, std::nullopt)) {}

PrivateFolder& PrivateFolder::operator=(PrivateFolder&& other) noexcept {
    if (this != &other) {
        discard();
        path_ = std::move(other.path_);
        cleanupSlot_ = std::exchange(other.cleanupSlot_, std::nullopt);
    }
    return *this;
}

PrivateFolder::~PrivateFolder() { discard(); }

void PrivateFolder::discard() noexcept {
    if (!cleanupSlot_) return;
    removeTreeSignalSafe(path_.c_str());
    // Unregistered only once it is gone: an interrupt before that still deletes it.
    unregisterCleanupFile(*cleanupSlot_);
    cleanupSlot_.reset();
}

} // namespace quorvel::platform
