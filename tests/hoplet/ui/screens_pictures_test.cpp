// Offscreen pictures of the jumper's screens as a player sees them, written next to the test program
// (screenshots/): the "tap and hold" hint where nothing of the level lies under it, and the pause and
// level-complete popups in German with none of their captions left in English. The game is stepped
// headless between pictures; each picture is one drawn frame of the state reached.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "hoplet/level/level_manager.h"
#include "hoplet/ui/generic_interface_controller.h"
#include "hoplet/ui/generic_popup.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/data/scene_file.h"
#include "platform/render/camera.h"
#include "platform/render/draw2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/script.h"
#include "platform/runtime/window_runner.h"
#include "platform/storage/prefs.h"
#include "platform/ui/localized_text.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/picture.h"
#include "support/probe.h"

namespace {

using namespace platform;

using testsupport::Picture;
using testsupport::Rgb;

// The comparisons are strict, so rectangles that merely share an edge do not overlap. With a from
// 0 to 10 and b starting at x = 10, b.x < a.x + a.width is 10 < 10, which is false.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Plays the real scene through scripted input and photographs it. Open must come first, because it
// starts the scene and finds the level manager that Jump reads; PressPlay then leaves the title,
// and Shoot must have succeeded before Count has a picture to look at.
class Pictures : public testsupport::EngineTest {
protected:
    // The language is a preference, read when the screens' captions start.
    void Open(const std::string& language) {
        // A fixed seed, set before the scene starts, makes the random draws repeat from run to
        // run, so the pictures can be held to pixel counts.
        Random::InitState(20240611);
        Localization::SetLanguage("");
        Localization::Reload();
        // Has to be written before the scene starts. An empty argument writes no preference at
        // all.
        if (!language.empty()) PlayerPrefs::SetString("Language", language);
        ASSERT_TRUE(runner->Start(std::string(GAMES_ASSETS_DIR) + "/scenes/Hoplet.json"));
        runner->Step(1);
        loop = GameObject::Find("LevelManager")->GetComponent<Hoplet::LevelManager>().TryGet();
        ASSERT_NE(loop, nullptr);
    }
    // The preference outlives the runner, so it is deleted here and the captions reloaded;
    // otherwise the German test would pass its language on to the next one.
    void TearDown() override {
        PlayerPrefs::DeleteKey("Language");
        Localization::Reload();
        EngineTest::TearDown();
    }

    // Wraps one command in a script timed for the frame about to run: at frame 120, "tap-object
    // PlayButton" becomes "at 120 tap-object PlayButton". The script is cleared afterwards so that
    // later steps run without it.
    void Command(const std::string& line, int frames) {
        std::string error;
        auto script = Script::Parse("at " + std::to_string(runner->framesRun()) + " " + line + "\n", "pictures", error);
        ASSERT_TRUE(script) << error;
        runner->SetScript(*script);
        runner->Step(frames);
        runner->SetScript({});
    }
    // The condition is tested before each step, so nothing is stepped when it already holds, and
    // once more after the last step. It can be called again after it came true and must not have
    // side effects.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 300) {
        for (int i = 0; i < maxFrames && !done(); ++i) runner->Step(1);
        return done();
    }
    // Gives null when either the object or the component is missing, so callers test the pointer
    // before they wait on it.
    template <class T>
    T* Screen(const std::string& name) {
        GameObject* go = FindAny(name);
        return go ? go->GetComponent<T>().TryGet() : nullptr;
    }
    // Taps are ignored until a screen has enabled its buttons, hence the wait before the tap and
    // another for the interface that follows.
    void PressPlay() {
        auto* title = Screen<Hoplet::GenericPopup>("TitleScreenPopup");
        ASSERT_TRUE(title && StepUntil([&] { return title->buttonsEnabledNow(); }));
        Command("tap-object PlayButton", 2);
        auto* ui = Screen<Hoplet::GenericInterfaceController>("InGameInterface");
        ASSERT_TRUE(ui && StepUntil([&] { return ui->gameObject()->activeSelf() && ui->buttonsEnabledNow(); }));
    }
    // Holds the button for 20 frames, lets go, and waits for the countdown to drop by one, from 3
    // to 2 for example. The game-over test ends the wait for a jump that finishes the game instead
    // of lowering the counter.
    void Jump() {
        const int before = loop->Counter();
        Command("press-object GameplayButton", 20);
        Command("release-object GameplayButton", 1);
        ASSERT_TRUE(StepUntil([&] { return loop->Counter() == before - 1 || loop->IsGameOver(); }, 60));
    }

