#pragma once
// Files written for the user (settings, project files, thumbnails) are
// replaced whole or not at all: the bytes go to a temporary file beside the
// target, written straight through and synced, which is then renamed over
// the target. A full disk or a cut-off write therefore fails and leaves the
// old file as it was.

#include <string>

namespace Tarnel {

// False, with the old file untouched, on any error, and for a target that
// exists but is no regular file (a device or a pipe is not turned into a
// plain file). A link is followed: the file it names is replaced; but a link
// that another user owns in a folder that others may write to is never
// followed, and the call fails. Stale
// temporaries of the same target, left by a process that was killed while
// it saved, are removed.
bool replaceFile(const std::string& path, const std::string& bytes);

// Every byte to the descriptor, again after an interrupted write; false on
// the first write that fails.
bool writeAll(int fd, const std::string& bytes);

}  // namespace Tarnel
