/*
 * Checks the nesting of a text with a flat scan and only then hands it to the JSON library,
 * turning the library's exceptions into a false return and a message.
 */
#include "platform/storage/json_document.h"

namespace platform {

// With a limit of 2, "[[[" fails with `where` = 2, the third bracket. Brackets are only counted,
// not matched: "[}" passes here and is left for the parser to refuse.
bool JsonDepthWithin(std::string_view text, int limit, std::size_t& where) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // The escaped character is skipped, so the quote in \" does not end the string and
            // brackets after it stay uncounted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > limit) {
                where = i;
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// `problem` is written only on failure; on success it keeps what the caller had in it.
bool ParseJsonDocument(std::string_view text, nlohmann::json& out, std::string& problem, int maxDepth) {
    out = nullptr;
    std::size_t where = 0;
    if (!JsonDepthWithin(text, maxDepth, where)) {
        problem =
            "nested deeper than " + std::to_string(maxDepth) + " levels at byte " + std::to_string(where);
        return false;
    }
    try {
        out = nlohmann::json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::exception& e) {
        // Drop the library's "[json.exception.parse_error.101] " prefix: the rest names the place.
        std::string what = e.what();
        if (std::size_t end = what.find("] ");
            what.rfind("[json.exception", 0) == 0 && end != std::string::npos)
            what.erase(0, end + 2);
        problem = what;
        out = nullptr;
        return false;
    }
}

}  // namespace platform
