#include "platform/services/services.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/advertising.h"
#include "platform/services/application.h"
#include "platform/services/cross_promo.h"
#include "platform/services/game_services.h"
#include "platform/services/rate_game.h"
#include "platform/services/screen_sleep.h"
#include "support/temp_data_folder.h"

namespace {

using platform::Services;

class ServicesTest : public testsupport::TempDataFolder {};

TEST_F(ServicesTest, EachRequestIsRecordedAndLoggedAtInformationLevel) {
    struct Case {
        // A std::function holds both the plain static functions and the lambdas that supply a null
        // callback.
        std::function<void()> call;
        const char* record;
        const char* logged;
    };
    // The order matters: the records are compared as one sequence at the end. The null callbacks
    // show that a request is still recorded and logged when nobody waits for its answer.
    const std::vector<Case> cases = {
        {platform::Advertising::Initialize, "Ads.Initialize", "Advertising: initialise"},
        {platform::Advertising::ShowInterstitial, "Ads.ShowInterstitial", "Advertising: show interstitial"},
        {[] { platform::Advertising::IsRewardedVideoAvailable(); }, "Ads.IsRewardedVideoAvailable",
         "Advertising: rewarded video available"},
        {[] { platform::Advertising::ShowRewardedVideo(nullptr); }, "Ads.ShowRewardedVideo",
         "Advertising: show rewarded video"},
        {platform::RateGame::ShowRatePopup, "RateGame.ShowRatePopup", "RateGame: show rate popup"},
        {platform::RateGame::IncreaseCustomEvents, "RateGame.IncreaseCustomEvents", "RateGame: custom event"},
        {[] { platform::CrossPromo::Initialize(nullptr); }, "CrossPromo.Initialize",
         "CrossPromo: initialise"},
        {platform::CrossPromo::ShowPromoPopup, "CrossPromo.ShowPromoPopup", "CrossPromo: show promo popup"},
        {platform::GameServices::LogIn, "GameServices.LogIn", "GameServices: log in"},
        {platform::GameServices::ShowLeaderboards, "GameServices.ShowLeaderboards",
         "GameServices: show leaderboards"},
        {platform::GameServices::ShowAchievements, "GameServices.ShowAchievements",
         "GameServices: show achievements"},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // The log is emptied before each call, so the counts below belong to this case alone. The
        // call record is left to grow for the final comparison.
        platform::Log::ClearCapture();
        c.call();
        expected.push_back(c.record);
        EXPECT_EQ(platform::Log::Count(platform::LogLevel::Info, c.logged), 1u);
        // One line in total, so a request may not log anything beyond its expected message.
        EXPECT_EQ(platform::Log::Lines().size(), 1u);
    }
    EXPECT_EQ(Services::Calls(), expected);
    EXPECT_EQ(Services::CallCount("Ads.ShowInterstitial"), 1u);
    Services::ClearCalls();
    EXPECT_TRUE(Services::Calls().empty());
}

TEST_F(ServicesTest, RewardedCompletionArrivesAtDeliverPendingNotInsideTheCall) {
    std::vector<bool> completions;
    ASSERT_TRUE(platform::Advertising::IsRewardedVideoAvailable());
    // The callback holds a reference to the local vector, so it has to be delivered before the
    // test returns.
    platform::Advertising::ShowRewardedVideo([&](bool completed) { completions.push_back(completed); });
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(Services::PendingCount(), 1u);

    EXPECT_EQ(Services::DeliverPending(), 1u);
    EXPECT_EQ(completions, std::vector<bool>{true});
    // An answer leaves the queue once delivered, so a second delivery runs nothing and the
    // callback is not repeated.
    EXPECT_EQ(Services::DeliverPending(), 0u);
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(ServicesTest, RewardedReadinessIsASetting) {
    platform::Advertising::SetRewardedReady(false);
    EXPECT_FALSE(platform::Advertising::IsRewardedVideoAvailable());
    std::vector<bool> completions;
    // A video that is not ready still answers, with false, so a caller waiting for the callback is
    // not left hanging.
    platform::Advertising::ShowRewardedVideo([&](bool completed) { completions.push_back(completed); });
    Services::DeliverPending();
    EXPECT_EQ(completions, std::vector<bool>{false});

    // Readiness is shared by later callers until Reset puts back the default, which is ready.
    Services::Reset();
    EXPECT_TRUE(platform::Advertising::IsRewardedVideoAvailable());
}

TEST_F(ServicesTest, CrossPromotionAnswersThroughTheQueue) {
    int calls = 0;
    bool success = false;
    std::string text;
    platform::CrossPromo::Initialize([&](bool ok, std::string t) {
        ++calls;
        success = ok;
        text = std::move(t);
    });
    // Still zero after Initialize returns: the callback must not run inside the call that
    // registered it.
    EXPECT_EQ(calls, 0);
    Services::DeliverPending();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(success);
    EXPECT_EQ(text, platform::CrossPromo::kReadyText);
}

// A delivery handles only the answers queued when it began. Here that is two, and the one posted
// by the first waits for the next call. Without this rule an answer that posts itself again would
// keep a single delivery running forever.
TEST_F(ServicesTest, AnswerQueuedWhileDeliveringWaitsForTheNextFrame) {
    std::vector<std::string> order;
    Services::Post([&] {
        order.push_back("first");
        Services::Post([&] { order.push_back("queued by first"); });
    });
    Services::Post([&] { order.push_back("second"); });
    EXPECT_EQ(Services::DeliverPending(), 2u);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(Services::DeliverPending(), 1u);
    EXPECT_EQ(order.back(), "queued by first");
}

TEST_F(ServicesTest, FailingAnswerIsLoggedAndTheOthersStillRun) {
    bool laterRan = false;
    Services::Post([] { throw std::runtime_error("hint object missing"); });
    Services::Post([&] { laterRan = true; });
    // The failing answer counts as delivered too, so the result is 2 although one of them threw.
    EXPECT_EQ(Services::DeliverPending(), 2u);
    EXPECT_TRUE(laterRan);
    EXPECT_EQ(platform::Log::Count(platform::LogLevel::Error, "hint object missing"), 1u);
}

TEST_F(ServicesTest, EachAnswerRunsInsideTheGivenStepRunner) {
    std::vector<std::string> order;
    Services::Post([&] { order.push_back("a"); });
    Services::Post([&] { throw std::runtime_error("missing"); });
    Services::Post([&] { order.push_back("c"); });
    int steps = 0;
    // The runner receives each answer as a function and must call it itself. That lets the caller
    // wrap every answer in its own error handling.
    Services::DeliverPending([&](const std::function<void()>& answer) {
        ++steps;
        order.push_back("step");
        try {
            answer();
        } catch (const std::runtime_error&) {
            order.push_back("caught by the step");
        }
    });
    EXPECT_EQ(steps, 3);
    // The exception from the second answer ends in that step's catch, and the third step still
    // runs.
    EXPECT_EQ(order, (std::vector<std::string>{"step", "a", "step", "caught by the step", "step", "c"}));
    // The queue logs only what escapes the runner. This exception was caught inside it, so no
    // error line appears.
    EXPECT_EQ(platform::Log::Count(platform::LogLevel::Error, "missing"), 0u);
}

TEST_F(ServicesTest, CustomEventsAreCounted) {
    platform::RateGame::IncreaseCustomEvents();
    platform::RateGame::IncreaseCustomEvents();
    EXPECT_EQ(platform::RateGame::CustomEvents(), 2);
    // The counter is static and would carry over; Reset brings it back from 2 to 0.
    Services::Reset();
    EXPECT_EQ(platform::RateGame::CustomEvents(), 0);
}

TEST_F(ServicesTest, PlatformIdentityIsDesktopUnlessSet) {
    using platform::Application;
    using platform::RuntimePlatform;
    EXPECT_EQ(Application::Platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(Application::IsMobilePlatform());
    // Both phone values must count as mobile, in contrast to the desktop default checked above.
    for (RuntimePlatform phone : {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer}) {
        Application::SetPlatform(phone);
        EXPECT_EQ(Application::Platform(), phone);
        EXPECT_TRUE(Application::IsMobilePlatform()) << platform::RuntimePlatformName(phone);
    }
    Services::Reset();
    EXPECT_EQ(Application::Platform(), RuntimePlatform::LinuxPlayer);
}

TEST_F(ServicesTest, SleepTimeoutIsStored) {
    using platform::Screen;
    using platform::SleepTimeout;
    EXPECT_EQ(Screen::GetSleepTimeout(), SleepTimeout::SystemSetting);
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    // Compared with the bare number to pin the value of NeverSleep, not just that it comes back
    // unchanged.
    EXPECT_EQ(Screen::GetSleepTimeout(), -1);
    Services::Reset();
    EXPECT_EQ(Screen::GetSleepTimeout(), SleepTimeout::SystemSetting);
}

}  // namespace
