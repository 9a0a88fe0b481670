/*
 * Checks how the loader builds the game's screens and opens them. The LoaderBuild tests call
 * PrepareGameUI themselves on bare canvases and read the result from the canvas children and the
 * built lists. The Loader tests begin with the screens already built by the fixture and go through
 * LoadInterface and LoadPopup. The last test drives the popup-closed event by itself; that event
 * is static, so a listener left on it would still be called by later triggers until the fixture
 * clears the list.
 */
#include "hoplet/ui/assets_loader_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hoplet/ui/pause_popup.h"
#include "hoplet/ui/title_screen_popup.h"
#include "screen_fixture.h"

namespace screentest {
namespace {

// Reads the names in child order, so a comparison with a list checks the sibling order as well as
// the presence. Going through the transforms also reaches hidden screens, which GameObject::Find
// does not return.
std::vector<std::string> ChildNames(GameObject* parent) {
    std::vector<std::string> names;
    for (Transform* t : parent->transform()->children()) names.push_back(t->gameObject()->name());
    return names;
}

// An interface that journals the popups handed to it.
class RecordingInterface : public GenericInterfaceController {
public:
    std::vector<std::string> journal;
    void PopupIsActive(Ref<GenericPopup> popup) override {
        // The base behaviour is kept, so the controller reacts as an ordinary interface does and
        // its waiting state can be checked beside the journal.
        GenericInterfaceController::PopupIsActive(popup);
        journal.push_back("PopupIsActive " + popup->name());
    }
};

// The loader before anything is built: a canvas that already has a child, so the order of the built
// screens behind existing children shows.
class LoaderBuild : public ScreenTest {
protected:
    // Unlike the fixture's version this stops short of PrepareGameUI, so each test decides when
    // and how often the screens are built.
    void BuildServices() override {
        GameObject* existing = Make("Existing");
        existing->transform()->SetParent(GameObject::Find("PopupCanvas")->transform(), false);
        managerObject = Make("GameManager");
        manager = Add<GameManager>(managerObject);
        // Has to happen before the runner's first step, while the manager's own start-up has not
        // run yet.
        manager->SetEnabled(false);
        manager->GameStatus()->Load();
        manager->SoundLoader()->InitializeSoundManager(managerObject, 1, 1);
        loader = manager->AssetsLoader().TryGet();
    }
};

TEST_F(LoaderBuild, BuildsEveryScreenOnceInactiveAndNamedAfterItsIdentifier) {
    loader->PrepareGameUI();
    GameObject* mainCanvas = GameObject::Find("MainCanvas").Get();
    GameObject* popupCanvas = GameObject::Find("PopupCanvas").Get();
    EXPECT_EQ(ChildNames(mainCanvas), (std::vector<std::string>{"InGameInterface"}));
    EXPECT_EQ(ChildNames(popupCanvas),
              (std::vector<std::string>{"Existing", "TitleScreenPopup", "PausePopup", "LevelCompletePopup"}));
    ASSERT_EQ(loader->builtInterfaces().size(), 1u);
    ASSERT_EQ(loader->builtPopups().size(), 3u);
    for (const char* name : {"InGameInterface", "TitleScreenPopup", "PausePopup", "LevelCompletePopup"}) {
        GameObject* screen = Built(name);
        ASSERT_NE(screen, nullptr) << name;
        EXPECT_FALSE(screen->activeSelf()) << name << " is built hidden";
        // Code that needs a hidden screen has to go through the loader's built lists, as Built
        // does, because a lookup by name fails until the screen is shown.
        EXPECT_TRUE(GameObject::Find(name) == nullptr) << name << " is not found by name while hidden";
    }
    EXPECT_NE(ScreenOf<InGameInterface>("InGameInterface"), nullptr);
    EXPECT_NE(ScreenOf<TitleScreenPopup>("TitleScreenPopup"), nullptr);
    EXPECT_NE(ScreenOf<PausePopup>("PausePopup"), nullptr);
    EXPECT_EQ(loader->GetCurrentInterface(), nullptr) << "no interface is current before LoadInterface";
    EXPECT_EQ(Errors(""), 0u);
}

TEST_F(LoaderBuild, EachCallBuildsAnotherSetBehindTheFirst) {
    loader->PrepareGameUI();
    loader->PrepareGameUI();
    EXPECT_EQ(loader->builtPopups().size(), 6u);
    // The existing child plus two sets of three popups: 1 + 2 × 3 = 7.
    EXPECT_EQ(GameObject::Find("PopupCanvas")->transform()->childCount(), 7);
}

TEST_F(LoaderBuild, AMissingCanvasIsReportedAndItsScreensAreLeftOut) {
    // The canvas goes before the first build, so the loader has no stored one to fall back on.
    Component::DestroyImmediate(GameObject::Find("PopupCanvas").Get());
    loader->PrepareGameUI();
    EXPECT_EQ(loader->builtInterfaces().size(), 1u) << "the interfaces are still built";
    EXPECT_TRUE(loader->builtPopups().empty());
    // One error for the canvas, not one for each of the three popups left out.
    EXPECT_EQ(Errors("There is no active object named \"PopupCanvas\""), 1u);
    // Opening a popup that was never built reports it and does nothing else.
    loader->LoadPopup(PopupType::PausePopup, nullptr);
    EXPECT_EQ(Errors("There is no screen named \"PausePopup\""), 1u);
}

TEST_F(LoaderBuild, TheCanvasIsLookedUpAgainOnceTheStoredOneIsDestroyed) {
    loader->PrepareGameUI();
    // Destroyed at once, so the name "MainCanvas" can only lead to the replacement made next. A
    // loader that held on to its stored canvas would leave the replacement without children.
    Component::DestroyImmediate(GameObject::Find("MainCanvas").Get());
    GameObject* replacement = Make("MainCanvas");
    Add<Canvas>(replacement);
    loader->PrepareGameUI();
    EXPECT_EQ(ChildNames(replacement), (std::vector<std::string>{"InGameInterface"}));
    EXPECT_EQ(loader->GetMainCanvas().TryGet(), replacement->GetComponent<Canvas>().TryGet());
}

using Loader = ScreenTest;

TEST_F(Loader, LoadInterfaceShowsItMakesItCurrentAndHoldsItsInputUntilTheIntroEnds) {
    loader->LoadInterface(InterfaceType::InGameInterface);
    GameObject* ui = Built("InGameInterface");
    EXPECT_TRUE(ui->activeSelf());
    EXPECT_EQ(loader->GetCurrentInterface().TryGet(), ui);
    // The screen is active but its CanvasGroup still refuses input, so activeSelf alone does not
    // tell whether a screen takes clicks.
    EXPECT_FALSE(Interactable(ui));
    auto* controller = ui->GetComponent<InGameInterface>().TryGet();
    EXPECT_TRUE(StepUntil([&] { return controller->buttonsEnabledNow(); }));
    EXPECT_TRUE(Interactable(ui)) << "enabled at the end of its intro";
}

TEST_F(Loader, LoadPopupWithoutAControllerOpensThePopupAndTellsNobody) {
    // This controller exists in the scene but is not passed to LoadPopup. Its empty journal shows
    // that the loader does not look for an interface by itself.
    RecordingInterface* controller = Add<RecordingInterface>(Make("Controller"));
    loader->LoadPopup(PopupType::PausePopup, nullptr);
    GameObject* popup = Built("PausePopup");
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_FALSE(Interactable(popup));
    EXPECT_TRUE(popup->GetComponent<PausePopup>()->currentBackground()) << "Initialize ran";
    EXPECT_TRUE(controller->journal.empty());
    EXPECT_EQ(AssetsLoaderManager::onPopupWasClosed.Count(), 0u) << "nobody waits for it";
}

TEST_F(Loader, LoadPopupHandsThePopupToALiveController) {
    RecordingInterface* controller = Add<RecordingInterface>(Make("Controller"));
    loader->LoadPopup(PopupType::PausePopup, controller);
    EXPECT_EQ(controller->journal, (std::vector<std::string>{"PopupIsActive PausePopup"}));
    EXPECT_TRUE(controller->waitingForPopupNow());
}

TEST_F(Loader, LoadPopupWithADestroyedControllerBehavesAsWithoutOne) {
    GameObject* host = Make("Controller");
    RecordingInterface* controller = Add<RecordingInterface>(host);
    // The reference is taken while the controller lives and is kept past its destruction, so
    // LoadPopup gets a stale reference here and not a plain null.
    Ref<GenericInterfaceController> stale(controller);
    Component::DestroyImmediate(host);
    loader->LoadPopup(PopupType::PausePopup, stale);
    EXPECT_TRUE(Built("PausePopup")->activeSelf());
    EXPECT_EQ(AssetsLoaderManager::onPopupWasClosed.Count(), 0u);
    EXPECT_EQ(Errors(""), 0u);
}

// The popup-closed event follows the rules of every class-level list.
TEST_F(Loader, ThePopupClosedEventCallsInOrderAndRemovesTheLatestOccurrence) {
    AssetsLoaderManager::TriggerPopupWasClosedEvent("PausePopup");  // nobody listens: nothing happens
    std::vector<std::string> journal;
    // The event is given the addresses of two locals, so each registration has to be removed
    // before the test returns; the final Remove takes out the last one.
    struct Listener {
        std::vector<std::string>* journal;
        std::string label;
        void Closed(std::string name) { journal->push_back(label + " " + name); }
    } a{&journal, "a"}, b{&journal, "b"};
    // Bound by reference, so that Add and Remove change the very list that
    // TriggerPopupWasClosedEvent calls.
    auto& event = AssetsLoaderManager::onPopupWasClosed;
    event.Add(&a, &Listener::Closed);
    event.Add(&b, &Listener::Closed);
    event.Add(&a, &Listener::Closed);
    AssetsLoaderManager::TriggerPopupWasClosedEvent("PausePopup");
    EXPECT_EQ(journal, (std::vector<std::string>{"a PausePopup", "b PausePopup", "a PausePopup"}))
        << "in the order added; added twice, called twice";
    journal.clear();
    // Removing takes out the last "a": b then stays after the first one.
    event.Remove(&a, &Listener::Closed);
    AssetsLoaderManager::TriggerPopupWasClosedEvent("LevelCompletePopup");
    // Taking out the first "a" instead would leave b, a and turn the call order round.
    EXPECT_EQ(journal, (std::vector<std::string>{"a LevelCompletePopup", "b LevelCompletePopup"}));
    journal.clear();
    event.Remove(&a, &Listener::Closed);
    event.Remove(&a, &Listener::Closed);  // absent: nothing
    AssetsLoaderManager::TriggerPopupWasClosedEvent("TitleScreenPopup");
    EXPECT_EQ(journal, (std::vector<std::string>{"b TitleScreenPopup"}));
    event.Remove(&b, &Listener::Closed);
}

}  // namespace
}  // namespace screentest
