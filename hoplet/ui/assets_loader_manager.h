// AssetsLoaderManager: builds every screen of the jumper once, from the UI templates among the
// resources, and shows them on demand by identifier.
//
// PrepareGameUI instantiates "UI/" + each identifier's name, names the copy after the identifier,
// hangs it (inactive) under "MainCanvas" (interfaces) or "PopupCanvas" (popups), and keeps it.
// LoadInterface activates an interface and makes it current; LoadPopup activates a popup, opens it
// (its Initialize) and tells the opening interface (its PopupIsActive). Screens are never destroyed:
// every opening reuses the same object.
//
// The class-level event onPopupWasClosed carries the name of a popup object that has finished closing
// with notification; the interface that opened the popup waits on it. Subscribing appends, removing
// takes out the most recent occurrence, a raise calls those present when it began, in order.
//
// The game manager adds the loader to its own object on first use and hands it out; no code reads the
// loader's own Instance. Main thread only. A template, canvas or built screen that is missing is
// reported with one error line and that screen is skipped; the rest goes on.
#pragma once

#include <string>
#include <vector>

#include "hoplet/core/single_reference.h"
#include "hoplet/ui/screen_types.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace platform {
class Canvas;
class ClassBuilder;
}  // namespace platform

namespace Hoplet {

class GenericInterfaceController;

// Listener type of onPopupWasClosed: the name of the popup object that has closed.
using PopupClosedHandler = void (*)(std::string popupName);

class AssetsLoaderManager : public SingleReference<AssetsLoaderManager> {
public:
    static inline platform::Event<std::string> onPopupWasClosed;

    // Builds every interface, then every popup, each inactive under its canvas. Called once, by the
    // game manager's start-up; every call builds and appends a new set.
    void PrepareGameUI();
    // Activates the interface, makes it current and makes its canvas group non-interactable until its
    // intro has ended.
    void LoadInterface(InterfaceType whatToLoad);
    // Activates the popup, makes it non-interactable, opens it (Initialize) and, when `controller` is a
    // live interface, hands it the popup (PopupIsActive), which disables the interface until the popup
    // closes with notification.
    void LoadPopup(PopupType popupName, platform::Ref<GenericInterfaceController> controller);

    // The interface last shown by LoadInterface; empty before the first.
    platform::Ref<platform::GameObject> GetCurrentInterface() const { return currentInterface; }
    // The canvas component of "MainCanvas".
    platform::Ref<platform::Canvas> GetMainCanvas();

    // Raises onPopupWasClosed with the name when it has a listener; nothing otherwise.
    static void TriggerPopupWasClosedEvent(std::string popupName);

    // The built screens, in build order (tests, tools).
    const std::vector<platform::Ref<platform::GameObject>>& builtInterfaces() const { return interfaces; }
    const std::vector<platform::Ref<platform::GameObject>>& builtPopups() const { return popups; }

    static void Describe(platform::ClassBuilder& c);

private:
    // The canvas transforms, looked up by name whenever the cached one is missing or destroyed.
    platform::Transform* MainCanvas();
    platform::Transform* PopupCanvas();
    static platform::Transform* CanvasTransform(platform::Ref<platform::Transform>& cache, const char* objectName);
    // Instantiates "UI/" + name under `canvas`, inactive, and appends it to `into`.
    static void BuildScreen(const std::string& name, platform::Transform* canvas,
                            std::vector<platform::Ref<platform::GameObject>>& into);
    static platform::Ref<platform::GameObject> FindBuilt(const std::vector<platform::Ref<platform::GameObject>>& list,
                                                         const std::string& name);

    platform::Ref<platform::Transform> mainCanvas;   // "MainCanvas", found on first use
    platform::Ref<platform::Transform> popupCanvas;  // "PopupCanvas", found on first use
    std::vector<platform::Ref<platform::GameObject>> interfaces;
    std::vector<platform::Ref<platform::GameObject>> popups;
    platform::Ref<platform::GameObject> currentInterface;  // set only by LoadInterface
};

}  // namespace Hoplet
