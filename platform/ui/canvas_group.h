// CanvasGroup: settings shared by an element and everything below it.
//
// alpha multiplies the opacity of every graphic in the subtree (nested groups multiply); interactable
// false makes every button in the subtree non-interactable (their own flags stay as they are);
// blocksRaycasts false hides the subtree from the pointer's hit test, so pointers reach what lies
// under it. A group with ignoreParentGroups starts afresh: the groups above it do not count. A
// disabled group counts for nothing.
#pragma once

#include "platform/core/component.h"

namespace platform {

class ClassBuilder;

class CanvasGroup final : public Behaviour {
  public:
    float alpha() const { return alpha_; }
    void SetAlpha(float value) { alpha_ = value; }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

    // Whether the groups on `object` and its ancestors allow interaction.
    static bool GroupsAllowInteraction(const GameObject& object);

    static void Describe(ClassBuilder& c);

  private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace platform