    // Draws the next frame offscreen and reads it back. False when there is no GL here.
    bool Shoot(const std::string& name) {
        const std::string file = Folder() + "/" + name + ".png";
        // A picture from an earlier run is removed first, so that a failed screenshot cannot pass
        // by loading the old file.
        std::filesystem::remove(file);
        std::string error;
        auto script = Script::Parse("at " + std::to_string(runner->framesRun()) + " screenshot " + file + "\n", "pictures", error);
        // EXPECT and not ASSERT, because gtest's ASSERT macros compile only in functions returning
        // void.
        EXPECT_TRUE(script) << error;
        runner->SetScript(*script);
        WindowOptions options;
        options.offscreen = true;
        options.frames = 1;
        int code = RunWindowed(*runner, options);
        // Cleared before the early return too, so the game can be stepped on whether or not a
        // window could be started.
        runner->SetScript({});
        // Just this code means that there is nothing to draw with, and the caller may skip.
        // Another nonzero code is reported as a failure below.
        if (code == kWindowStartFailed) return false;
        EXPECT_EQ(code, 0);
        std::string root = Resources::Root();
        // The loader finds files by name under one shared root. The root is pointed at the
        // screenshots for a single load and put back at once, since the game's own resources are
        // looked up there as well.
        Resources::SetRoot(Folder());
        picture = Resources::Load<Texture>(name);
        Resources::SetRoot(root);
        EXPECT_TRUE(picture) << file;
        return picture != nullptr;
    }
    static std::string Folder() {
        // Resolves the running program's own path, so the folder does not depend on the working
        // directory. This link exists on Linux.
        std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
        std::filesystem::create_directories(dir);
        return dir.string();
    }
    int Count(const ScreenRect& r, const std::function<bool(const Rgb&)>& test) const { return Picture(picture).Count(r, test); }
    static ScreenRect RectOf(GameObject* go) { return go->GetComponent<RectTransform>()->screenRect(); }

    // The screen rectangles of the sprites drawn under an object (itself and its active children).
    std::vector<ScreenRect> SpritesOf(GameObject* root) {
        std::vector<ScreenRect> out;
        Ref<Camera> cam = Camera::main();
        std::function<void(Transform*)> visit = [&](Transform* t) {
            GameObject* go = t->gameObject();
            // An inactive object ends the walk for its whole subtree, as nothing below it is
            // drawn.
            if (!go->activeInHierarchy()) return;
            if (Ref<SpriteRenderer> s = go->GetComponent<SpriteRenderer>(); s && s->enabled() && s->sprite) {
                // The box is worked out in world units around the centre and then projected.
                // Scales are taken as absolute values because a mirrored sprite has a negative
                // one: a width of 2 at scale -1.5 gives 1 × 1.5 = 1.5 to each side.
                Vector2 half = s->size() * 0.5f;
                Vector3 scale = t->lossyScale();
                Vector3 c = t->position();
                Vector3 a = cam->WorldToScreenPoint(c - Vector3(half.x * std::abs(scale.x), half.y * std::abs(scale.y), 0));
                Vector3 b = cam->WorldToScreenPoint(c + Vector3(half.x * std::abs(scale.x), half.y * std::abs(scale.y), 0));
                // The minimum and the absolute difference give a rectangle with positive sizes
                // whichever way round the two corners are projected, as Overlap needs.
                out.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
            }
            for (int i = 0; i < t->childCount(); ++i) visit(t->GetChild(i).Get());
        };
        visit(root->transform());
        return out;
    }

    // Every text shown under a screen: the object's name → its text.
    std::map<std::string, std::string> TextsOf(GameObject* screen) {
        // Keyed by object name, so of two active texts with the same name just the last one
        // visited is kept.
        std::map<std::string, std::string> out;
        std::function<void(Transform*)> visit = [&](Transform* t) {
            if (!t->gameObject()->activeInHierarchy()) return;
            if (Ref<Text> text = t->gameObject()->GetComponent<Text>()) out[t->name()] = text->text();
            for (int i = 0; i < t->childCount(); ++i) visit(t->GetChild(i).Get());
        };
        visit(screen->transform());
        return out;
    }

