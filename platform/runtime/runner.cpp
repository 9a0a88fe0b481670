/*
 * Sets up a game, loads its first scene and steps it frame by frame under an optional script. The
 * constructor prepares process-wide state (log, resources, settings, data paths, screen, input)
 * and then builds the world and its systems. Start resolves a scene given in several forms. Each
 * frame then goes through RunFrame: script commands and the beforeFrame hook, the world's own
 * frame, and last the screenshots, which need the finished frame.
 */
#include "platform/runtime/runner.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/core/engine_systems.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/screen.h"
#include "platform/core/settings.h"
#include "platform/core/time.h"
#include "platform/data/scene_file.h"
#include "platform/data/scene_manager.h"
#include "platform/input/input.h"
#include "platform/runtime/dump.h"
#include "platform/runtime/register_types.h"
#include "platform/services/advertising.h"
#include "platform/services/services.h"
#include "platform/services/url_opener.h"
#include "platform/storage/data_paths.h"

namespace platform {
namespace {

// Script::Parse admits five phase words, so for a parsed script the last return stands for
// "canceled".
TouchPhase PhaseOf(const std::string& s) {
    if (s == "began") return TouchPhase::Began;
    if (s == "moved") return TouchPhase::Moved;
    if (s == "stationary") return TouchPhase::Stationary;
    if (s == "ended") return TouchPhase::Ended;
    return TouchPhase::Canceled;
}

// The parser has checked every number of a script (see script.h).
float F(const std::string& s) { return ScriptNumber(s); }

}  // namespace

// The order matters: the assets folder is needed to find the settings, the settings supply the
// data folder's names and the default window size, and the log file can be opened only once the
// data path is known.
Runner::Runner(RunnerOptions options) : options_(std::move(options)) {
    Log::ClearCapture();
    std::string assets = options_.assetsFolder.empty() ? std::string(GAMES_ASSETS_DIR) : options_.assetsFolder;
    Resources::SetAssetsFolder(assets);
    ProjectSettings& settings = ProjectSettings::Get();
    if (options_.loadSettings) {
        // Starts again from the defaults, so that values left by an earlier Runner in the same
        // process do not show through where project.json is missing. With loadSettings false the
        // current settings stay as they are.
        settings = ProjectSettings();
        if (std::filesystem::exists(assets + "/project.json")) settings.Load(assets + "/project.json");
        if (std::filesystem::exists(assets + "/build.json")) SceneManager::LoadBuildList(assets + "/build.json");
    }
    DataPaths::SetNames(settings.companyName, settings.productName);
    DataPaths::SetOverride(options_.dataFolder);
    Screen::SetSize(options_.width > 0 ? options_.width : settings.windowWidth,
                    options_.height > 0 ? options_.height : settings.windowHeight);
    if (options_.logFile) Log::SetFile(DataPaths::FilePath("log.txt"));
    // The kinds of subsystem must be registered before MakeAll below can create them.
    RegisterSystems();
    Services::Reset();
    UrlOpener::SetStoreUrl(settings.storeUrl);
    Advertising::SetRewardedReady(settings.rewardedVideoReady);
    InputState::Get().Reset();

    world_ = std::make_unique<World>();
    world_->time().fixedDeltaTime = settings.fixedDeltaTime;
    systems_ = EngineSystems::MakeAll();
    // The world gets plain pointers; systems_ keeps the ownership.
    for (auto& s : systems_) world_->AddSystem(s.get());
    world_->onFrameStart = [] {
        InputState::Get().BeginFrame();
        // Answers of the platform services arrive on the main thread, each a step of its own.
        Services::DeliverPending([](const std::function<void()>& answer) { RunGuarded(nullptr, "service answer", answer); });
    };
}

Runner::~Runner() {
    // The world is emptied and destroyed while the systems it points to still exist; only then are
    // the systems freed. The log file is closed last, so messages from the teardown can still
    // reach it.
    world_->Clear();
    world_.reset();
    systems_.clear();
    Log::SetFile("");
}

bool Runner::Start(int buildIndex) { return SceneManager::LoadSceneImmediately(buildIndex); }

bool Runner::Start(const std::string& scene) {
    // A name made only of digits is taken as a build index and is not looked up as a name or file.
    if (!scene.empty() && std::all_of(scene.begin(), scene.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // A build index; one too long for an int cannot be in the build list either.
        if (scene.size() > 9) {
            Debug::LogError("There is no scene with build index " + scene + " in the build list.");
            return false;
        }
        return Start(std::stoi(scene));
    }
    // The build list comes first, then a file path, then the scenes folder. The last two load with
    // index -1, since the scene has no place in the build list.
    int index = SceneManager::IndexOf(scene);
    if (index >= 0) return Start(index);
    std::error_code ec;
    if (std::filesystem::is_regular_file(scene, ec)) return SceneManager::LoadSceneFileImmediately(scene, -1);
    // A scene of the assets folder that is not in the build list (the jumper's), by name, any case.
    std::string lower = scene;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // With the error code a missing scenes folder gives an empty loop instead of an exception, and
    // the call ends in the error below. Case is ignored for the name only; the extension must be
    // exactly ".json".
    for (const auto& entry : std::filesystem::directory_iterator(Resources::AssetsFolder() + "/scenes", ec)) {
        std::string stem = entry.path().stem().string();
        for (char& ch : stem) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (stem == lower && entry.path().extension() == ".json")
            return SceneManager::LoadSceneFileImmediately(entry.path().string(), -1);
    }
    Debug::LogError("No scene \"" + scene + "\": give a build index, a scene name (of the build list or of the assets' scenes folder) or a scene file.");
    return false;
}

void Runner::Step(int frames) {
    for (int i = 0; i < frames; ++i) RunFrame(options_.frameTime);
}

void Runner::RunSeconds(double seconds) {
    // Rounds to the nearest frame. One second at the default frame time divides to slightly under
    // 60, as the float 1/60 is a little too large; adding 0.5 gives 60 where plain truncation
    // would give 59.
    int frames = static_cast<int>(seconds / options_.frameTime + 0.5);
    Step(frames);
}

void Runner::RunFrame(float realSeconds) {
    int frame = framesRun_;
    ApplyScript(frame);
    if (beforeFrame) beforeFrame(frame);
    world_->Frame(realSeconds);
    // Screenshots are taken in a second pass, after the world's frame, so the picture shows that
    // frame's result. ApplyScript passes over this verb.
    for (const ScriptCommand& c : script_.commands)
        if (c.frame == frame && c.verb == "screenshot") {
            if (!screenshot) Debug::LogWarning(ScriptPlace(c) + ": a screenshot needs the offscreen or windowed runner.");
            else if (!screenshot(c.args[0])) Debug::LogError("Could not write the screenshot " + c.args[0]);
        }
    ++framesRun_;
}

std::string Runner::ScriptPlace(const ScriptCommand& c) const {
    return (script_.file.empty() ? std::string("script") : script_.file) + ":" + std::to_string(c.line);
}

// Goes through the whole script each frame, since a command can matter twice: in its own frame and
// in the next, when its button or key is released. "at 10 tap" presses in frame 10 and releases in
// frame 11. As commands are sorted by frame, releases from the frame before are queued ahead of
// this frame's presses.
void Runner::ApplyScript(int frame) {
    InputState& in = InputState::Get();
    // The point is looked up in the frame the command runs, so it follows an object that has
    // moved. A failure is logged with the command's place, and the caller then skips the command.
    auto objectPoint = [&](const ScriptCommand& c) -> std::optional<Vector2> {
        GameObject* go = world_->FindByName(c.args[0]);
        if (!go) {
            Debug::LogError(ScriptPlace(c) + ": no active object named \"" + c.args[0] + "\".");
            return std::nullopt;
        }
        auto p = ScreenPointOf(*go);
        if (!p) Debug::LogError(ScriptPlace(c) + ": \"" + c.args[0] + "\" has no point on the screen.");
        return p;
    };
    for (const ScriptCommand& c : script_.commands) {
        // Second halves of taps and key presses: released one frame later.
        if (c.frame + 1 == frame) {
            if (c.verb == "tap" || c.verb == "tap-object") in.QueueMouseButton(0, false);
            if (c.verb == "key") in.QueueKey(KeyCodeFromName(c.args[0]), false);
            if (c.verb == "look") in.QueueMouseButton(1, false);
        }
        if (c.frame != frame) continue;
        const auto& a = c.args;
        if (c.verb == "tap" || c.verb == "press") {
            in.QueueMouseMove(F(a[0]), F(a[1]));
            in.QueueMouseButton(0, true);
        } else if (c.verb == "release") {
            in.QueueMouseMove(F(a[0]), F(a[1]));
            in.QueueMouseButton(0, false);
        } else if (c.verb == "move") {
            in.QueueMouseMove(F(a[0]), F(a[1]));
        } else if (c.verb == "look") {
            // A right-button drag by (DX, DY) pixels within the frame, as a player looks about.
            in.QueueMouseButton(1, true);
            // The arguments are offsets, added to the pointer position that InputState holds now:
            // from (400, 300), "look 50 -20" moves to (450, 280).
            in.QueueMouseMove(in.mouse.x + F(a[0]), in.mouse.y + F(a[1]));
        } else if (c.verb == "tap-object" || c.verb == "press-object" || c.verb == "release-object") {
            auto p = objectPoint(c);
            if (!p) continue;
            in.QueueMouseMove(p->x, p->y);
            // The two press verbs pass true and release-object passes false; the release of a
            // tap-object comes from the block above, one frame later.
            in.QueueMouseButton(0, c.verb != "release-object");
        } else if (c.verb == "key" || c.verb == "key-down") {
            in.QueueKey(KeyCodeFromName(a[0]), true);
        } else if (c.verb == "key-up") {
            in.QueueKey(KeyCodeFromName(a[0]), false);
        } else if (c.verb == "touch") {
            in.QueueTouch(ScriptTouchId(a[0]).value_or(0), PhaseOf(a[1]), F(a[2]), F(a[3]));
        } else if (c.verb == "place") {
            GameObject* go = world_->FindByName(a[0]);
            if (!go) {
                Debug::LogError(ScriptPlace(c) + ": no active object named \"" + a[0] + "\".");
                continue;
            }
            go->transform()->SetPosition({F(a[1]), F(a[2]), F(a[3])});
        } else if (c.verb == "focus") {
            world_->SendFocus(a[0] == "gained");
        } else if (c.verb == "dump") {
            // Written before the world runs this frame, so the dump shows what the previous frames
            // left, plus the script commands already applied. A screenshot with the same frame
            // number shows the state one world frame later.
            WriteDump(*world_, frame, a[0]);
        } else if (c.verb == "timescale") {
            Time::SetTimeScale(F(a[0]));
        }
    }
}

}  // namespace platform
