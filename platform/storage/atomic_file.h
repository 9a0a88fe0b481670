// Whole-file reads and crash-safe whole-file writes for the data folder.
//
// Write puts the new content in a temporary file beside the target, flushes it to the disk and renames
// it over the target, so at every moment the target holds either the old or the new content in full.
// Read takes a whole file up to a size cap and tells a missing file apart from one that is there but
// cannot be used. MoveAside keeps an unusable file beside its place as "<name>.corrupt" (or
// "<name>.corrupt.1", ".2", ... when earlier ones exist), never replacing an earlier one, so nothing
// that was on the disk is ever lost.
//
// Paths are plain strings; nothing here logs: the callers report with the file's meaning.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

enum class FileReadStatus {
    Ok,        // `content` holds the whole file
    Missing,   // nothing at the path
    TooLarge,  // larger than the cap; not read
    Failed,    // there, but not a readable regular file; `problem` says why
};

struct FileRead {
    FileReadStatus status = FileReadStatus::Missing;
    std::string content;
    std::string problem;  // empty for Ok and Missing
};

class AtomicFile {
  public:
    // Replaces the whole file at `path` with `content`, creating the folder if needed. On failure it
    // returns false, sets `problem`, leaves the old file untouched and removes its temporary file.
    static bool Write(const std::string& path, std::string_view content, std::string* problem = nullptr);

    // Reads the whole file at `path` when it is at most `maxBytes` long.
    static FileRead Read(const std::string& path, std::size_t maxBytes);

    // Writes a copy of the file at `path` under the first free "<path>.corrupt", "<path>.corrupt.1",
    // ... name and returns that name; the file itself stays. Used for a record that loads but must be
    // mended: the copy holds exactly what was on the disk before anything is written over it. On
    // failure returns "" and sets `problem`.
    static std::string CopyAside(const std::string& path, std::string* problem = nullptr);

    // Deletes the temporary files that Write leaves beside `path` when the process dies in the middle
    // of it (".<name>.tmp.XXXXXX"), and nothing else. A data folder belongs to one running game, so
    // every such file is stale once its store opens. Returns how many went.
    static int RemoveStaleTemporaries(const std::string& path);

    // Renames `path` to the first free "<path>.corrupt", "<path>.corrupt.1", ... and returns the new
    // path; on failure returns "" and sets `problem`, and the file stays where it was.
    static std::string MoveAside(const std::string& path, std::string* problem = nullptr);
};

}  // namespace platform
