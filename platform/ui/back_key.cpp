/*
 * Polls Escape at each Update and looks the Button up only on a press, so no reference is kept
 * between frames.
 */
#include "platform/ui/back_key.h"

#include "platform/input/input.h"
#include "platform/ui/button.h"

namespace platform {

void BackKey::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    Ref<Button> button = GetComponent<Button>();
    if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) return;
    button->onClick.Invoke(button.Get());
}

void BackKey::Describe(ClassBuilder&) {}

}  // namespace platform
