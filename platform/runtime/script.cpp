/*
 * Parses input scripts and finds where an object appears on the screen. Each line is split into
 * words, checked in full and stored as a command, so that mistakes are reported with file and line
 * before a game runs. Parsing stops at the first problem and returns no partial script. The number
 * and touch id readers are shared with the code that runs the commands, so both agree on what a
 * word means.
 */
#include "platform/runtime/script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {

// Quotes count only at the start of a word, and there is no escape for a quote inside them. A #
// outside quotes starts a comment even in the middle of a word: door#1 gives door, while "door#1"
// in quotes stays whole. An empty pair of quotes gives an empty word.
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

// Why `s` cannot be a script number ("" when it can): a decimal number that a float holds, so neither
// infinite, nor not-a-number, nor too large or too small for a float (1e40, 1e-400).
std::string NumberProblem(const std::string& s) {
    if (s.empty()) return "\"\" is not a number";
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // be mistaken for one.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (!end || *end != '\0' || end == s.c_str()) return "\"" + s + "\" is not a number";
    if (!std::isfinite(v)) return "\"" + s + "\" is not a finite number";
    // strtod also takes hexadecimal and leading spaces; this keeps to plain decimals, so 0x10 is
    // refused. It comes after the finite test, so that inf and nan get the more exact message.
    if (s.find_first_not_of("0123456789+-.eE") != std::string::npos) return "\"" + s + "\" is not a number";
    // The value is parsed as a double, so 1e39 arrives as an ordinary number and must be compared
    // with the float's limits. 1e-40 is refused as well, being below the smallest normal float.
    if (errno == ERANGE || std::fabs(v) > FLT_MAX || (v != 0 && std::fabs(v) < FLT_MIN))
        return "\"" + s + "\" is out of range for a float (about 1e-38 to 3e38 in size, or 0)";
    return "";
}

// Checks one command's arguments; returns the problem or "".
std::string Check(const std::string& verb, const std::vector<std::string>& a) {
    // Returns the first problem among n arguments. It indexes without a check, so each caller
    // tests the argument count first.
    auto numbers = [&](std::size_t from, std::size_t n) {
        for (std::size_t i = from; i < from + n; ++i)
            if (std::string p = NumberProblem(a[i]); !p.empty()) return p;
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
        if (!ScriptTouchId(a[0])) return "the touch id \"" + a[0] + "\" is not a whole number from 0 to " + std::to_string(INT_MAX);
        static const char* phases[] = {"began", "moved", "stationary", "ended", "canceled"};
        if (std::none_of(std::begin(phases), std::end(phases), [&](const char* p) { return a[1] == p; }))
            return "unknown touch phase \"" + a[1] + "\"";
        return numbers(2, 2);
    }
    if (verb == "place") {
        if (a.size() != 4) return "place takes NAME X Y Z";
        // Only the numbers are checked: whether the object exists can be known only when the
        // command runs.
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
        if (a.size() != 1) return "timescale takes one number";
        if (std::string p = NumberProblem(a[0]); !p.empty()) return p;
        // The limits themselves are allowed, so 0 is a valid time scale.
        float v = ScriptNumber(a[0]);
        if (v < 0 || v > kMaxTimeScale)
            return "the time scale \"" + a[0] + "\" is outside 0 to " + std::to_string(static_cast<int>(kMaxTimeScale));
        return "";
    }
    return "unknown command \"" + verb + "\"";
}

}  // namespace

// Text that fails the check gives 0 rather than an error, so a caller that must tell a bad number
// from a real 0 has to check beforehand.
float ScriptNumber(const std::string& s) {
    if (!NumberProblem(s).empty()) return 0.0f;
    return static_cast<float>(std::strtod(s.c_str(), nullptr));
}

std::optional<int> ScriptTouchId(const std::string& s) {
    // INT_MAX, 2147483647, has ten digits. Ten digits always fit a long long, so the conversion
    // cannot overflow, and the comparison below then refuses 2147483648.
    if (s.empty() || s.size() > 10 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

// For example, at 30 tap-object "Start Button" becomes frame 30, verb tap-object and the single
// argument Start Button.
std::optional<Script> Script::Parse(const std::string& text, const std::string& fileName, std::string& error) {
    Script s;
    s.file = fileName;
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
        // Blank and comment lines are skipped after being counted, so reported line numbers match
        // the file.
        if (words.empty()) continue;
        if (words.size() < 3 || words[0] != "at") {
            error = fileName + ":" + std::to_string(lineNo) + ": expected \"at FRAME COMMAND ...\"";
            return std::nullopt;
        }
        const std::string& f = words[1];
        // At most nine digits, 999999999, keeps std::stoi within an int. A minus sign is not a
        // digit, so negative frames are refused here too.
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
    // Lines may come in any frame order. The stable sort keeps commands of one frame in the order
    // written, so a press followed by a move stays that way.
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

// Relies on the sort in Parse: the last command has the highest frame. An empty script gives -1,
// one before the first frame.
int Script::lastFrame() const { return commands.empty() ? -1 : commands.back().frame; }

std::optional<Vector2> ScreenPointOf(GameObject& object) {
    if (Ref<RectTransform> rt = object.GetComponent<RectTransform>()) {
        // The layout is brought up to date before the rectangle is read. If the element is still
        // not laid out, the camera projection below is tried instead.
        EventSystem::UpdateLayout();
        if (rt->laidOut()) return rt->screenCenter();
    }
    Ref<Camera> cam = Camera::main();
    if (!cam) return std::nullopt;
    Vector3 p = cam->WorldToScreenPoint(object.transform()->position());
    // Written as a negated test so that a depth that is not a number is refused along with zero
    // and negative ones.
    if (!(p.z > 0)) return std::nullopt;  // behind the camera: not on the screen
    return Vector2(p.x, p.y);
}

}  // namespace platform
