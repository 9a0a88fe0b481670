/*
 * Keeps the list of enabled canvases, works out their scale and root status, and answers whether
 * canvas groups let an object be used. The last two walk up the parents at each call, so nothing
 * needs refreshing when the tree changes.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/reflect.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/layout_pass.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {
// Holds plain pointers without owning them; an entry stays from OnEnable to OnDisable. A canvas
// enabled again goes to the end.
std::vector<Canvas*>& EnabledList() {
    static std::vector<Canvas*> list;
    return list;
}
}  // namespace

// The result is always above zero: 1080 pixels over a reference of 720 give 1.5, and a screen
// height of 0 gives 1.
float Canvas::scaleFactor() const {
    if (referenceHeight_ <= 0) return 1;
    float s = static_cast<float>(Screen::height()) / referenceHeight_;
    return s > 0 ? s : 1;
}

// Disabled canvases above are passed over and the walk goes on to the top. This canvas's own
// enabled state is not looked at.
bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parentPtr(); t; t = t->parentPtr())
        if (Canvas* c = ui::Find<Canvas>(*t->gameObject()); c && c->isActiveAndEnabled()) return false;
    return true;
}

// This is the live list, so enabling or disabling a canvas while looping over it invalidates
// iterators.
const std::vector<Canvas*>& Canvas::Enabled() {
    return EnabledList();
}

void Canvas::Awake() {
    if (!ui::Find<RectTransform>(*gameObject())) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    EnabledList().push_back(this);
}

void Canvas::OnDisable() {
    std::erase(EnabledList(), this);
}

void Canvas::Describe(ClassBuilder& c) {
    c.Property("sortingOrder", &Canvas::sortingOrder, &Canvas::SetSortingOrder);
    c.Property("referenceHeight", &Canvas::referenceHeight, &Canvas::SetReferenceHeight);
}

// ---- CanvasGroup --------------------------------------------------------------------------------------

bool CanvasGroup::GroupsAllowInteraction(const GameObject& object) {
    for (const Transform* t = object.transform(); t; t = t->parentPtr()) {
        bool stop = false;
        for (const auto& c : t->gameObject()->components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || !g->IsAlive() || !g->enabled()) continue;
            if (!g->interactable()) return false;
            // Acted on only after all groups of this object were seen, so their order does not
            // matter and a non-interactable one beside it still refuses.
            stop = stop || g->ignoreParentGroups();
        }
        if (stop) break;
    }
    return true;
}

void CanvasGroup::Describe(ClassBuilder& c) {
    c.Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha);
    c.Property("interactable", &CanvasGroup::interactable, &CanvasGroup::SetInteractable);
    c.Property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::SetBlocksRaycasts);
    c.Property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups, &CanvasGroup::SetIgnoreParentGroups);
}

}  // namespace platform
