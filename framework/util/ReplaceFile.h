#pragma once
// Files written for the user (settings, project files, thumbnails) are
// replaced whole or not at all: the bytes go to a temporary file beside the
// target, written straight through and synced, which is then renamed over
// the target. A full disk or a cut-off write therefore fails and leaves the
// old file as it was.
//
// Files the program writes into a folder on its own (a project's file, image
// list and thumbnails, an export's world file) are written below that folder
// without following any link on the way, whoever owns it: a project that
// came from someone else may hold links to anywhere, and unpacking it makes
// them the user's own.

#include <string>

namespace Tarnel {

// What became of a write.
struct WriteResult {
    enum Outcome {
        Written,
        RefusedLink,    // a link was found where a folder or the file was expected
        NoRegularFile,  // the target is a folder, a pipe or a device
        Failed,         // the write itself failed: a full disk, a folder that takes no files
    };
    Outcome outcome = Failed;
    // RefusedLink: the link as a path (the folder followed by the parts up
    // to the link).
    std::string link;

    explicit operator bool() const { return outcome == Written; }
};

// A replacement written and synced beside its target that takes the
// target's place only when committed; dropped uncommitted, it leaves
// nothing behind. For files that must change together: the last one is
// written before the first is committed.
class PendingFile {
public:
    PendingFile() = default;
    ~PendingFile();
    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&& other) noexcept;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Renames the temporary over the target; false when there is nothing to
    // commit or the rename fails (the temporary is then removed).
    bool commit();

private:
    friend WriteResult prepareFileBelow(const std::string&, const std::string&, const std::string&, PendingFile&);
    friend bool prepareFile(const std::string&, const std::string&, PendingFile&);

    // Takes the open folder over, then writes the temporary of `name` in it.
    // shownPath: the target as the result names it.
    WriteResult prepare(int folder, const std::string& name, const std::string& bytes, const std::string& shownPath);
    void discard();

    int folder_ = -1;  // descriptor of the target's folder
    std::string temporary_;
    std::string name_;
};

// Writes `bytes` for the file `relative` (parts joined by '/', none of them
// empty, "." or "..") below `folder` into a pending replacement. The folder
// itself is taken as it is; every part below it must be a real folder, and
// the file a regular file or missing, never a link. Folders are not made.
WriteResult prepareFileBelow(const std::string& folder, const std::string& relative, const std::string& bytes,
                             PendingFile& pending);

// prepareFileBelow, then commit.
WriteResult replaceFileBelow(const std::string& folder, const std::string& relative, const std::string& bytes);

// For a file the user named: false, with the old file untouched, on any
// error, and for a target that exists but is no regular file (a device or a
// pipe is not turned into a plain file). A link is followed: the file it
// names is replaced; but a link that another user owns in a folder that
// others may write to is never followed, and the call fails. Stale
// temporaries of the same target, left by a process that was killed while
// it saved, are removed.
bool replaceFile(const std::string& path, const std::string& bytes);
// replaceFile's checks and write, as a pending replacement.
bool prepareFile(const std::string& path, const std::string& bytes, PendingFile& pending);

// Every byte to the descriptor, again after an interrupted write; false on
// the first write that fails.
bool writeAll(int fd, const std::string& bytes);

// The first link met on the way from `folder` down to `path`, as a path;
// empty when there is none or `path` does not lie below `folder` (compared
// as written, parts of "." skipped). Parts that do not exist end the search.
std::string linkBelow(const std::string& folder, const std::string& path);

}  // namespace Tarnel
