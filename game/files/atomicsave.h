// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a file of ours is written: a new file beside it, renamed over the old one.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kemuret {

enum class SaveResult { Saved, Declined, Failed };

// A question to the person saving, in German, before the save goes ahead where it changes
// more than the file's bytes (a read-only file, an owner that cannot be kept ...). True to
// go ahead.
using SaveQuestion = std::function<bool(const std::string& question)>;

// Replaces the file at `path` (bytes as the file system has them) by `bytes`, atomically:
// everything goes to a new file in the same folder, which is checked at every write,
// given the old file's owner, group, extended attributes and mode, synced and only then
// renamed over the old one. On any failure the old file is left as it was, the new one is
// removed, and `error` holds the true reason in German.
// A link is followed: the file it points to is replaced, the link stays. A link in a sticky
// folder that everyone may write is not followed unless it is the saver's or the folder
// owner's (the kernel's fs.protected_symlinks, applied to every link on the way whatever the
// machine says). A file with more than one name is refused (a rename would part it from its
// other names), and so is a link loop, a file or folder locked against change, and a file
// that changed (its bytes, times, place or names) between the look and the replace; a new
// mode or owner given to it meanwhile is what the saved file gets. Where the save would replace a read-only
// file, or could not keep all of the above, `ask` decides (Declined on no); without `ask` the save is refused
// with the reason. A temporary file that a killed save of the same file left behind is removed.
SaveResult saveWorldFile(const std::filesystem::path& path, std::string_view bytes, const SaveQuestion& ask,
                         std::string& error);

// The plain save: saveWorldFile without anyone to ask.
bool saveWorldFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// The German sentence for a failed save with the system's error number `err`.
std::string saveFailureText(int err);

}  // namespace kemuret
