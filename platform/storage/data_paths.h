// The data folder: where preferences, the saved record, notifications and the log file live.
//
// The folder is $XDG_DATA_HOME (when set to an absolute path), else ~/.local/share, followed by the
// company and the product name that the runtime takes from the project settings. An override (the
// `--data-dir` option, or a test's temporary folder) replaces the whole path. The folder is created
// when it is first asked for; a folder that cannot be created is reported once in the log, and the
// path is still returned so that the writes that follow report their own failure.
//
// Main thread only. Paths are plain strings without a trailing slash.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class DataPaths {
  public:
    // Company and product folder names. A '/' or a control character becomes '_', and an empty name,
    // "." or ".." is replaced, so a name can never point outside the base folder.
    static void SetNames(std::string_view company, std::string_view product);

    // Use `dir` as the data folder (a relative path is taken from the current folder now).
    // An empty `dir` goes back to the folder made from the names.
    static void SetOverride(std::string_view dir);

    // The data folder, created with its parents if missing. Worked out at each call, so a change of
    // names or override is seen at once.
    static std::string PersistentDataPath();

    // PersistentDataPath() + "/" + fileName.
    static std::string FilePath(std::string_view fileName);

    static constexpr const char* kDefaultCompany = "DefaultCompany";
    static constexpr const char* kDefaultProduct = "DefaultProduct";
};

}  // namespace platform
