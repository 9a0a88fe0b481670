/*
 * Writes one JSON object per path and reads it back, reporting through a callback that runs before
 * the call returns. Save checks everything it can before touching the file, so a refused record
 * leaves the old one in place. Load moves an unusable file aside, and when even that fails it puts
 * the path in a shared set that Save consults and refuses. That set lives in memory, for this
 * process only.
 */
#include "platform/storage/save_package.h"

#include <set>

#include "platform/core/json_file.h"
#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"

namespace platform {
namespace {

// Paths whose unusable file could not be moved aside: saving there would overwrite it unread.
std::set<std::string>& ProtectedPaths() {
    static std::set<std::string> paths;
    return paths;
}

// Both overloads accept an empty callback, for callers that do not want the answer.
void Answer(const SavePackage::SaveCallback& done, SaveResult result, const std::string& message) {
    if (done) done(result, message);
}

void Answer(const SavePackage::LoadCallback& done, const nlohmann::json* record, SaveResult result,
            const std::string& message) {
    if (done) done(record, result, message);
}

}  // namespace

const char* SaveResultName(SaveResult result) {
    switch (result) {
        case SaveResult::Success:
            return "Success";
        case SaveResult::Error:
            return "Error";
        case SaveResult::EmptyData:
            return "EmptyData";
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer.
    // With no default case, compilers can warn when a new enumerator is not handled above.
    return "Error";
}

void SavePackage::Save(const std::string& path, const nlohmann::json& record, const SaveCallback& done) {
    if (path.empty()) return Answer(done, SaveResult::Error, "No path given for the save");
    if (!record.is_object())
        return Answer(done, SaveResult::Error, "The record for " + path + " is not a JSON object");
    if (ProtectedPaths().count(path))
        return Answer(
            done, SaveResult::Error,
            "Not saving to " + path + ": it holds an unreadable file that could not be moved aside");
    std::string text;
    try {
        // dump throws on text that is not UTF-8. The record is refused then, unlike in the
        // preferences, where such bytes are replaced.
        text = record.dump(2) + "\n";
    } catch (const nlohmann::json::exception&) {
        return Answer(done, SaveResult::Error, "The record for " + path + " holds text that is not UTF-8");
    }
    // Measured on the final text, indentation and newline included: 1048576 bytes still pass, one
    // more is refused. Load reads with the same cap.
    if (text.size() > kMaxRecordBytes)
        return Answer(
            done, SaveResult::Error,
            "The record for " + path + " is larger than " + std::to_string(kMaxRecordBytes) + " bytes");
    std::string problem;
    if (!AtomicFile::Write(path, text, &problem)) {
        // The caller may ignore the answer; the log still tells why the record is not on the disk.
        std::string message = "Could not save " + path + ": " + problem;
        Debug::LogWarning(message);
        return Answer(done, SaveResult::Error, message);
    }
    Answer(done, SaveResult::Success, "Saved " + path);
}

std::string SavePackage::KeepCopy(const std::string& path, std::string* problem) {
    return AtomicFile::CopyAside(path, problem);
}

// A missing file is an ordinary answer, not an error. Any other failure, whether in reading,
// parsing or the kind of value, leaves its reason in `problem` and goes on to the move aside.
void SavePackage::Load(const std::string& path, const LoadCallback& done) {
    if (path.empty()) return Answer(done, nullptr, SaveResult::Error, "No path given for the load");
    AtomicFile::RemoveStaleTemporaries(path);
    FileRead file = AtomicFile::Read(path, kMaxRecordBytes);
    if (file.status == FileReadStatus::Missing)
        return Answer(done, nullptr, SaveResult::EmptyData, "No saved data at " + path);

    std::string problem = file.problem;
    if (file.status == FileReadStatus::Ok) {
        JsonRead record = ParseJson(file.content, {}, kMaxSavedJsonDepth);
        if (!record.ok()) {
            problem = record.error->Text();
        } else if (record.value.is_object()) {
            // Lifted before the callback runs, so that a Save made from inside it is not refused.
            ProtectedPaths().erase(path);
            // The record is a local of this call: the callback must copy what it wants to keep, as
            // the pointer is dead once Load returns.
            return Answer(done, &record.value, SaveResult::Success, "Loaded " + path);
        } else {
            problem = "not a JSON object";
        }
    }

    std::string moveProblem;
    std::string aside = AtomicFile::MoveAside(path, &moveProblem);
    std::string message;
    if (!aside.empty()) {
        ProtectedPaths().erase(path);
        message = "Damaged save file " + path + " (" + problem + "), kept as " + aside;
    } else {
        // From here on Save refuses this path, until a later Load reads the file or manages to
        // move it.
        ProtectedPaths().insert(path);
        message = "Damaged save file " + path + " (" + problem + ") could not be moved aside (" +
                  moveProblem + "); it will not be overwritten";
    }
    Debug::LogError(message);
    Answer(done, nullptr, SaveResult::Error, message);
}

}  // namespace platform
