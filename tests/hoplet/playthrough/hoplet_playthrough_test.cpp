// The jumper played from its own scene file with its real templates, screens, animators and sounds,
// the way the executable runs it headless: input comes through one-line scripts applied by the
// runner ("tap-object PlayButton", "press-object GameplayButton", ...). The tests check states and
// objects, never pixels or exact frame counts beyond the game's own timings.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "hoplet/level/corn.h"
#include "hoplet/level/cylinder.h"
#include "hoplet/level/level_builder.h"
#include "hoplet/level/level_manager.h"
#include "hoplet/level/level_obstacles.h"
#include "hoplet/level/player.h"
#include "hoplet/ui/generic_interface_controller.h"
#include "hoplet/ui/generic_popup.h"
#include "hoplet/ui/in_game_interface.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime/script.h"
#include "support/probe.h"

namespace {

using platform::GameObject;
using platform::Vector3;

class HopletPlaythrough : public testsupport::EngineTest {
protected:
    void SetUp() override {
        platform::Log::ClearCapture();
        EngineTest::SetUp();
        platform::Random::InitState(20240611);
        ASSERT_TRUE(runner->Start(std::string(GAMES_ASSETS_DIR) + "/scenes/Hoplet.json"));
        loop = GameObject::Find("LevelManager")->GetComponent<Hoplet::LevelManager>().TryGet();
        ASSERT_NE(loop, nullptr);
        runner->Step(1);  // the level is built when the game loop starts
        player = FindAny("Player(Clone)");
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override {
        // Content that does not fit the code (a missing part, a template field, an animator
        // parameter) shows as an error or a warning; the playthrough must meet none.
        for (const auto& line : platform::Log::Lines())
            EXPECT_EQ(line.level, platform::LogLevel::Info) << line.message;
        EngineTest::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }

    // One script line applied at the current frame, then `frames` frames run (a tap needs two: down
    // and up).
    void Command(const std::string& line, int frames = 1) {
        std::string error;
        auto script = platform::Script::Parse("at " + std::to_string(runner->framesRun()) + " " + line + "\n",
                                              "playthrough", error);
        ASSERT_TRUE(script) << error;
        runner->SetScript(*script);
        runner->Step(frames);
        runner->SetScript({});
    }

    bool StepUntil(const std::function<bool()>& done, int maxFrames = 300) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            runner->Step(1);
        }
        return done();
    }

    template <class T>
    T* Screen(const std::string& name) {
        GameObject* go = FindAny(name);
        return go ? go->GetComponent<T>().TryGet() : nullptr;
    }

    Vector3 PlayerPosition() { return player->transform()->position(); }
    std::string PlayerAnimatorState() {
        return player->GetComponent<platform::Animator>()->GetCurrentAnimatorStateInfo().name;
    }

    // Waits for the title's intro, taps play and waits until the in-game interface takes input.
    void PressPlay() {
        auto* title = Screen<Hoplet::GenericPopup>("TitleScreenPopup");
        ASSERT_NE(title, nullptr);
        ASSERT_TRUE(StepUntil([&] { return title->buttonsEnabledNow(); })) << "the title's intro ends";
        Command("tap-object PlayButton", 2);
        auto* ui = Screen<Hoplet::InGameInterface>("InGameInterface");
        ASSERT_NE(ui, nullptr);
        ASSERT_TRUE(StepUntil([&] { return ui->gameObject()->activeSelf() && ui->buttonsEnabledNow(); }))
            << "play shows the in-game interface";
        EXPECT_FALSE(title->gameObject()->activeSelf());
    }

    // Holds the gameplay button for `holdFrames`, releases it and waits for the landing, which the
    // game loop counts. Returns the height gained.
    float Jump(int holdFrames) {
        const int before = loop->Counter();
        const float y0 = PlayerPosition().y;
        Command("press-object GameplayButton", holdFrames);
        Command("release-object GameplayButton");
        EXPECT_TRUE(StepUntil([&] { return loop->Counter() == before - 1 || loop->IsGameOver(); }, 60))
            << "the jump lands within 0.4 s";
        return PlayerPosition().y - y0;
    }

    // Play, then the four countdown jumps: the run is on.
    void StartRun() {
        PressPlay();
        for (int i = 0; i < 4; ++i) Jump(30);
        ASSERT_TRUE(loop->IsRunning());
    }

