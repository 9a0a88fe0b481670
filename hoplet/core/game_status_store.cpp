/*
 * Converts the saved status between a JSON object and the one record held in savedProperties_,
 * mending bad values on the way in. Load hands the package's answer through FromJson to
 * LoadComplete, which fills the record on success and failure alike. The getters, setters, Save
 * and UpdateHighScore all reach it through Record(), so Load must have answered before any of them
 * is called. Mends gather in one string, which also decides whether the file is copied aside.
 */
#include "hoplet/core/game_status_store.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/failure.h"
#include "platform/core/log.h"
#include "platform/storage/data_paths.h"
#include "platform/storage/save_package.h"

namespace Hoplet {

namespace {

// The separator goes only between entries, so the string stays empty when nothing was mended; Load
// relies on that to tell an intact record from a mended one.
void Note(std::string* problems, const std::string& text) {
    if (!problems) return;
    if (!problems->empty()) *problems += "; ";
    *problems += text;
}

// A volume: a number, brought into 0..1.
float ReadVolume(const nlohmann::json& record, const char* key, float fallback, std::string* problems) {
    auto it = record.find(key);
    if (it == record.end()) {
        Note(problems, std::string("\"") + key + "\" is missing, using the default");
        return fallback;
    }
    if (!it->is_number()) {
        Note(problems, std::string("\"") + key + "\" is not a number, using the default");
        return fallback;
    }
    const double v = it->get<double>();
    // Written as a negated range test so that NaN, for which both comparisons are false, is caught
    // too and becomes 0. Otherwise 1.7 becomes 1 and -0.2 becomes 0.
    if (!(v >= 0.0 && v <= 1.0)) {
        const float clamped = v > 1.0 ? 1.0f : 0.0f;
        Note(problems, std::string("\"") + key + "\" is outside 0 to 1, using " + (clamped > 0 ? "1" : "0"));
        return clamped;
    }
    return static_cast<float>(v);
}

std::int32_t ReadScore(const nlohmann::json& record, const char* key, std::string* problems) {
    auto it = record.find(key);
    if (it == record.end()) {
        Note(problems, std::string("\"") + key + "\" is missing, using 0");
        return 0;
    }
    if (it->is_number_float()) {
        // A whole number written with a decimal point (57.0) is that number.
        const double v = it->get<double>();
        // The range is tested before the cast because converting an out-of-range double to a
        // 32-bit integer is undefined. 57.0 passes and gives 57; 57.5 fails the floor test and
        // 3000000000.0 the upper limit, so both end as 0.
        if (std::isfinite(v) && v == std::floor(v) && v >= std::numeric_limits<std::int32_t>::min() &&
            v <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(v);
    } else if (it->is_number_integer()) {
        const auto v = it->get<std::int64_t>();
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(v);
    } else if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return static_cast<std::int32_t>(v);
    }
    // Reached by wrong types and by numbers that failed their branch's test. A score too large is
    // not clamped as a volume is: 3000000000 gives 0, not the 32-bit maximum.
    Note(problems, std::string("\"") + key + "\" is not a whole number of 32 bits, using 0");
    return 0;
}

// These keys must stay the same as those FromJson looks up; with one renamed on one side only, the
// value would be read as missing and replaced by its default.
nlohmann::json ToJson(const SavedProperties& p) {
    return nlohmann::json{{"musicVolume", p.musicVolume}, {"fxVolume", p.fxVolume}, {"highScore", p.highScore}};
}

// The record a stored JSON object describes. Values of the wrong type take their default and volumes
// are clamped into 0..1; `problems` receives a short account of each mend (empty: none).
SavedProperties FromJson(const nlohmann::json& record, std::string* problems) {
    // Starts from the struct's own initialisers, which then serve as the fallbacks passed to
    // ReadVolume, so the volume defaults are written in one place.
    SavedProperties p;
    if (!record.is_object()) {
        Note(problems, "the record is not a JSON object, using the defaults");
        return p;
    }
    p.musicVolume = ReadVolume(record, "musicVolume", p.musicVolume, problems);
    p.fxVolume = ReadVolume(record, "fxVolume", p.fxVolume, problems);
    p.highScore = ReadScore(record, "highScore", problems);
    return p;
}

}  // namespace

std::string GameStatusStore::SavePath() const { return platform::DataPaths::PersistentDataPath() + "/" + saveFileName; }

void GameStatusStore::Load() {
    platform::SavePackage::Load(SavePath(), [this](const nlohmann::json* stored, SaveResult result,
                                                   const std::string& message) {
        // Anything but Success with an object goes on as a null record, which LoadComplete turns
        // into the defaults.
        if (result != SaveResult::Success || !stored) return LoadComplete(nullptr, result, message);
        std::string problems;
        const SavedProperties record = FromJson(*stored, &problems);
        if (!problems.empty()) {
            // The next save writes the mended record over the file: keep what it held first.
            std::string problem;
            std::string copy = platform::SavePackage::KeepCopy(SavePath(), &problem);
            platform::Debug::LogWarning("Save file " + SavePath() + ": " + problems +
                                        (copy.empty() ? "; it could not be kept aside (" + problem + ")"
                                                      : "; the file as it was is kept as " + copy));
        }
        // The pointer is to a local of this callback; that is enough because LoadComplete copies
        // the record before returning.
        LoadComplete(&record, result, message);
    });
}

void GameStatusStore::LoadComplete(const SavedProperties* record, SaveResult result, const std::string& message) {
    if (result == SaveResult::Success && record) {
        savedProperties_ = *record;
        return;
    }
    // Filling in the defaults, rather than leaving the optional empty, is what lets Record() work
    // after a failed load.
    savedProperties_ = SavedProperties{};
    platform::Debug::Log("Load failed " + message);
}

// Record() is evaluated before the package is called, so a save attempted before the load throws
// and writes nothing.
void GameStatusStore::Save() {
    platform::SavePackage::Save(SavePath(), ToJson(Record()),
                                [this](SaveResult result, const std::string& message) { SaveComplete(result, message); });
}

void GameStatusStore::SaveComplete(SaveResult, const std::string&) {
    // The result of a save is not looked at: the record in memory keeps its values and goes out again
    // with the next save.
}

float GameStatusStore::FxVolume() const { return Record().fxVolume; }
// The value is stored as given; the range 0..1 is applied only when a file is read.
void GameStatusStore::SetFxVolume(float volume) { Record().fxVolume = volume; }
float GameStatusStore::MusicVolume() const { return Record().musicVolume; }
void GameStatusStore::SetMusicVolume(float volume) { Record().musicVolume = volume; }

std::int32_t GameStatusStore::UpdateHighScore(std::int32_t score) {
    SavedProperties& record = Record();
    // An equal score counts as no improvement: with 120 stored, 120 returns without writing, while
    // 121 is stored and saved.
    if (record.highScore >= score) return record.highScore;
    // Must come before Save, which writes whatever the record in memory holds.
    record.highScore = score;
    Save();
    return record.highScore;
}

SavedProperties& GameStatusStore::Record() {
    if (!savedProperties_) throw platform::MissingReference("The saved game status has not been loaded yet.");
    return *savedProperties_;
}

const SavedProperties& GameStatusStore::Record() const {
    if (!savedProperties_) throw platform::MissingReference("The saved game status has not been loaded yet.");
    return *savedProperties_;
}

}  // namespace Hoplet
