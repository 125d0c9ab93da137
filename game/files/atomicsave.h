// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a file of ours is written: a new file beside it, renamed over the old one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kemuret {

// Replaces the file at `path` (bytes as the file system has them) by `bytes`, atomically:
// everything goes to a new file in the same folder, which is checked at every write,
// synced and only then renamed over the old one. On any failure the old file is left as
// it was, the new one is removed, and `error` holds the reason as one German sentence.
// A link is followed: the file it points to is replaced, the link stays.
bool saveWorldFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// The German sentence for a failed save with the system's error number `err`.
std::string saveFailureText(int err);

}  // namespace kemuret