    Hoplet::LevelManager* loop = nullptr;
    GameObject* player = nullptr;
};

TEST_F(HopletPlaythrough, TheTitleOpensOverTheClimbingLevel) {
    runner->Step(60);
    auto* title = Screen<Hoplet::GenericPopup>("TitleScreenPopup");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->gameObject()->activeInHierarchy());
    EXPECT_EQ(title->transform()->parent()->name(), "PopupCanvas");
    GameObject* ui = FindAny("InGameInterface");
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(ui->activeSelf());

    // Behind it the hidden character climbs and the camera follows.
    EXPECT_TRUE(loop->IsIdleRising());
    EXPECT_FALSE(player->activeSelf());
    EXPECT_GT(GameObject::Find("Main Camera")->transform()->position().y, 0.5f);

    // The level stands as the templates make it: walls and background on a 540 × 960 screen, ten
    // hazards a wall, the roller at its start, the corn hidden.
    auto* builder = loop->GetComponent<Hoplet::LevelBuilder>().TryGet();
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->LeftWallColumn().size(), 14u);
    EXPECT_EQ(builder->RightWallColumn().size(), 14u);
    EXPECT_EQ(builder->BackgroundColumn().size(), 3u);
    ASSERT_TRUE(builder->Decoration());
    auto* hazards = loop->GetComponent<Hoplet::LevelObstacles>().TryGet();
    ASSERT_NE(hazards, nullptr);
    for (platform::Transform* container : {hazards->LeftContainer().Get(), hazards->RightContainer().Get()}) {
        ASSERT_EQ(container->childCount(), 10);
        for (int i = 0; i < container->childCount(); ++i) {
            GameObject* hazard = container->GetChild(i)->gameObject();
            EXPECT_EQ(hazard->name().find("Corn"), std::string::npos) << "a hazard must not pass for the corn";
            auto* trigger = hazard->GetComponent<platform::Collider>().TryGet();
            ASSERT_NE(trigger, nullptr);
            EXPECT_TRUE(trigger->isTrigger());
        }
    }
    GameObject* roll = FindAny("Roll(Clone)");
    ASSERT_NE(roll, nullptr);
    EXPECT_NEAR(roll->transform()->position().y, -7.55f, 1e-4f);
    GameObject* corn = FindAny("Corn(Clone)");
    ASSERT_NE(corn, nullptr);
    EXPECT_FALSE(corn->activeSelf());
}

TEST_F(HopletPlaythrough, PlayCountsDownFourJumpsThenTheRunStarts) {
    PressPlay();
    EXPECT_EQ(loop->Counter(), 4);
    EXPECT_FALSE(loop->IsRunning());
    EXPECT_TRUE(player->activeSelf());
    EXPECT_NEAR(PlayerPosition().x, -3.5f, 1e-3f) << "1 unit inside the left edge";

    // The first jump, watched closely: the charge pose at the press, the flight at the release, the
    // landing on the right wall 1 + 5 × 0.5 units higher, back to clinging.
    const float y0 = PlayerPosition().y;
    Command("press-object GameplayButton", 30);
    EXPECT_EQ(PlayerAnimatorState(), "FlyRight");
    Command("release-object GameplayButton", 2);
    EXPECT_EQ(PlayerAnimatorState(), "PushRight");
    ASSERT_TRUE(StepUntil([&] { return loop->Counter() == 3; }, 60));
    EXPECT_NEAR(PlayerPosition().y - y0, 3.5f, 0.1f);
    EXPECT_NEAR(PlayerPosition().x, 3.5f, 1e-3f) << "1 unit inside the right edge";
    auto* character = player->GetComponent<Hoplet::Player>().TryGet();
    EXPECT_TRUE(character->IsOnRightWall());
    runner->Step(30);
    EXPECT_EQ(PlayerAnimatorState(), "Cling");
    EXPECT_EQ(character->playerToMirror->localScale().x, 1.0f);

    // The next three: no sliding between them, each one raises the character.
    for (int expected : {2, 1, 0}) {
        const float before = PlayerPosition().y;
        runner->Step(20);
        EXPECT_EQ(PlayerPosition().y, before) << "the character clings during the countdown";
        EXPECT_NEAR(Jump(30), 3.5f, 0.1f);
        EXPECT_EQ(loop->Counter(), expected);
    }
    EXPECT_TRUE(loop->IsRunning());
    EXPECT_FALSE(character->IsOnRightWall());

    // Running: the character slides between jumps, the roller climbs, hazards are placed.
    const float before = PlayerPosition().y;
    runner->Step(15);
    EXPECT_LT(PlayerPosition().y, before);
    auto* hazards = loop->GetComponent<Hoplet::LevelObstacles>().TryGet();
    EXPECT_TRUE(hazards->LastLeft());
    EXPECT_TRUE(hazards->LastRight());
    EXPECT_TRUE(FindAny("Roll(Clone)")->GetComponent<Hoplet::Cylinder>()->IsMoving());
    // It slides on while the button is held (0.5 s here), so it ends 3.5 above where it took off
    // and about 3 above where the press began.
    EXPECT_GT(Jump(30), 2.5f) << "a jump in the run still raises the character";
}

