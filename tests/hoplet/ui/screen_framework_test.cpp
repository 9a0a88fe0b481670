/*
 * Drives the jumper's screens frame by frame and checks the chain that opens and closes them: an
 * animator state's exit is broadcast through a static event, and the screens switch their buttons
 * on or off as their intros and outros end. An interface that opens a popup stops taking input and
 * waits for the closing event, which gives it back its buttons and game time. The events are
 * static and shared by all screens, so the tests count subscribers and take their own listeners
 * off again before those go out of scope. Most waits are counted in frames of 1/60 s, and several
 * expected alphas follow directly from that step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hoplet/core/tween_manager.h"
#include "hoplet/ui/animator_events_trigger.h"
#include "hoplet/ui/generic_interface_controller.h"
#include "hoplet/ui/generic_popup.h"
#include "hoplet/ui/level_complete_popup.h"
#include "hoplet/ui/pause_popup.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "screen_fixture.h"

namespace screentest {
namespace {

// ---- the state-exit broadcast -------------------------------------------------------------------------

struct Exits {
    // Names are kept in order of arrival, so comparing the whole vector checks the sequence as
    // well as the number of exits.
    std::vector<std::string> names;
    void Exited(const AnimatorStateInfo& info) { names.push_back(info.name); }
};

using StateExits = testsupport::EngineTest;

// The controller is a ring of four states. Only the way out of Idle needs the trigger; the other
// three leave by exit time, so one "go" gives exactly one round. The behaviour is written once
// with its namespace and once without, and both spellings must take effect.
TEST_F(StateExits, EveryExitFromAStateCarryingTheTriggerIsBroadcastWithItsInfo) {
    ClearScreenEvents();
    auto controller = AnimatorController::FromJson(Json::parse(R"({
        "parameters": [{"name": "go", "type": "trigger"}],
        "states": [{"name": "Idle"},
                   {"name": "PopupInAnimation", "behaviours": ["Hoplet.AnimatorEventsTrigger"]},
                   {"name": "Plain"},
                   {"name": "End", "behaviours": ["AnimatorEventsTrigger"]}],
        "transitions": [{"from": "Idle", "to": "PopupInAnimation", "conditions": [{"parameter": "go"}]},
                        {"from": "PopupInAnimation", "to": "Plain", "hasExitTime": true, "exitTime": 0.1},
                        {"from": "Plain", "to": "End", "hasExitTime": true, "exitTime": 0.1},
                        {"from": "End", "to": "Idle", "hasExitTime": true, "exitTime": 0.1}]
    })"), "test controller");
    Animator* animator = Add<Animator>(Make("Screen"));
    animator->SetController(controller);
    runner->Step(1);
    animator->SetTrigger("go");  // nobody listens yet: the first round's exits raise nothing, fail nothing
    // The first round has to be back in Idle before the listener is added. Otherwise its late
    // exits would land in the list and the second trigger would not start from Idle.
    runner->Step(60);
    Exits exits;
    AnimatorEventsTrigger::onStateExited.Add(&exits, &Exits::Exited);
    animator->SetTrigger("go");
    runner->Step(40);
    // The event is static and was given the address of a local object, so the handler must come
    // off before the test returns.
    AnimatorEventsTrigger::onStateExited.Remove(&exits, &Exits::Exited);
    EXPECT_EQ(exits.names, (std::vector<std::string>{"PopupInAnimation", "End"}))
        << "one round, and the state without the trigger reports nothing";
    EXPECT_EQ(Errors(""), 0u);
}

// ---- popups: opening, fades, closing --------------------------------------------------------------

using Popups = ScreenTest;

// Game time is stopped before the popup opens, so whatever moves from here on must be running on
// real time. The alpha grows by 1/60 a frame up to a ceiling of 0.5, which it reaches after 30
// frames.
TEST_F(Popups, OpeningPutsAFreshDimBackgroundDirectlyBelowThePopupAndFadesItOnRealTimeWhilePaused) {
    Time::SetTimeScale(0);
    GameObject* canvas = GameObject::Find("PopupCanvas").Get();
    GameObject* popupObject = Built("PausePopup");
    // The background is expected to take over this index and push the popup to the next one. If
    // the popup had been at 2, the background would end at 2 and the popup at 3, with nothing
    // between them.
    const int indexBefore = popupObject->transform()->GetSiblingIndex();
    const int wooshBefore = Plays("Woosh");
    loader->LoadPopup(PopupType::PausePopup, nullptr);
    auto* popup = popupObject->GetComponent<PausePopup>().TryGet();
    GameObject* background = popup->currentBackground().TryGet();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->transform()->parentPtr(), canvas->transform());
    EXPECT_EQ(background->transform()->GetSiblingIndex(), indexBefore);
    EXPECT_EQ(popupObject->transform()->GetSiblingIndex(), indexBefore + 1) << "the popup moved up by one";
    EXPECT_EQ(Plays("Woosh"), wooshBefore + 1);
    auto group = background->GetComponent<CanvasGroup>();
    // The first fade step ran inside the call with this frame's real step (1/60 s at 1 per second).
    EXPECT_NEAR(group->alpha(), 1.0f / 60.0f, 1e-4f);
    // With the step made inside LoadPopup this gives 15 steps, hence 15/60 = 0.25.
    runner->Step(14);
    EXPECT_NEAR(group->alpha(), 15.0f / 60.0f, 1e-4f) << "the fade runs while the time scale is 0";
    // That makes 45 steps in all, well past the 30 needed, so an alpha that failed to stop at its
    // ceiling would show as 0.75.
    runner->Step(30);
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_TRUE(popup->buttonsEnabledNow()) << "the intro plays on unscaled time";
    EXPECT_TRUE(Interactable(popupObject));
}

TEST_F(Popups, AClosingRunsTheCallbackThenHidesThenDestroysTheBackgroundThenNotifiesWithTheObjectName) {
    auto* popup = OpenPopup<PausePopup>(PopupType::PausePopup);
    GameObject* popupObject = popup->gameObject();
    // A Ref turns false once its object is destroyed, which a raw pointer could not show. It is
    // taken now because it has to outlive the popup's own hold on the background.
    Ref<GameObject> background = popup->currentBackground();
    std::vector<std::string> journal;
    ClosedEvents closed;
    AssetsLoaderManager::onPopupWasClosed.Add(&closed, &ClosedEvents::Closed);
    popup->ClosePopup(true, [&] {
        // The entry records what is true at the moment the callback runs. "shown", "there" and
        // "events 0" together place it before the hiding, the destruction and the notification.
        journal.push_back(std::string("callback, popup ") + (popupObject->activeSelf() ? "shown" : "hidden") +
                          ", background " + (background ? "there" : "gone") + ", events " +
                          std::to_string(closed.names.size()));
    });
    // Input is cut inside the ClosePopup call itself, before a single frame of the outro has
    // played, so a second click cannot reach a popup that is on its way out.
    EXPECT_FALSE(popup->buttonsEnabledNow());
    EXPECT_FALSE(Interactable(popupObject));
    runner->Step(5);
    EXPECT_TRUE(popupObject->activeSelf()) << "the outro is still playing";
    EXPECT_TRUE(journal.empty());
    ASSERT_TRUE(WaitClosed(popupObject));
    EXPECT_EQ(journal, (std::vector<std::string>{"callback, popup shown, background there, events 0"}));
    EXPECT_EQ(closed.names, (std::vector<std::string>{"PausePopup"}));
    runner->Step(1);
    EXPECT_FALSE(background) << "the background is destroyed at the end of the closing frame";
    // A fade step arriving after the background is gone does nothing.
    popup->UpdateAlpha(0.25f);
    EXPECT_EQ(Errors(""), 0u);
    AssetsLoaderManager::onPopupWasClosed.Remove(&closed, &ClosedEvents::Closed);
}

// The closing fade goes from 0.5 to 0 in 0.3 s, which is 18 frames of 0.5/18, about 0.028 each.
// The 0.35 s outro takes about 21 frames, so the background is fully clear a little before the
// popup is hidden.
TEST_F(Popups, ClosingFadesTheBackgroundFromItsHalfToNothingInAThirdOfASecondOfRealTime) {
    auto* popup = OpenPopup<PausePopup>(PopupType::PausePopup);
    runner->Step(40);  // the opening fade has ended
    auto group = popup->currentBackground()->GetComponent<CanvasGroup>();
    ASSERT_FLOAT_EQ(group->alpha(), 0.5f);
    Time::SetTimeScale(0);
    popup->ClosePopup(true, nullptr);
    // The first step ran inside the call: 1/60 s of the 0.3 s from 0.5 down.
    EXPECT_NEAR(group->alpha(), 0.5f - 0.5f / 18.0f, 1e-4f);
    // Nine steps so far, counting the one inside the call: 0.5 - 9 × 0.5/18 = 0.25.
    runner->Step(8);
    EXPECT_NEAR(group->alpha(), 0.25f, 1e-4f) << "halfway, with game time stopped";
    // Nine more make 18, the whole fade. The frame after it checks that the alpha does not run on
    // below zero.
    runner->Step(9);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f) << "faded out";
    EXPECT_TRUE(popup->gameObject()->activeSelf()) << "before the 0.35-s outro ends";
    runner->Step(1);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f) << "and it stays out";
    ASSERT_TRUE(WaitClosed(popup->gameObject()));
}

// Two rules are checked. A null callback given during a closing does not overwrite the one already
// stored, and a stored callback is used up by its own closing, so the next one does not run it
// again.
TEST_F(Popups, ClosingWithoutNotificationRaisesNoEventAndAnEmptyCallbackKeepsTheStoredOne) {
    auto* popup = OpenPopup<PausePopup>(PopupType::PausePopup);
    ClosedEvents closed;
    AssetsLoaderManager::onPopupWasClosed.Add(&closed, &ClosedEvents::Closed);
    int calls = 0;
    popup->ClosePopup(false, [&] { ++calls; });
    popup->ClosePopup(false, nullptr);  // no callback: the stored one stays
    ASSERT_TRUE(WaitClosed(popup->gameObject()));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(closed.names.empty());
    // The next closing starts without a callback.
    popup = OpenPopup<PausePopup>(PopupType::PausePopup);
    popup->ClosePopup(true, nullptr);
    ASSERT_TRUE(WaitClosed(popup->gameObject()));
    // The count is still 1 from the first closing; 2 would mean the old callback had survived into
    // this one. The single event belongs to this closing, since the first was asked not to notify.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(closed.names.size(), 1u);
    AssetsLoaderManager::onPopupWasClosed.Remove(&closed, &ClosedEvents::Closed);
}

TEST_F(Popups, EveryOpeningMakesANewBackgroundAndTheOldOneIsGone) {
    auto* popup = OpenPopup<PausePopup>(PopupType::PausePopup);
    Ref<GameObject> first = popup->currentBackground();
    popup->ClosePopup(true, nullptr);
    ASSERT_TRUE(WaitClosed(popup->gameObject()));
    // Destruction takes effect at the end of a frame, so one more frame is stepped before the
    // popup opens again and the old Ref is read.
    runner->Step(1);
    popup = OpenPopup<PausePopup>(PopupType::PausePopup);
    EXPECT_FALSE(first);
    ASSERT_TRUE(popup->currentBackground());
    // Looking at the canvas's children finds a leftover that the popup no longer points to. The
    // search accepts "PopupBg" anywhere in a name, so a suffix added to an instance does not hide
    // it.
    int backgrounds = 0;
    for (Transform* t : GameObject::Find("PopupCanvas")->transform()->children())
        if (t->gameObject()->name().find("PopupBg") != std::string::npos) ++backgrounds;
    EXPECT_EQ(backgrounds, 1);
}

TEST_F(Popups, TakeClicksNotPressesAndOnlyWhileOpen) {
    GameObject* close = Child(Built("PausePopup"), "CloseButton");
    ASSERT_NE(close, nullptr);
    loader->LoadPopup(PopupType::PausePopup, nullptr);
    auto* popup = ScreenOf<PausePopup>("PausePopup");
    // The sounds are compared with a starting count, because opening a popup and earlier steps may
    // already have played some. The click sound serves as the sign that a screen accepted the
    // click.
    const int clicksBefore = Plays("Button");
    Click(close);  // during the intro: no screen is subscribed
    EXPECT_EQ(Plays("Button"), clicksBefore);
    ASSERT_TRUE(StepUntil([&] { return popup->buttonsEnabledNow(); }));
    MouseDownOn(close);
    runner->Step(3);
    EXPECT_TRUE(popup->buttonsEnabledNow()) << "a press alone does nothing to a popup";
    EXPECT_EQ(Plays("Button"), clicksBefore);
    MouseUp();
    EXPECT_FALSE(popup->buttonsEnabledNow()) << "the click closes it";
    EXPECT_EQ(Plays("Button"), clicksBefore + 1);
    Click(close);  // during the outro
    EXPECT_EQ(Plays("Button"), clicksBefore + 1);
    EXPECT_TRUE(WaitClosed(popup->gameObject()));
}

// Enabling and disabling must be repeatable. A doubled subscription would show as a count of 2 and
// would make one click act twice.
TEST_F(Popups, ASecondEnableOrADisableWithoutInputDoesNothing) {
    auto* popup = OpenPopup<PausePopup>(PopupType::PausePopup);
    popup->EnablePopup();
    EXPECT_EQ(UserInputManager::onButtonUp.Count(), 1u);
    EXPECT_EQ(UserInputManager::onBackButtonPressed.Count(), 1u);
    popup->DisablePopup();
    popup->DisablePopup();
    EXPECT_EQ(UserInputManager::onButtonUp.Count(), 0u);
    EXPECT_FALSE(Interactable(popup->gameObject()));
}

// ---- an interface and the popups it opens ------------------------------------------------------------

using InterfaceAndPopup = ScreenTest;

// Follows the whole handover: the press stops time and opens the pause, the interface gives up its
// buttons, and neither comes back until the popup has finished its outro and announced its
// closing.
TEST_F(InterfaceAndPopup, TheMenuButtonPausesOpensThePauseAndTheCloseResumesAfterTheOutro) {
    InGameInterface* ui = ShowInterface();
    GameObject* uiObject = ui->gameObject();
    EXPECT_TRUE(Interactable(uiObject));
    ClosedEvents closed;
    AssetsLoaderManager::onPopupWasClosed.Add(&closed, &ClosedEvents::Closed);
    const int clicks = Plays("Button");
    MouseDownOn(Child(uiObject, "MenuButton"));  // an interface acts on the press
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Plays("Button"), clicks + 1);
    auto* pause = ScreenOf<PausePopup>("PausePopup");
    EXPECT_TRUE(pause->gameObject()->activeSelf());
    EXPECT_FALSE(ui->buttonsEnabledNow());
    EXPECT_TRUE(ui->waitingForPopupNow());
    EXPECT_FALSE(Interactable(uiObject));
    // This release arrives during the pause's intro, when it is not yet listening, so the press
    // that opened the popup cannot also click something in it. The sound count confirms it: only
    // the later close click adds the second sound.
    MouseUp();
    ASSERT_TRUE(StepUntil([&] { return pause->buttonsEnabledNow(); })) << "the pause opens while game time stands";
    Click(Child(pause->gameObject(), "CloseButton"));
    EXPECT_EQ(Plays("Button"), clicks + 2);
    EXPECT_FALSE(ui->buttonsEnabledNow()) << "still waiting during the outro";
    EXPECT_EQ(Time::timeScale(), 0.0f);
    ASSERT_TRUE(WaitClosed(pause->gameObject()));
    EXPECT_EQ(closed.names, (std::vector<std::string>{"PausePopup"}));
    EXPECT_TRUE(ui->buttonsEnabledNow());
    EXPECT_FALSE(ui->waitingForPopupNow());
    EXPECT_TRUE(Interactable(uiObject));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    AssetsLoaderManager::onPopupWasClosed.Remove(&closed, &ClosedEvents::Closed);
}

TEST_F(InterfaceAndPopup, PressesReachNoInterfaceDuringItsIntroOrWhileAPopupIsUp) {
    loader->LoadInterface(InterfaceType::InGameInterface);
    auto* ui = ScreenOf<InGameInterface>("InGameInterface");
    GameObject* menu = Child(ui->gameObject(), "MenuButton");
    runner->Step(2);
    // The event is raised directly, without going through the mouse. What keeps the press out is
    // therefore the interface's missing subscription, not the state of the button on screen.
    UserInputManager::TriggerButtonDownEvent(menu);  // during the intro
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Built("PausePopup")->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return ui->buttonsEnabledNow(); }));
    UserInputManager::TriggerButtonDownEvent(menu);
    EXPECT_TRUE(Built("PausePopup")->activeSelf());
    // Counted after the accepted press, so its sound is already included and just the third press
    // is measured.
    const int clicks = Plays("Button");
    UserInputManager::TriggerButtonDownEvent(menu);  // the pause is up: the interface waits
    EXPECT_EQ(Plays("Button"), clicks);
}

TEST_F(InterfaceAndPopup, AnyPopupClosingWithNotificationReEnablesTheWaitingInterface) {
    InGameInterface* ui = ShowInterface();
    ui->PopupIsActive(nullptr);
    ui->PopupIsActive(nullptr);  // already waiting: no second subscription
    EXPECT_FALSE(ui->buttonsEnabledNow());
    EXPECT_EQ(AssetsLoaderManager::onPopupWasClosed.Count(), 1u);
    // Set to zero by hand so that the resume can be seen; PopupIsActive was called without a popup
    // here.
    Time::SetTimeScale(0);
    // No popup of this name was opened. The waiting interface does not compare the name, so
    // whichever popup announces its closing wakes it.
    AssetsLoaderManager::TriggerPopupWasClosedEvent("SomeOtherPopup");
    EXPECT_TRUE(ui->buttonsEnabledNow());
    EXPECT_EQ(AssetsLoaderManager::onPopupWasClosed.Count(), 0u);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the in-game interface resumes game time";
    // Enabling twice in a row subscribes once.
    ui->EnableButtons();
    EXPECT_EQ(UserInputManager::onButtonDown.Count(), 1u);
    EXPECT_EQ(UserInputManager::onButtonUp.Count(), 1u) << "the gameplay release";
    ui->DisableButtons();
    ui->DisableButtons();
    EXPECT_EQ(UserInputManager::onButtonDown.Count(), 0u);
    EXPECT_EQ(UserInputManager::onButtonUp.Count(), 0u);
}

TEST_F(InterfaceAndPopup, APopupClosedWithoutNotificationLeavesTheInterfaceWaiting) {
    InGameInterface* ui = ShowInterface();
    UserInputManager::TriggerButtonDownEvent(Child(ui->gameObject(), "MenuButton"));
    auto* pause = ScreenOf<PausePopup>("PausePopup");
    ASSERT_TRUE(StepUntil([&] { return pause->buttonsEnabledNow(); }));
    pause->ClosePopup(false, nullptr);
    ASSERT_TRUE(WaitClosed(pause->gameObject()));
    // Two spare frames, so that an event raised late would still be caught before the checks.
    runner->Step(2);
    EXPECT_FALSE(ui->buttonsEnabledNow());
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

// The interface goes through waiting, enabled and waiting again before it is destroyed, so a
// handler left over from either change would be counted. DestroyImmediate finishes inside the
// call, which is why the counts can be read without a step.
TEST_F(InterfaceAndPopup, ADestroyedInterfaceLeavesNoHandlerBehind) {
    InGameInterface* ui = ShowInterface();
    ui->PopupIsActive(nullptr);
    ui->PopupWasClosed("PausePopup");
    ui->PopupIsActive(nullptr);
    Component::DestroyImmediate(ui->gameObject());
    EXPECT_EQ(UserInputManager::onButtonDown.Count(), 0u);
    EXPECT_EQ(UserInputManager::onButtonUp.Count(), 0u);
    EXPECT_EQ(UserInputManager::onBackButtonPressed.Count(), 0u);
    EXPECT_EQ(AssetsLoaderManager::onPopupWasClosed.Count(), 0u);
    EXPECT_EQ(AnimatorEventsTrigger::onStateExited.Count(), 0u);
}

// ---- the back key: once per screen object ------------------------------------------------------------

using BackKeyOnce = ScreenTest;

// The used flag belongs to the screen object and is not reset when it opens again. Popups are
// hidden and shown rather than rebuilt, so the second opening meets the flag set by the first.
TEST_F(BackKeyOnce, TheFirstBackKeyClosesThePauseWithNotificationAndLaterOpeningsIgnoreIt) {
    InGameInterface* ui = ShowInterface();
    GameObject* menu = Child(ui->gameObject(), "MenuButton");
    UserInputManager::TriggerButtonDownEvent(menu);
    auto* pause = ScreenOf<PausePopup>("PausePopup");
    ASSERT_TRUE(StepUntil([&] { return pause->buttonsEnabledNow(); }));
    BackKey();
    EXPECT_TRUE(pause->backButtonUsedNow());
    ASSERT_TRUE(WaitClosed(pause->gameObject()));
    EXPECT_TRUE(ui->buttonsEnabledNow());
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the back key resumes the game";
    EXPECT_FALSE(ui->backButtonUsedNow()) << "the interface was not listening";

    UserInputManager::TriggerButtonDownEvent(menu);
    ASSERT_TRUE(StepUntil([&] { return pause->buttonsEnabledNow(); }));
    BackKey();
    // 40 frames are about 0.67 s, longer than the outro, so a closing started by the key would
    // have hidden the popup by now.
    runner->Step(40);
    EXPECT_TRUE(pause->gameObject()->activeSelf()) << "the second opening ignores the back key";
    EXPECT_TRUE(pause->buttonsEnabledNow());
    Click(Child(pause->gameObject(), "CloseButton"));
    EXPECT_TRUE(WaitClosed(pause->gameObject())) << "its buttons work as before";
}

TEST_F(BackKeyOnce, TheLevelCompleteBackKeyReturnsToTheInterfaceAtFullSpeedWithoutARestart) {
    InGameInterface* ui = ShowInterface();
    InGameInterface::currentDistance = 12;
    // Starting from half speed makes the return to 1 visible; at full speed the later check would
    // pass without anything having happened.
    Time::SetTimeScale(0.5f);
    ui->ShowLevelComplete();
    auto* complete = ScreenOf<LevelCompletePopup>("LevelCompletePopup");
    ASSERT_TRUE(StepUntil([&] { return complete->buttonsEnabledNow(); }));
    // The test uses this service call as its mark of a restart, together with the distance. Both
    // must be the same after the key as before it.
    const std::size_t restarts = Services::CallCount("RateGame.ShowRatePopup");
    BackKey();
    ASSERT_TRUE(WaitClosed(complete->gameObject()));
    EXPECT_TRUE(ui->buttonsEnabledNow());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Services::CallCount("RateGame.ShowRatePopup"), restarts) << "no restart";
    EXPECT_EQ(InGameInterface::currentDistance, 12);
}

// The key sets the interface's flag but must leave buttons, time and popups alone. The second
// press finds the flag already set.
TEST_F(BackKeyOnce, TheInterfaceUsesItsOneBackKeyWithNoVisibleEffect) {
    InGameInterface* ui = ShowInterface();
    BackKey();
    EXPECT_TRUE(ui->backButtonUsedNow());
    EXPECT_TRUE(ui->buttonsEnabledNow());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    for (const char* popup : {"TitleScreenPopup", "PausePopup", "LevelCompletePopup"})
        EXPECT_FALSE(Built(popup)->activeSelf()) << popup;
    BackKey();
    EXPECT_TRUE(ui->buttonsEnabledNow());
}

}  // namespace
}  // namespace screentest
