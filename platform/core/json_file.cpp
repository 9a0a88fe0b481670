#include "platform/core/json_file.h"

#include <fstream>
#include <sstream>

namespace platform {
namespace {

// Whether arrays and objects outside strings nest at most `limit` deep in `text`; if not, `where` is the
// byte that goes past it. A cheap scan before parsing keeps a hostile file from building a tree that
// later code (copies, comparisons, dumps) would walk recursively.
bool DepthWithin(std::string_view text, int limit, std::size_t& where) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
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

JsonRead Failure(std::string_view text, const std::string& file, std::size_t byte, std::string problem) {
    JsonError e{file, 1, 1, std::move(problem)};
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++e.line;
            e.column = 1;
        } else {
            ++e.column;
        }
    }
    return {nullptr, std::move(e)};
}

}  // namespace

std::string JsonError::Text() const {
    std::string out = file;
    if (line > 0) {
        if (!out.empty()) out += ": ";
        out += "line " + std::to_string(line) + ", column " + std::to_string(column);
    }
    if (!out.empty()) out += ": ";
    return out + problem;
}

JsonRead ParseJson(std::string_view text, const std::string& file, int maxDepth) {
    std::size_t tooDeep = 0;
    if (!DepthWithin(text, maxDepth, tooDeep))
        return Failure(text, file, tooDeep,
                       "lists and objects nested deeper than " + std::to_string(maxDepth) + " levels");
    try {
        return {nlohmann::json::parse(text.begin(), text.end()), std::nullopt};
    } catch (const nlohmann::json::parse_error& e) {
        // The library's text is "[json.exception.parse_error.101] parse error at line 1, column 2: what";
        // the place is given in the same words for every error, so only "what" is kept.
        std::string what = e.what();
        std::size_t from = what.find("parse error");
        std::size_t colon = from == std::string::npos ? std::string::npos : what.find(": ", from);
        if (colon != std::string::npos) what.erase(0, colon + 2);
        return Failure(text, file, e.byte == 0 ? 0 : e.byte - 1, "parse error: " + what);
    } catch (const nlohmann::json::exception& e) {
        // Other refusals (a number out of range) come without a place.
        std::string what = e.what();
        if (std::size_t end = what.find("] "); what.rfind("[json.exception", 0) == 0 && end != std::string::npos)
            what.erase(0, end + 2);
        return {nullptr, JsonError{file, 0, 0, what}};
    }
}

JsonRead ReadJsonFile(const std::string& file, int maxDepth) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {nullptr, JsonError{file, 0, 0, "cannot open the file"}};
    std::stringstream text;
    text << in.rdbuf();
    return ParseJson(text.str(), file, maxDepth);
}

}  // namespace platform
