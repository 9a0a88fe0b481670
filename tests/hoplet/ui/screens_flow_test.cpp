// The screens as a player meets them, from the game manager's own start-up: the title, play, a charged
// jump, the pause and the resume.
#include <gtest/gtest.h>

#include "hoplet/ui/pause_popup.h"
#include "hoplet/ui/title_screen_popup.h"
#include "screen_fixture.h"

namespace screentest {
namespace {

class Flow : public PlayTest {
protected:
    // The game manager as the jumper's scene has it: its start-up builds the screens and opens the title.
    void BuildServices() override {
        managerObject = Make("GameManager");
        manager = Add<GameManager>(managerObject);
    }
    void SetUp() override {
        PlayTest::SetUp();
        loader = manager->AssetsLoader().TryGet();
    }
};

TEST_F(Flow, FromTheTitleThroughAJumpAndAPauseBackToPlay) {
    auto* title = ScreenOf<TitleScreenPopup>("TitleScreenPopup");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->gameObject()->activeSelf()) << "the start-up opens the title";
    ASSERT_TRUE(StepUntil([&] { return title->buttonsEnabledNow(); }));
    Click(Child(title->gameObject(), "PlayButton"));
    ASSERT_TRUE(WaitClosed(title->gameObject()));

    auto* ui = ScreenOf<InGameInterface>("InGameInterface");
    ASSERT_TRUE(StepUntil([&] { return ui->buttonsEnabledNow(); }));
    runner->Step(26);  // the camera's move after the restart
    GameObject* gameplay = Child(ui->gameObject(), "GameplayButton");
    Player* player = FindAny<Player>();
    const float startY = player->transform()->position().y;
    MouseDownOn(gameplay);
    runner->Step(12);  // 0.2 s held: a charge of 2.00
    EXPECT_EQ(ui->tapLength->text(), "2.00");
    MouseUp();
    ASSERT_TRUE(StepUntil([&] { return ui->gameplayButton->interactable(); }, 60)) << "landed";
    EXPECT_NEAR(player->transform()->position().y, startY + 2, 0.05f) << "1 + 5 × 0.2 units higher";
    EXPECT_EQ(ui->counterText->text(), "3");

    MouseDownOn(Child(ui->gameObject(), "MenuButton"));
    MouseUp();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    auto* pause = ScreenOf<PausePopup>("PausePopup");
    ASSERT_TRUE(StepUntil([&] { return pause->buttonsEnabledNow(); }));
    Click(Child(pause->gameObject(), "CloseButton"));
    ASSERT_TRUE(WaitClosed(pause->gameObject()));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(ui->buttonsEnabledNow());
    EXPECT_EQ(Errors(""), 0u);
}

}  // namespace
}  // namespace screentest
