/*
 * Keeps pointer flags for a control, derives one colour state from them and writes it as a tint on
 * a graphic; it also reads and writes the colour block and runs a button's click listeners. The
 * handlers change a flag first and then call ApplyState, which works the state out afresh.
 * Controls share one list, joined in OnEnable and left in OnDisable.
 */
#include "platform/ui/selectable.h"

#include <algorithm>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/layout_pass.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {
// The pointers own nothing. An override of OnEnable or OnDisable must call the base, or the list
// misses a control or keeps a stale one.
std::vector<Selectable*>& AllList() {
    static std::vector<Selectable*> list;
    return list;
}
}  // namespace

void Selectable::SetInteractable(bool value) {
    interactable_ = value;
    ApplyState();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::GroupsAllowInteraction(*gameObject());
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The first match wins: disabled hides a press, and a press hides hovering. The flags are kept
    // up even while disabled, so a control made interactable again in mid-press shows Pressed at
    // once.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown_) return SelectionState::Pressed;
    if (isPointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::ApplyState() {
    Graphic* target = targetGraphic.TryGet();
    if (!target) target = ui::Find<Graphic>(*gameObject());
    if (!target) return;
    Color c = colors.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    target->SetTint(c * colors.colorMultiplier);
}

void Selectable::OnPointerDown(const PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    isPointerDown_ = true;
    ApplyState();
}

void Selectable::OnPointerUp(const PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    isPointerDown_ = false;
    ApplyState();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    isPointerInside_ = true;
    ApplyState();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    isPointerInside_ = false;
    ApplyState();
}

// This is the live list, not a copy: enabling or disabling a control while looping over it
// invalidates the iterators, so such a loop needs its own copy.
const std::vector<Selectable*>& Selectable::All() {
    return AllList();
}

void Selectable::Awake() {
    if (!ui::Find<RectTransform>(*gameObject())) gameObject()->AddComponent<RectTransform>();
}

void Selectable::OnEnable() {
    AllList().push_back(this);
    ApplyState();
}

void Selectable::OnDisable() {
    std::erase(AllList(), this);
    // A pointer that was over or pressing it is forgotten: it comes back in its normal state.
    isPointerInside_ = false;
    isPointerDown_ = false;
    // Must follow the clearing of both flags; before it, the pressed or highlighted tint would
    // stay on the graphic.
    ApplyState();
}

// Overwrites just the keys present, so b must come in holding its defaults. A throw midway leaves
// the keys read before it applied.
void FieldCodec<ColorBlock>::Read(ColorBlock& b, const Json& j, ReadContext& ctx) {
    if (!j.is_object()) ThrowFieldType("an object of colours (\"normalColor\", \"pressedColor\", ...)", j);
    static const char* keys[] = {"normalColor", "highlightedColor", "pressedColor", "disabledColor"};
    Color* slots[] = {&b.normalColor, &b.highlightedColor, &b.pressedColor, &b.disabledColor};
    for (auto& [key, value] : j.items()) {
        Color* slot = nullptr;
        // keys and slots run in parallel. colorMultiplier matches none of them and leaves slot
        // null, which sends it to the float codec below.
        for (int i = 0; i < 4; ++i)
            if (key == keys[i]) slot = slots[i];
        if (!slot && key != "colorMultiplier")
            throw DataError(
                "unknown key \"" + key +
                "\" (normalColor, highlightedColor, pressedColor, disabledColor, colorMultiplier)");
        try {
            if (slot)
                FieldCodec<Color>::Read(*slot, value, ctx);
            else
                FieldCodec<float>::Read(b.colorMultiplier, value, ctx);
        } catch (const DataError& e) {
            throw DataError(key + ": " + e.what());
        }
    }
}

// Writes all five keys, defaults included. The names must match those Read accepts, or a saved
// block fails to load.
Json FieldCodec<ColorBlock>::Write(const ColorBlock& b) {
    return Json{{"normalColor", FieldCodec<Color>::Write(b.normalColor)},
                {"highlightedColor", FieldCodec<Color>::Write(b.highlightedColor)},
                {"pressedColor", FieldCodec<Color>::Write(b.pressedColor)},
                {"disabledColor", FieldCodec<Color>::Write(b.disabledColor)},
                {"colorMultiplier", b.colorMultiplier}};
}

void Selectable::Describe(ClassBuilder& c) {
    c.Property("interactable", &Selectable::interactable, &Selectable::SetInteractable);
    c.Field("targetGraphic", &Selectable::targetGraphic);
    c.Field("colors", &Selectable::colors);
}

// ---- Button -------------------------------------------------------------------------------------------

void Button::OnPointerClick(const PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    // IsInteractable looks at the flag and the canvas groups, not at whether the component is
    // enabled, so both are asked.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke(this);
}

void Button::Describe(ClassBuilder& c) {
    Selectable::Describe(c);
    c.Field("onClick", &Button::onClick);
}

}  // namespace platform
