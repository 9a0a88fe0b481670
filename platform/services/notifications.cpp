/*
 * Each send reads, filters, extends and rewrites one JSON file; no list stays in memory between
 * calls. ReadKept loads the earlier entries or moves an unusable file out of the way, then
 * SendNotification drops what is due, appends the new entry, trims the list and hands the text to
 * AtomicFile::Write. Failures go to the error log, since the caller gets no result.
 */
#include "platform/services/notifications.h"

#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/core/json_file.h"
#include "platform/core/log.h"
#include "platform/services/services.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/data_paths.h"

namespace platform {
namespace {

// Falls back to the plain number when the time cannot be split into a date or the text does not
// fit the buffer; 0 gives 1970-01-01T00:00:00Z.
std::string UtcText(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    char buffer[32] = {};
    if (!gmtime_r(&t, &parts) || std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &parts) == 0)
        return std::to_string(unixSeconds);
    return buffer;
}

// The kept list, or false when the file is damaged and could not be moved aside (then it must not be
// overwritten).
bool ReadKept(const std::string& path, nlohmann::json& list) {
    // Starting from an empty array lets a missing file and a damaged one that was moved aside both
    // return true with a list ready to append to.
    list = nlohmann::json::array();
    FileRead file = AtomicFile::Read(path, Notifications::kMaxFileBytes);
    if (file.status == FileReadStatus::Missing) return true;
    // Read fills this for a file that is too large or unreadable; content that was read but cannot
    // be used gets its text below, and both end in the same move aside.
    std::string problem = file.problem;
    if (file.status == FileReadStatus::Ok) {
        JsonRead doc = ParseJson(file.content, {}, kMaxSavedJsonDepth);
        if (!doc.ok()) {
            problem = doc.error->Text();
        } else if (doc.value.is_object() && doc.value.contains("notifications") && doc.value["notifications"].is_array()) {
            list = std::move(doc.value["notifications"]);
            return true;
        } else {
            problem = "no \"notifications\" list";
        }
    }
    std::string moveProblem;
    std::string aside = AtomicFile::MoveAside(path, &moveProblem);
    if (aside.empty()) {
        Debug::LogError("Notifications: " + path + " could not be read (" + problem + ") nor moved aside (" +
                        moveProblem + "); not writing it");
        return false;
    }
    Debug::LogError("Notifications: " + path + " could not be read (" + problem + "); kept as " + aside);
    return true;
}

}  // namespace

void Notifications::Initialize() {
    Services::Record("Notifications.Initialize");
    Debug::Log("Notifications: initialise");
}

std::string Notifications::FilePath() {
    return DataPaths::FilePath(kFileName);
}

void Notifications::SendNotification(std::string_view title, std::string_view text,
                                     std::chrono::seconds delay, std::string_view smallIcon,
                                     std::string_view largeIcon, std::string_view data) {
    Services::Record("Notifications.SendNotification");
    Debug::Log("Notifications: schedule \"" + std::string(title) + "\" in " + std::to_string(delay.count()) +
               " s");

    std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // With now at 1000 and a delay of 60 s, due is 1060; a send at 1060 or later drops that entry.
    std::int64_t due = now + static_cast<std::int64_t>(delay.count());

    std::string path = FilePath();
    nlohmann::json kept;
    if (!ReadKept(path, kept)) return;

    nlohmann::json list = nlohmann::json::array();
    for (auto& entry : kept) {
        // Entries already due have been shown by now; entries we cannot date are kept as they are.
        if (entry.is_object() && entry.contains("dueAtUnix") && entry["dueAtUnix"].is_number_integer() &&
            entry["dueAtUnix"].get<std::int64_t>() <= now)
            continue;
        list.push_back(std::move(entry));
    }
    nlohmann::json entry = {
        {"title", title},
        {"text", text},
        {"delaySeconds", static_cast<std::int64_t>(delay.count())},
        {"smallIcon", smallIcon},
        {"largeIcon", largeIcon},
        {"data", data},
        {"scheduledAt", UtcText(now)},
        {"dueAt", UtcText(due)},
        {"dueAtUnix", due},
    };
    list.push_back(std::move(entry));
    // New entries go to the end, so the front holds the earliest sent: 1001 entries lose the first
    // one.
    if (list.size() > kMaxKept)
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() - kMaxKept));

    nlohmann::json doc = {{"notifications", std::move(list)}};
    std::string problem;
    // The replace handler puts U+FFFD for invalid UTF-8 in the caller's texts, where the default
    // one would make dump throw.
    if (!AtomicFile::Write(path, doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
                           &problem))
        Debug::LogError("Notifications: could not write " + path + ": " + problem);
}

}  // namespace platform
