/*
 * Creates the interfaces and popups up front and later finds them by name to switch them on. An
 * identifier's text from ToString serves three times: as the end of the template path, as the
 * object's name and as the search key. PrepareGameUI therefore has to run before either Load call,
 * or the lookup finds nothing and logs an error. Two cached canvas transforms and two lists of
 * screens are the state these steps share.
 */
#include "hoplet/ui/assets_loader_manager.h"

#include "hoplet/core/game_utilities.h"
#include "hoplet/ui/generic_interface_controller.h"
#include "hoplet/ui/generic_popup.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/data/scene_file.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"

namespace Hoplet {

using platform::GameObject;
using platform::Ref;
using platform::Transform;

// The text must match the template's file name under "UI/". A value outside the enumeration
// becomes its number, so 7 would give "7" and the path "UI/7", which then shows up in the error
// line.
std::string ToString(InterfaceType value) {
    switch (value) {
        case InterfaceType::InGameInterface: return "InGameInterface";
    }
    return std::to_string(static_cast<std::int32_t>(value));
}

std::string ToString(PopupType value) {
    switch (value) {
        case PopupType::TitleScreenPopup: return "TitleScreenPopup";
        case PopupType::PausePopup: return "PausePopup";
        case PopupType::LevelCompletePopup: return "LevelCompletePopup";
    }
    return std::to_string(static_cast<std::int32_t>(value));
}

// Each group depends only on its own canvas: without "MainCanvas" no interface is built, yet the
// popups still are.
void AssetsLoaderManager::PrepareGameUI() {
    if (Transform* canvas = MainCanvas())
        for (InterfaceType value : GameUtilities::GetEnumValues<InterfaceType>())
            BuildScreen(ToString(value), canvas, interfaces);
    if (Transform* canvas = PopupCanvas())
        for (PopupType value : GameUtilities::GetEnumValues<PopupType>())
            BuildScreen(ToString(value), canvas, popups);
}

void AssetsLoaderManager::LoadInterface(InterfaceType whatToLoad) {
    Ref<GameObject> screen = FindBuilt(interfaces, ToString(whatToLoad));
    if (!screen) return;
    // Set before the activation, so code that runs during it already sees this screen as the
    // current one.
    currentInterface = screen;
    // The first activation runs the interface's start-up: its intro, then its buttons.
    screen->SetActive(true);
    screen->GetComponent<platform::CanvasGroup>()->SetInteractable(false);
}

void AssetsLoaderManager::LoadPopup(PopupType popupName, Ref<GenericInterfaceController> controller) {
    Ref<GameObject> screen = FindBuilt(popups, ToString(popupName));
    if (!screen) return;
    screen->SetActive(true);
    screen->GetComponent<platform::CanvasGroup>()->SetInteractable(false);
    Ref<GenericPopup> popup = screen->GetComponent<GenericPopup>();
    // The popup sets itself up (background, sound, intro) before the interface disables its buttons.
    popup->Initialize();
    // An empty reference is allowed: the popup then opens without disabling any interface.
    if (controller) controller->PopupIsActive(popup);
}

Ref<platform::Canvas> AssetsLoaderManager::GetMainCanvas() {
    Transform* canvas = MainCanvas();
    if (!canvas) return Ref<platform::Canvas>::Missing("the canvas of \"MainCanvas\"");
    return canvas->gameObject()->GetComponent<platform::Canvas>();
}

void AssetsLoaderManager::TriggerPopupWasClosedEvent(std::string popupName) {
    if (onPopupWasClosed.Count() > 0) onPopupWasClosed.Raise(std::move(popupName));
}

Transform* AssetsLoaderManager::MainCanvas() { return CanvasTransform(mainCanvas, "MainCanvas"); }
Transform* AssetsLoaderManager::PopupCanvas() { return CanvasTransform(popupCanvas, "PopupCanvas"); }

Transform* AssetsLoaderManager::CanvasTransform(Ref<Transform>& cache, const char* objectName) {
    // The reference tests false both before the first lookup and after the canvas was destroyed,
    // so a canvas from a newly loaded scene is picked up here.
    if (!cache) {
        Ref<GameObject> found = GameObject::Find(objectName);
        if (!found) {
            platform::Debug::LogError(std::string("There is no active object named \"") + objectName +
                                      "\" in the scene to hold the screens");
            return nullptr;
        }
        cache = Ref<Transform>(found->transform());
    }
    return cache.Get();
}

void AssetsLoaderManager::BuildScreen(const std::string& name, Transform* canvas, std::vector<Ref<GameObject>>& into) {
    const std::string path = "UI/" + name;
    auto original = platform::Resources::Load<platform::Template>(path);
    if (!original) {
        platform::Debug::LogError("The screen template \"" + path + "\" could not be loaded; the screen " + name +
                                  " is left out");
        return;
    }
    Ref<GameObject> screen = platform::Instantiate(original);
    if (!screen) return;
    // FindBuilt compares this name, and a closing popup sends it with the closed event, so
    // renaming a screen later breaks its lookup.
    screen->SetName(name);
    // The template's own local placement applies inside the canvas; the screen becomes the last child.
    screen->transform()->SetParent(canvas, false);
    // Kept off until a Load call activates it, so the screen is neither drawn nor started before
    // it is wanted.
    screen->SetActive(false);
    into.push_back(screen);
}

// The first live match wins. After a second PrepareGameUI the older copy is still the one
// returned, until it is destroyed and the search passes over its dead reference.
Ref<GameObject> AssetsLoaderManager::FindBuilt(const std::vector<Ref<GameObject>>& list, const std::string& name) {
    for (const Ref<GameObject>& screen : list)
        if (screen && screen->name() == name) return screen;
    platform::Debug::LogError("There is no screen named \"" + name + "\" among the built screens");
    return Ref<GameObject>::Missing("the screen \"" + name + "\"");
}

void AssetsLoaderManager::Describe(platform::ClassBuilder& c) {
    c.Field("mainCanvas", &AssetsLoaderManager::mainCanvas);
    c.Field("popupCanvas", &AssetsLoaderManager::popupCanvas);
    c.Field("interfaces", &AssetsLoaderManager::interfaces);
    c.Field("popups", &AssetsLoaderManager::popups);
    c.Field("currentInterface", &AssetsLoaderManager::currentInterface);
}

}  // namespace Hoplet