    // The table's English texts that differ from their German ones.
    static std::set<std::string> EnglishOnly() {
        // Words spelled alike in both languages are left out, since finding one on a German screen
        // proves nothing.
        Json table = ReadJsonFile(std::string(GAMES_ASSETS_DIR) + "/resources/" + Localization::kTablePath).value;
        std::set<std::string> out;
        for (auto& [id, texts] : table.items())
            if (texts.value("English", "") != texts.value("German", "")) out.insert(texts.value("English", ""));
        return out;
    }

    // Found by Open and owned by the scene; null until then.
    Hoplet::LevelManager* loop = nullptr;
    std::shared_ptr<Texture> picture;
};

// The hint is dark on the light sky: its letters counted by colour.
const auto kHintInk = [](const Rgb& c) { return c.r < 80 && c.g < 90 && c.b < 110; };
// All three channels must be above 200, so white counts and a strongly coloured pixel does not.
const auto kLight = [](const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; };

TEST_F(Pictures, TheTapAndHoldHintLiesClearOfTheRollerAndTheCharacterUntilTheRunStarts) {
    Open("");
    PressPlay();
    GameObject* hint = FindAny("TapHint");
    ASSERT_NE(hint, nullptr);
    GameObject* player = FindAny("Player(Clone)");
    GameObject* roller = FindAny("Roll(Clone)");
    ASSERT_TRUE(player && roller);
    // Each name picks the moment and also becomes the picture's file name. The second moment comes
    // two jumps into the countdown.
    for (const char* moment : {"hint-start", "hint-countdown"}) {
        SCOPED_TRACE(moment);
        if (std::string(moment) == "hint-countdown") {
            Jump();
            Jump();
        }
        ASSERT_TRUE(hint->activeInHierarchy());
        if (!Shoot(moment)) GTEST_SKIP() << "SDL's offscreen video gives no OpenGL context on this machine";
        const ScreenRect text = RectOf(hint);
        auto sprites = SpritesOf(player);
        for (const ScreenRect& s : SpritesOf(roller)) sprites.push_back(s);
        // Without this check an empty list would let the overlap loop pass with nothing compared.
        ASSERT_GE(sprites.size(), 2u) << "the character and the roller are drawn";
        for (const ScreenRect& s : sprites)
            EXPECT_FALSE(Overlap(text, s)) << "the hint at (" << text.x << ", " << text.y << ") " << text.width << " x "
                                           << text.height << " meets a sprite at (" << s.x << ", " << s.y << ") " << s.width
                                           << " x " << s.height;
        // The rectangles prove only where the hint is laid out; the dark pixels inside its own
        // rectangle prove that it was really drawn.
        EXPECT_GT(Count(text, kHintInk), 600) << "its letters stand out from the sky";
    }
    // With the two jumps made in the loop these complete the four that start the run.
    Jump();
    Jump();
    ASSERT_TRUE(loop->IsRunning());
    EXPECT_FALSE(hint->activeInHierarchy()) << "gone with the countdown once the run is on";
}

