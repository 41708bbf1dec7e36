#pragma once

#include <string>
#include <string_view>

namespace quillon::io {

// Where a folder takes no nameless file, a save's new file has a name from the start
// (".quillon-" and six letters or digits), and the save holds a lock (flock) on it while it
// lives. A save that was killed leaves its file behind, unlocked.

inline constexpr std::string_view TemporaryPrefix = ".quillon-";

// Whether `name` is one a save gives its new file: the prefix and six of [A-Za-z0-9].
[[nodiscard]] bool IsTemporaryName(std::string_view name);

// Removes the files of `folder` that a save left behind: named as IsTemporaryName tells, regular
// files of this user, whose lock no live program holds. Anything it cannot check stays.
void RemoveStaleTemporaryFiles(const std::string& folder);

} // namespace quillon::io
