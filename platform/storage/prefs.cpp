/*
 * Holds the whole store in one map in memory, with the file as its copy: getters look only in the
 * map, while a change updates the map and then rewrites the file in full. Access goes through
 * Loaded, which reads the file on first use; Reload merely marks the store as not loaded. The
 * dirty flag ties the retries together: a failed write sets it, and the next change, Save or the
 * exit hook tries again. A file that can be neither read nor moved aside blocks writing until the
 * next load.
 */
#include "platform/storage/prefs.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>

#include "platform/core/json_file.h"
#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/data_paths.h"

namespace platform {
namespace {

// An entry of the file that is none of our three types, kept as it was.
struct Foreign {
    nlohmann::json value;
    // Comparing two Values in Set needs every alternative of the variant to have ==.
    bool operator==(const Foreign&) const = default;
};

using Value = std::variant<int, float, std::string, Foreign>;

struct PrefsState {
    bool loaded = false;
    std::string path;  // where the values were read from and are written to
    // std::less<> lets find take a string_view without building a std::string for each lookup.
    std::map<std::string, Value, std::less<>> values;
    bool dirty = false;                 // set by a failed write, cleared by a good one
    bool writeFailureReported = false;  // one error line per run of failed writes
    bool writeBlocked = false;          // an unreadable file could not be moved aside
    bool exitHookSet = false;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

std::string Serialise(const PrefsState& s) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : s.values) {
        if (const int* i = std::get_if<int>(&value))
            doc[key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            doc[key] = static_cast<double>(*f);
        else if (const std::string* text = std::get_if<std::string>(&value))
            doc[key] = *text;
        else
            doc[key] = std::get<Foreign>(value).value;
    }
    // Bytes that are not UTF-8 cannot go into JSON; they are written as U+FFFD rather than losing the
    // whole file.
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// Picks the type from how the number is written: 1 becomes an int and 1.0 a float. What does not
// fit is kept as Foreign instead of being clamped, so 3000000000, above the int maximum of
// 2147483647, goes back to the file unchanged.
Value FromJson(const nlohmann::json& j) {
    if (j.is_number_integer()) {
        // The library stores non-negative whole numbers as unsigned and negative ones as signed,
        // so each is fetched in its own type before the range test.
        if (j.is_number_unsigned()) {
            auto u = j.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(u);
        } else {
            auto v = j.get<std::int64_t>();
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                return static_cast<int>(v);
        }
        return Foreign{j};
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // The range is tested before the cast because converting a double beyond float's range,
        // such as 1e39, is undefined behaviour.
        if (std::isfinite(d) && std::fabs(d) <= static_cast<double>(FLT_MAX)) return static_cast<float>(d);
        return Foreign{j};
    }
    if (j.is_string()) return j.get<std::string>();
    return Foreign{j};
}

// Uses the path remembered by Load and does not ask DataPaths again. After a good write dirty is
// false and there is nothing to do.
void FlushAtExit() {
    PrefsState& s = State();
    if (!s.loaded || !s.dirty || s.writeBlocked) return;
    std::string problem;
    // The log may already be gone at this point of the exit, so a failure goes straight to stderr.
    if (!AtomicFile::Write(s.path, Serialise(s), &problem))
        std::fprintf(stderr, "PlayerPrefs: could not write %s at exit: %s\n", s.path.c_str(),
                     problem.c_str());
}

void Load() {
    PrefsState& s = State();
    // Set whatever the outcome, so a damaged file is dealt with once and not at each access.
    s.loaded = true;
    s.values.clear();
    s.dirty = false;
    s.writeFailureReported = false;
    s.writeBlocked = false;
    // The path is fixed here: a change of the data folder after this point takes effect only at
    // the load that follows Reload.
    s.path = DataPaths::FilePath(PlayerPrefs::kFileName);
    if (!s.exitHookSet) {
        s.exitHookSet = true;
        // Registered once per process, as Reload leaves exitHookSet alone. The state was
        // constructed before this call, and exit runs in reverse order, so the hook still finds it
        // alive.
        std::atexit(FlushAtExit);
    }

    AtomicFile::RemoveStaleTemporaries(s.path);
    FileRead file = AtomicFile::Read(s.path, PlayerPrefs::kMaxFileBytes);
    // A first run: the store is empty and not dirty, and no file is made until something changes.
    if (file.status == FileReadStatus::Missing) return;
    std::string problem = file.problem;
    if (file.status == FileReadStatus::Ok) {
        JsonRead doc = ParseJson(file.content, {}, kMaxSavedJsonDepth);
        if (!doc.ok()) {
            problem = doc.error->Text();
        } else if (!doc.value.is_object()) {
            problem = "not a JSON object";
        } else {
            for (const auto& [key, value] : doc.value.items()) s.values.emplace(key, FromJson(value));
            return;
        }
    }
    std::string moveProblem;
    std::string aside = AtomicFile::MoveAside(s.path, &moveProblem);
    if (!aside.empty()) {
        Debug::LogError("PlayerPrefs: " + s.path + " could not be read (" + problem + "); kept as " + aside +
                        ", starting empty");
    } else {
        // Writing now would replace a file nobody has read: keep changes in memory only.
        s.writeBlocked = true;
        Debug::LogError("PlayerPrefs: " + s.path + " could not be read (" + problem + ") nor moved aside (" +
                        moveProblem + "); starting empty and not writing it");
    }
}

PrefsState& Loaded() {
    PrefsState& s = State();
    if (!s.loaded) Load();
    return s;
}

// Every change ends here. The flags make one error line per run of failures: fail, fail, success,
// fail logs two lines. While writing is blocked the change stays in the map only.
void Persist(PrefsState& s) {
    if (s.writeBlocked) {
        s.dirty = true;
        return;
    }
    std::string problem;
    if (AtomicFile::Write(s.path, Serialise(s), &problem)) {
        s.dirty = false;
        s.writeFailureReported = false;
        return;
    }
    s.dirty = true;
    if (!s.writeFailureReported) {
        s.writeFailureReported = true;
        Debug::LogError("PlayerPrefs: could not write " + s.path + ": " + problem);
    }
}

void Set(std::string_view key, Value value) {
    PrefsState& s = Loaded();
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        // The same value of the same type costs no write. Different types never compare equal, so
        // an int 1 set over a float 1.0 replaces it and is written.
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        s.values.emplace(std::string(key), std::move(value));
    }
    Persist(s);
}

// Null means either an absent key or a value of another type. The pointer leads into the map and
// is good only until that entry is changed or removed, so the getters copy from it at once.
template <class T>
const T* Find(std::string_view key) {
    PrefsState& s = Loaded();
    auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Set(key, value);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const int* v = Find<int>(key);
    return v ? *v : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    // Refused before Set is reached, so the key keeps the value it had.
    if (!std::isfinite(value)) {
        Debug::LogWarning("PlayerPrefs: SetFloat(\"" + std::string(key) +
                          "\") ignored a value that is not a finite number");
        return;
    }
    Set(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    PrefsState& s = Loaded();
    // Looks in the map directly, since Find would miss entries held under another type.
    return s.values.find(key) != s.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    PrefsState& s = Loaded();
    auto it = s.values.find(key);
    // Deleting an absent key writes nothing.
    if (it == s.values.end()) return;
    s.values.erase(it);
    Persist(s);
}

void PlayerPrefs::DeleteAll() {
    PrefsState& s = Loaded();
    // Removes the Foreign entries as well, and the empty object is written even if the store was
    // empty already.
    s.values.clear();
    Persist(s);
}

void PlayerPrefs::Save() {
    PrefsState& s = Loaded();
    if (!s.dirty) return;
    s.writeFailureReported = false;  // an explicit save reports its own failure
    Persist(s);
}

// Reads nothing itself. Clearing dirty also gives up changes whose write had failed: neither Save
// nor the exit hook will write them afterwards.
void PlayerPrefs::Reload() {
    PrefsState& s = State();
    s.loaded = false;
    s.values.clear();
    s.dirty = false;
}

}  // namespace platform