TEST_F(HopletPlaythrough, ADeathOpensTheLevelCompletePopupASecondLater) {
    StartRun();
    // No more jumps: the roller catches the character (or a hazard gets it first).
    ASSERT_TRUE(StepUntil([&] { return loop->IsGameOver(); }, 900));
    const int deathFrame = runner->framesRun();
    EXPECT_FALSE(loop->IsRunning());

    auto* complete = Screen<Hoplet::GenericPopup>("LevelCompletePopup");
    ASSERT_NE(complete, nullptr);
    EXPECT_FALSE(complete->gameObject()->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return complete->gameObject()->activeSelf(); }, 120));
    EXPECT_NEAR(runner->framesRun() - deathFrame, 60, 3) << "one second of game time";

    // Meanwhile the character made its death turn and falls; the death feathers show where it died.
    auto* body = player->GetComponent<platform::Rigidbody>().TryGet();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(body->useGravity());
    GameObject* feathers = FindAny("FeathersDeath(Clone)");
    ASSERT_NE(feathers, nullptr);
    EXPECT_TRUE(feathers->activeSelf());
    const float y = PlayerPosition().y;
    runner->Step(10);
    EXPECT_LT(PlayerPosition().y, y);

    // Restart from the popup: a new countdown from the left wall.
    ASSERT_TRUE(StepUntil([&] { return complete->buttonsEnabledNow(); }));
    Command("tap-object RestartButton", 2);
    ASSERT_TRUE(StepUntil([&] { return loop->Counter() == 4 && !loop->IsGameOver(); }, 120));
    EXPECT_NEAR(PlayerPosition().x, -3.5f, 1e-3f);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(feathers->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return !complete->gameObject()->activeSelf(); }, 60));
}

TEST_F(HopletPlaythrough, AHazardTouchedEndsTheRunAtOnce) {
    StartRun();
    auto* hazards = loop->GetComponent<Hoplet::LevelObstacles>().TryGet();
    ASSERT_TRUE(hazards->LastRight());
    hazards->LastRight()->transform()->SetPosition(PlayerPosition());
    ASSERT_TRUE(StepUntil([&] { return loop->IsGameOver(); }, 5)) << "the hazard's trigger meets the character";
    EXPECT_FALSE(player->GetComponent<platform::BoxCollider>()->enabled()) << "a lethal contact turns the collider off";
}

TEST_F(HopletPlaythrough, TheCornShowsTheBubbleAndShieldsFromHazards) {
    StartRun();
    GameObject* cornObject = FindAny("Corn(Clone)");
    ASSERT_NE(cornObject, nullptr);
    auto* corn = cornObject->GetComponent<Hoplet::Corn>().TryGet();
    ASSERT_NE(corn, nullptr);
    corn->PlaceCorn(PlayerPosition().y);
    const Vector3 at = corn->transform()->position();
    corn->transform()->SetPosition(Vector3(PlayerPosition().x, at.y, at.z));
    ASSERT_TRUE(StepUntil([&] { return !corn->gameObject()->activeSelf(); }, 5)) << "the character collects the corn";
    auto* character = player->GetComponent<Hoplet::Player>().TryGet();
    EXPECT_TRUE(character->bubble->activeSelf());
    EXPECT_FALSE(loop->IsGameOver());

    // Shielded: a hazard on the character does nothing.
    auto* hazards = loop->GetComponent<Hoplet::LevelObstacles>().TryGet();
    hazards->LastLeft()->transform()->SetPosition(PlayerPosition());
    runner->Step(10);
    EXPECT_FALSE(loop->IsGameOver());
}

}  // namespace
