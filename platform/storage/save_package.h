// The save package: stores one JSON record per path and loads it back.
//
// Save replaces the whole file at the path with the record, atomically (see atomic_file.h). Load reads
// it back. Both deliver their answer through the callback before they return, on the caller's thread.
//
// Load's answers:
//   Success    the file holds a JSON object; the callback gets it (never null with Success);
//   EmptyData  nothing has been saved at the path (no file); the record is null;
//   Error      the file is there but unusable: unreadable, larger than kMaxRecordBytes, not JSON or not
//              a JSON object. It is moved aside as "<path>.corrupt" (".corrupt.1", ... when earlier
//              ones exist) with one error line in the log, so that the next Save cannot destroy the
//              only copy of what it held. The record is null.
// Load first deletes the temporary files that saves interrupted by a crash left beside the path.
// Save answers Success or Error (with the reason, also logged as one warning naming the file); a record that is not a JSON object, or that would
// not fit the size cap, is refused with Error, because Load could never give it back.
//
// The record's meaning is the caller's: check the types and ranges of what comes back.
// Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/storage/save_result.h"

namespace platform {

class SavePackage {
  public:
    using SaveCallback = std::function<void(SaveResult result, const std::string& message)>;
    using LoadCallback =
        std::function<void(const nlohmann::json* record, SaveResult result, const std::string& message)>;

    static void Save(const std::string& path, const nlohmann::json& record, const SaveCallback& done);
    static void Load(const std::string& path, const LoadCallback& done);
    // Keeps a copy of the file at `path` as "<path>.corrupt" (".corrupt.1", ... when taken) and returns
    // that name ("" and `problem` on failure). For a record that loaded but had to be mended: the copy
    // holds what the next Save replaces.
    static std::string KeepCopy(const std::string& path, std::string* problem = nullptr);

    static constexpr std::size_t kMaxRecordBytes = std::size_t{1024} * 1024;
};

}  // namespace platform
