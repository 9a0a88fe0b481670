// GameManager: the jumper's entry point and the owner of its shared services.
//
// One object of the jumper's scene carries it. When the engine starts it, it runs the start-up once:
// it keeps its object across scene loads, keeps the screen awake, adds the input layer, loads the saved
// status, builds every screen, hands the saved volumes to the sound loader, starts the music, starts the
// platform packages and opens the title popup. A second GameManager (the scene loaded again while the
// first one survives) removes its own object inside its creation handler and never starts.
//
// Every other part of the jumper reaches the services through Instance(): the asset and screen loader,
// the sound loader and the tween manager are components added to this manager's own object on the first
// read that finds none (never made, or destroyed), and the saved status is a plain object made on its
// first read. The engine destroys the components with the object; the manager only holds references.
//
// Each loss of application focus schedules the reminder notification 24 hours later; regaining focus
// initialises the notification package again.
//
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "hoplet/core/game_status_store.h"
#include "hoplet/core/single_reference.h"
#include "platform/core/object.h"

namespace platform {
class ClassBuilder;
}

namespace Hoplet {

class AssetsLoaderManager;
class SoundLoaderManager;
class TweenManager;

class GameManager : public SingleReference<GameManager> {
public:
    // The texts of the reminder notification scheduled at each loss of focus.
    static constexpr const char* kNotificationTitle = "Hoplet";
    static constexpr const char* kNotificationText = "It is time to beat your high score";
    static constexpr const char* kNotificationData = "Opened from notification";
    static constexpr int kNotificationDelayHours = 24;

    // The services, each made on the first read that finds none.
    platform::Ref<AssetsLoaderManager> AssetsLoader();
    platform::Ref<SoundLoaderManager> SoundLoader();
    platform::Ref<TweenManager> Tween();
    // Never null: made (empty, nothing loaded yet) on the first read.
    GameStatusStore* GameStatus();

    // Opens the title popup, with no controlling interface.
    void ShowTitleScreen();
    // The cross-promotion package's answer: one information line, the flag as "True" or "False", a
    // blank, and the text.
    void PromotionInitialized(bool flag, std::string text);

    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;

    static void Describe(platform::ClassBuilder& c);

private:
    std::unique_ptr<GameStatusStore> gameStatus;
    platform::Ref<AssetsLoaderManager> assetsLoader;
    platform::Ref<SoundLoaderManager> soundLoader;
    platform::Ref<TweenManager> tween;
};

}  // namespace Hoplet
