// The one reader of JSON files and texts.
//
// Every loader (scenes, templates, project settings, materials, animation clips and controllers, the
// string table, saved records and preferences) reads through here, so a file that cannot be used is
// reported the same way everywhere: "file: line L, column C: problem". Reading never throws: the
// answer is the value, or where and what the problem is. A text nesting its lists and objects deeper
// than the bound is refused before parsing, so that no later walk over the tree can run out of stack.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Nesting bound for content files (scenes, templates, animation data).
inline constexpr int kMaxJsonDepth = 256;
// Nesting bound for the small flat records the platform keeps in the data folder.
inline constexpr int kMaxSavedJsonDepth = 64;

struct JsonError {
    std::string file;  // empty when the text came from elsewhere
    int line = 0;      // 1-based; 0 when the problem has no place (the file could not be opened)
    int column = 0;
    std::string problem;

    // "file: line L, column C: problem"; the parts that are absent are left out.
    std::string Text() const;
};

struct JsonRead {
    nlohmann::json value;  // null when there is an error
    std::optional<JsonError> error;

    bool ok() const { return !error.has_value(); }
};

// Parses `text`; `file` only names it in the error.
JsonRead ParseJson(std::string_view text, const std::string& file = {}, int maxDepth = kMaxJsonDepth);

// Reads and parses the whole file.
JsonRead ReadJsonFile(const std::string& file, int maxDepth = kMaxJsonDepth);

}  // namespace platform
