/*
 * Checks three helpers of GameUtilities on a running engine: whether input counts as touch, the
 * listing of an enum's values, and the conversion between screen pixels and world points. The
 * touch test changes the platform setting and the input state, so the fixture puts the platform
 * back after each test. The camera test sends a pixel into the world and back, so the two
 * conversions check each other.
 */
#include "hoplet/core/game_utilities.h"

#include <gtest/gtest.h>

#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/services/application.h"
#include "support/probe.h"

using namespace platform;
using Hoplet::GameUtilities;

namespace Hoplet {
// Listed out of order and with a gap, to show the ascending numeric order of the answer.
enum class TestScreen { Title = 0, Pause = 1, Complete = 5, Loading = 2 };
// C++ cannot list an enum's values by itself, so this specialisation spells them out. It must be
// declared before the first use that would instantiate EnumList for TestScreen.
template <>
struct EnumList<TestScreen> {
    static constexpr TestScreen values[] = {TestScreen::Complete, TestScreen::Title, TestScreen::Loading,
                                            TestScreen::Pause};
};
}  // namespace Hoplet

namespace {

using Hoplet::TestScreen;

class Utilities : public testsupport::EngineTest {
protected:
    void TearDown() override {
        // The last case of the touch test leaves IPhonePlayer set; without this line it would stay
        // set after the test.
        Application::SetPlatform(RuntimePlatform::LinuxPlayer);
        EngineTest::TearDown();
    }
};

TEST_F(Utilities, TouchInputOnPhonesOrWhileAFingerIsDown) {
    struct Case {
        RuntimePlatform platform;
        bool finger;
        bool touch;
    } cases[] = {
        {RuntimePlatform::LinuxPlayer, false, false},
        {RuntimePlatform::LinuxPlayer, true, true},
        {RuntimePlatform::Android, false, true},
        {RuntimePlatform::IPhonePlayer, false, true},
    };
    for (const Case& c : cases) {
        // The second case puts a finger down and never lifts it. The reset keeps that finger out
        // of the two phone cases, which must report touch from the platform alone.
        InputState::Get().Reset();
        Application::SetPlatform(c.platform);
        if (c.finger) InputState::Get().QueueTouch(3, TouchPhase::Began, 10, 10);
        runner->Step(1);
        EXPECT_EQ(GameUtilities::IsTouchInput(), c.touch)
            << RuntimePlatformName(c.platform) << (c.finger ? " with a finger" : " without a finger");
    }
}

TEST_F(Utilities, EnumValuesComeInAscendingNumericOrderAsAFreshList) {
    auto values = GameUtilities::GetEnumValues<TestScreen>();
    EXPECT_EQ(values, (std::vector<TestScreen>{TestScreen::Title, TestScreen::Pause, TestScreen::Loading,
                                               TestScreen::Complete}));
    // Emptying the returned vector and asking again shows that the caller owns it: a shared list
    // would now have 0 entries, not 4.
    values.clear();
    EXPECT_EQ(GameUtilities::GetEnumValues<TestScreen>().size(), 4u);
}

TEST_F(Utilities, CameraConversionsMeetOnThePlaneZZeroForACameraAtMinusTen) {
    GameObject* go = Make("Main Camera");
    go->transform()->SetPosition({0, 0, -10});
    auto* camera = Add<Camera>(go);
    const Vector2 centre(Screen::width() / 2.0f, Screen::height() / 2.0f);
    const Vector3 atCentre = GameUtilities::ScreenToWorld(centre, *camera);
    EXPECT_NEAR(atCentre.x, 0, 1e-4f);
    EXPECT_NEAR(atCentre.y, 0, 1e-4f);
    EXPECT_NEAR(atCentre.z, 0, 1e-4f);
    // Off the centre: still on z = 0, and the way back gives the same pixel with the depth dropped.
    const Vector2 corner(40, Screen::height() - 60.0f);
    const Vector3 world = GameUtilities::ScreenToWorld(corner, *camera);
    EXPECT_NEAR(world.z, 0, 1e-4f);
    EXPECT_LT(world.x, 0);
    EXPECT_GT(world.y, 0);
    const Vector2 back = GameUtilities::WorldToScreen(world, *camera);
    // The tolerance is a hundredth of a pixel here, wider than the one for world units, because
    // the value has been through both conversions.
    EXPECT_NEAR(back.x, corner.x, 1e-2f);
    EXPECT_NEAR(back.y, corner.y, 1e-2f);
}

}  // namespace
