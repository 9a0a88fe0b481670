// The key-value preference store that game code reads and writes.
//
// Keys are case-sensitive texts; each holds one integer, float or string value, and setting a key
// replaces whatever it held, whatever its type. Reading a key that is absent, or that holds a value of
// another type, gives the default the caller passes (0, 0 and "" when none is passed).
//
// The store lives in "prefs.json" in the data folder, a plain JSON object from key to value (integers
// as whole numbers, floats always with a decimal point, strings as strings), so a person or another
// program can read and edit it. It is loaded on first use and written whole, atomically, after every
// change; a write that failed is tried again at the next change, at Save and at process exit. A file
// that cannot be read or parsed is kept beside as "prefs.json.corrupt" with one error line in the log,
// and the store starts empty; temporary files of writes cut short by a crash are deleted at the load.
// Nothing read is ever mended or dropped: entries of the file that are none of the three types are kept and written
// back untouched; they read as the default but count for HasKey.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class PlayerPrefs {
  public:
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);

    // A value that is not a finite number is refused with a warning: JSON cannot hold it.
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);

    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the store now if an earlier write failed (every change is written already).
    static void Save();

    // Forgets the values in memory; the next use reads the file again from the data folder as it is
    // then. Tests use it to stand for a second run of the program.
    static void Reload();

    static constexpr const char* kFileName = "prefs.json";
    static constexpr std::size_t kMaxFileBytes = std::size_t{1024} * 1024;
};

}  // namespace platform
