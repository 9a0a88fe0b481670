#include "platform/runtime/script.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/input/input.h"

namespace platform {
namespace {

bool SplitWords(const std::string& line, std::vector<std::string>& out, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        if (line[i] == '"') {
            auto end = line.find('"', i + 1);
            if (end == std::string::npos) {
                error = "a quoted name has no closing quote";
                return false;
            }
            out.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) && line[i] != '#') ++i;
        out.push_back(line.substr(start, i - start));
    }
    return true;
}

bool IsNumber(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

// Checks one command's arguments; returns the problem or "".
std::string Check(const std::string& verb, const std::vector<std::string>& a) {
    auto numbers = [&](std::size_t from, std::size_t n) {
        for (std::size_t i = from; i < from + n; ++i)
            if (!IsNumber(a[i])) return "\"" + a[i] + "\" is not a number";
        return std::string();
    };
    if (verb == "tap" || verb == "press" || verb == "release" || verb == "move") {
        if (a.size() != 2) return verb + " takes X Y";
        return numbers(0, 2);
    }
    if (verb == "look") {
        if (a.size() != 2) return "look takes DX DY";
        return numbers(0, 2);
    }
    if (verb == "tap-object" || verb == "press-object" || verb == "release-object") {
        if (a.size() != 1) return verb + " takes one object name (quote names with spaces)";
        return "";
    }
    if (verb == "key" || verb == "key-down" || verb == "key-up") {
        if (a.size() != 1) return verb + " takes one key name";
        if (KeyCodeFromName(a[0]) == KeyCode::None) return "unknown key \"" + a[0] + "\"";
        return "";
    }
    if (verb == "touch") {
        if (a.size() != 4) return "touch takes ID PHASE X Y";
        if (!IsNumber(a[0])) return "the touch id \"" + a[0] + "\" is not a number";
        static const char* phases[] = {"began", "moved", "stationary", "ended", "canceled"};
        if (std::none_of(std::begin(phases), std::end(phases), [&](const char* p) { return a[1] == p; }))
            return "unknown touch phase \"" + a[1] + "\"";
        return numbers(2, 2);
    }
    if (verb == "place") {
        if (a.size() != 4) return "place takes NAME X Y Z";
        return numbers(1, 3);
    }
    if (verb == "focus") {
        if (a.size() != 1 || (a[0] != "gained" && a[0] != "lost")) return "focus takes gained or lost";
        return "";
    }
    if (verb == "dump" || verb == "screenshot") {
        if (a.size() != 1) return verb + " takes one file name";
        return "";
    }
    if (verb == "timescale") {
        if (a.size() != 1 || !IsNumber(a[0]) || std::stod(a[0]) < 0) return "timescale takes a number of at least 0";
        return "";
    }
    return "unknown command \"" + verb + "\"";
}

std::vector<ObjectScreenPoint>& Resolvers() {
    static std::vector<ObjectScreenPoint> r;
    return r;
}

}  // namespace

std::optional<Script> Script::Parse(const std::string& text, const std::string& fileName, std::string& error) {
    Script s;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::vector<std::string> words;
        std::string problem;
        if (!SplitWords(line, words, problem)) {
            error = fileName + ":" + std::to_string(lineNo) + ": " + problem;
            return std::nullopt;
        }
        if (words.empty()) continue;
        if (words.size() < 3 || words[0] != "at") {
            error = fileName + ":" + std::to_string(lineNo) + ": expected \"at FRAME COMMAND ...\"";
            return std::nullopt;
        }
        const std::string& f = words[1];
        if (f.empty() || !std::all_of(f.begin(), f.end(), [](char c) { return c >= '0' && c <= '9'; }) || f.size() > 9) {
            error = fileName + ":" + std::to_string(lineNo) + ": the frame \"" + f + "\" is not a whole number of at least 0";
            return std::nullopt;
        }
        ScriptCommand cmd;
        cmd.frame = std::stoi(f);
        cmd.line = lineNo;
        cmd.verb = words[2];
        cmd.args.assign(words.begin() + 3, words.end());
        problem = Check(cmd.verb, cmd.args);
        if (!problem.empty()) {
            error = fileName + ":" + std::to_string(lineNo) + ": " + problem;
            return std::nullopt;
        }
        s.commands.push_back(std::move(cmd));
    }
    std::stable_sort(s.commands.begin(), s.commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.frame < b.frame; });
    return s;
}

std::optional<Script> Script::Load(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot open the script";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), file, error);
}

int Script::lastFrame() const { return commands.empty() ? -1 : commands.back().frame; }

void RegisterObjectScreenPoint(ObjectScreenPoint resolver) { Resolvers().push_back(std::move(resolver)); }

std::optional<Vector2> ScreenPointOf(GameObject& object) {
    for (auto& r : Resolvers())
        if (auto p = r(object)) return p;
    return std::nullopt;
}

}  // namespace platform
