// Input scripts for headless runs: one command a line, `#` starts a comment, names with spaces in
// double quotes, frames counted from 0 (the first frame of the run), each command applied at the
// start of its frame:
//   at F tap X Y                 pointer down at F, up at F+1 (pixels, origin bottom-left)
//   at F tap-object NAME         the same at the named active object's screen point
//   at F press X Y | release X Y | move X Y | press-object NAME | release-object NAME
//   at F key KEY                 down at F, up at F+1 (Escape is the back key)
//   at F key-down KEY | key-up KEY
//   at F touch ID began|moved|stationary|ended|canceled X Y
//   at F place NAME X Y Z        world position of the named active object (its body follows)
//   at F focus gained|lost
//   at F dump FILE               write the dump (see dump.h)
//   at F screenshot FILE         offscreen runs: write the frame as PNG
//   at F timescale S             0 to kMaxTimeScale (time.h)
//
// Numbers are decimal and must fit a float (finite, neither too large nor too small: 1e40, 1e-400 and
// nan are refused); touch ids are whole numbers from 0 to INT_MAX; frames have at most 9 digits.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/time.h"

namespace platform {

class GameObject;

// A checked script number (0 for a text that is not one); the parser refuses any other.
float ScriptNumber(const std::string& s);
// A touch id: a whole number from 0 to INT_MAX.
std::optional<int> ScriptTouchId(const std::string& s);

struct ScriptCommand {
    int frame = 0;
    int line = 0;
    std::string verb;
    std::vector<std::string> args;
};

class Script {
public:
    // Parses a whole script; on an error returns nullopt and sets `error` ("FILE:LINE: problem").
    static std::optional<Script> Parse(const std::string& text, const std::string& fileName, std::string& error);
    static std::optional<Script> Load(const std::string& file, std::string& error);

    std::string file;                     // the name errors found while running give
    std::vector<ScriptCommand> commands;  // in frame order (stable for one frame)
    int lastFrame() const;
};

// Where a script's object commands point: an interface element's laid-out rectangle's centre; any
// other object's position through the main camera; nothing when there is no main camera or the
// object is behind it.
std::optional<Vector2> ScreenPointOf(GameObject& object);

}  // namespace platform
