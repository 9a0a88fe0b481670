// Selectable: the base of interface controls that react to the pointer (Button).
//
// A selectable has its own interactable flag; it is effectively interactable when that flag is set
// and every enclosing canvas group allows interaction (IsInteractable). Its colour state (normal,
// highlighted while a pointer is over it, pressed while pressed with the pointer over it, disabled
// while not effectively interactable) tints its target graphic (its own object's graphic when none
// is set).
//
// The pointer handlers are virtual: a subclass overrides them and calls the base first. The event
// system calls them for every pointer button and whatever the canvas groups say; the base handling
// reacts to the primary button (left mouse button or a touch) only for presses and releases, and a
// Button's click listeners run only when it is effectively interactable.
#pragma once

#include <vector>

#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_event.h"

namespace platform {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1;
    bool operator==(const ColorBlock&) const = default;
};

// In files: an object with any of "normalColor", "highlightedColor", "pressedColor",
// "disabledColor" (colours) and "colorMultiplier"; missing keys keep their defaults.
template <>
struct FieldCodec<ColorBlock> {
    static void Read(ColorBlock& b, const Json& j, ReadContext& ctx);
    static Json Write(const ColorBlock& b);
    static void Copy(const ColorBlock& s, ColorBlock& d, const RemapFn&) { d = s; }
};

class Selectable : public MonoBehaviour, public PointerHandler {
  public:
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    // The own flag (not the canvas groups).
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // The own flag and every enclosing canvas group.
    bool IsInteractable() const;

    Ref<Graphic> targetGraphic;  // empty: the graphic on the selectable's own object
    ColorBlock colors;

    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return isPointerInside_; }
    bool isPointerDown() const { return isPointerDown_; }
    // Tints the target graphic for the current state (the event system does it before drawing).
    void ApplyState();

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerEnter(const PointerEventData& eventData) override;
    void OnPointerExit(const PointerEventData& eventData) override;

    // Active, enabled selectables.
    static const std::vector<Selectable*>& All();

    static void Describe(ClassBuilder& c);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool interactable_ = true;
    bool isPointerInside_ = false;
    bool isPointerDown_ = false;
};

}  // namespace platform