TEST_F(Pictures, InGermanThePauseAndLevelCompletePopupsShowNoEnglishCaption) {
    Open("German");
    const std::set<std::string> english = EnglishOnly();
    PressPlay();

    Command("tap-object MenuButton", 2);
    auto* pause = Screen<Hoplet::GenericPopup>("PausePopup");
    ASSERT_TRUE(pause && StepUntil([&] { return pause->buttonsEnabledNow(); }));
    if (!Shoot("pause-german")) GTEST_SKIP() << "SDL's offscreen video gives no OpenGL context on this machine";
    auto texts = TextsOf(pause->gameObject());
    // The whole map is compared, so a caption that is added, missing or renamed fails as well as a
    // wrong translation.
    EXPECT_EQ(texts, (std::map<std::string, std::string>{
                         {"BreakText", "Pause"}, {"RestartText", "Neustart"}, {"CloseText", "Schließen"}}));
    for (const char* button : {"RestartButton", "CloseButton"})
        EXPECT_GT(Count(RectOf(FindAny(button)), kLight), 150) << button << ": its caption is drawn";

    Command("tap-object CloseButton", 2);
    ASSERT_TRUE(StepUntil([&] { return !pause->gameObject()->activeSelf(); }));
    // Four jumps start the run. After that no input is given, and the game is stepped until it
    // ends by itself.
    for (int i = 0; i < 4; ++i) Jump();
    ASSERT_TRUE(StepUntil([&] { return loop->IsGameOver(); }, 900));
    auto* complete = Screen<Hoplet::GenericPopup>("LevelCompletePopup");
    ASSERT_TRUE(complete && StepUntil([&] { return complete->buttonsEnabledNow(); }, 200));
    // An ASSERT instead of a skip: the pause picture has already shown that drawing works on this
    // machine.
    ASSERT_TRUE(Shoot("level-complete-german"));
    texts = TextsOf(complete->gameObject());
    // The score lines are written by the popup's code, "Score: " and "HighScore: " with the numbers.
    EXPECT_EQ(texts.erase("ScoreText"), 1u);
    // erase returns how many entries it removed, so 1 proves that the line was shown. Taking both
    // out leaves just the fixed captions for the comparison.
    EXPECT_EQ(texts.erase("HighScoreText"), 1u);
    EXPECT_EQ(texts, (std::map<std::string, std::string>{{"TitleText", "Spiel vorbei"},
                                                         {"RestartText", "Neustart"},
                                                         {"SubmitText", "Senden"},
                                                         {"LeaderboardText", "Bestenliste"},
                                                         {"AchievementsText", "Erfolge"}}));
    // Checks against the table itself, so a caption that matches some entry's English-only text is
    // reported under its object's name.
    for (const auto& [name, text] : texts) EXPECT_EQ(english.count(text), 0u) << name << " shows \"" << text << "\"";
    for (const char* button : {"RestartButton", "SubmitButton", "LeaderboardButton", "AchievementsButton"})
        EXPECT_GT(Count(RectOf(FindAny(button)), kLight), 100) << button << ": its caption is drawn";
}

// Every fixed caption of the jumper's screens goes through the table, and the table has each of its
// word ids in every language it has.
TEST(JumperCaptions, EveryFixedCaptionHasAWordIdOfTheTableInEveryLanguage) {
    Json table = ReadJsonFile(std::string(GAMES_ASSETS_DIR) + "/resources/" + Localization::kTablePath).value;
    // The languages are gathered from all entries first, so one entry is enough to require a
    // language of the rest. If one id has English and German and another just English, the second
    // fails for German.
    std::set<std::string> languages;
    for (auto& [id, texts] : table.items())
        for (auto& [language, text] : texts.items()) languages.insert(language);
    for (auto& [id, texts] : table.items())
        for (const std::string& language : languages) EXPECT_TRUE(texts.contains(language)) << id << " in " << language;

    // Texts the screens' code writes: the charge, the start message and countdown, the height, the scores.
    const std::set<std::string> written = {"TapLength", "CounterText", "DistanceText", "ScoreText", "HighScoreText"};
    // The screen templates are read as plain JSON, without starting the scene, so captions on
    // hidden objects are checked too.
    for (const char* screen : {"InGameInterface", "TitleScreenPopup", "PausePopup", "LevelCompletePopup"}) {
        Json tpl = ReadJsonFile(std::string(GAMES_ASSETS_DIR) + "/resources/UI/" + screen + ".json").value;
        // Held in a std::function so that the lambda can call itself through the captured name.
        std::function<void(const Json&)> visit = [&](const Json& o) {
            bool hasText = false;
            std::string key;
            // All components are looked at before judging, because the text and its word id sit in
            // separate components that may come in either order.
            for (const Json& c : o.value("components", Json::array())) {
                if (c.value("type", "") == "Text") hasText = true;
                if (c.value("type", "") == "LocalizedText") key = c["fields"].value("key", "");
            }
            const std::string name = o.value("name", "");
            if (hasText && !written.count(name)) {
                EXPECT_FALSE(key.empty()) << screen << "/" << name << " has no word id";
                // Passes on an empty key, which the line above has already reported, so one
                // missing id does not give two failures.
                EXPECT_TRUE(key.empty() || table.contains(key)) << screen << "/" << name << ": " << key;
            }
            for (const Json& child : o.value("children", Json::array())) visit(child);
        };
        visit(tpl);
    }
}

}  // namespace
