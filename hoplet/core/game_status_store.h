// The jumper's saved status: SavedProperties (music volume, effects volume, high score) held in memory
// by GameStatusStore and kept in one file, the persistent data path followed by "/GameValues", through
// the platform's save package (a JSON object, written atomically).
//
// Load runs once, at the game manager's start-up, and its answer arrives before it returns, so the
// volumes can be read right after it. A missing file (first launch) or an unusable one leaves the
// defaults 1, 1, 0 in memory with one information line "Load failed " plus the package's message; the
// package moves an unusable file aside as "GameValues.corrupt", so the save that follows at every
// launch can never destroy the only copy of a high score. A record that loads but holds a value of the
// wrong type gets that value's default (a high score written as a whole number with a decimal point,
// 57.0, is that number), and a volume outside 0..1 is brought into it; such mends are reported in one
// warning line naming the file, and the file as it was is first copied to "GameValues.corrupt"
// (".corrupt.1", ... on repeats), so the save that follows cannot destroy it either.
//
// Setting a volume changes memory only; Save writes the whole record. Nothing reads the file after the
// start-up load. Reading a value before Load has answered is a caller's mistake: it throws
// MissingReference, which stops the step like any missing reference.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/storage/save_result.h"

namespace Hoplet {

// The save package's answer: Success 0, Error 1, EmptyData 2.
using SaveResult = platform::SaveResult;

// The saved record; a new one holds the defaults.
struct SavedProperties {
    float musicVolume = 1;      // 0..1
    float fxVolume = 1;         // 0..1
    std::int32_t highScore = 0;  // best score, metres
};

class GameStatusStore {
public:
    const std::string saveFileName = "GameValues";

    // Loads the record from the save path; LoadComplete receives the answer before this returns. The
    // stored JSON object becomes a record here: values of the wrong type take their default and
    // volumes are clamped into 0..1, with the warning and the kept copy described above.
    void Load();
    // `record` is never null with Success.
    void LoadComplete(const SavedProperties* record, SaveResult result, const std::string& message);
    // Writes the whole record to the save path; SaveComplete receives the answer (and ignores it).
    void Save();
    void SaveComplete(SaveResult result, const std::string& message);

    float FxVolume() const;
    void SetFxVolume(float volume);
    float MusicVolume() const;
    void SetMusicVolume(float volume);

    // Keeps the higher of the stored high score and `score`; saves only when `score` is higher.
    // Answers the high score after the call.
    std::int32_t UpdateHighScore(std::int32_t score);

    // The record in memory; empty until the load has answered.
    const std::optional<SavedProperties>& savedProperties() const { return savedProperties_; }

    // The persistent data path followed by "/GameValues", worked out at each call.
    std::string SavePath() const;

private:
    SavedProperties& Record();
    const SavedProperties& Record() const;

    std::optional<SavedProperties> savedProperties_;
};

}  // namespace Hoplet
