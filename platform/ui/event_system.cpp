/*
 * Turns the canvas trees into flat node lists, finds what lies under each pointer, sends pointer
 * events and draws. LayoutAll walks every enabled root canvas with Visit and leaves one sorted
 * CanvasPass per canvas in gLayout. Drawing reads these lists forwards and the raycasts read them
 * backwards, so what is drawn last is hit first. UiSystem lays out before dispatching input and
 * again before drawing. Raycasts see the tree as it was at the last layout, so objects moved since
 * then need EventSystem::UpdateLayout first.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "platform/core/engine_systems.h"
#include "platform/core/guard.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_pass.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace platform {
namespace ui {
namespace {

// Goes up once per LayoutAll and is handed to each RectTransform that Visit reaches, so elements
// skipped by the latest layout keep an older number.
std::uint64_t gPass = 0;
std::vector<CanvasPass> gLayout;

// What a parent hands down to its children while laying out.
struct Frame {
    ScreenRect rect;       // the element's rectangle, own units, relative to its Transform origin
    Vector2 origin{0, 0};  // its Transform origin in pixels
    Vector2 scale{1, 1};   // pixels per own unit
    float alpha = 1;
    bool blocks = true;
    float rotation = 0;
};

// Folds the object's enabled canvas groups into the inherited values: a parent alpha of 0.5 and a
// group alpha of 0.5 give 0.25, and one group that does not block is enough to clear blocks. A
// group that ignores its parents replaces both values, including what an earlier group on the same
// object contributed.
void ApplyGroups(const GameObject& object, Frame& f) {
    for (const auto& c : object.components()) {
        auto* g = dynamic_cast<CanvasGroup*>(c.get());
        if (!g || !g->IsAlive() || !g->enabled()) continue;
        if (g->ignoreParentGroups()) {
            f.alpha = g->alpha();
            f.blocks = g->blocksRaycasts();
        } else {
            f.alpha *= g->alpha();
            f.blocks = f.blocks && g->blocksRaycasts();
        }
    }
}

// Converts own units to pixels. With origin 100, scale 2, x -20 and width 40, the result starts at
// 60 and is 80 wide. With scale -2 it first starts at 140 with width -80, and the correction below
// brings it to the same 60 and 80.
ScreenRect ToScreen(const Frame& f) {
    ScreenRect s{f.origin.x + f.rect.x * f.scale.x, f.origin.y + f.rect.y * f.scale.y,
                 f.rect.width * f.scale.x, f.rect.height * f.scale.y};
    // A mirrored element (negative scale) still covers a rectangle of positive size.
    if (s.width < 0) {
        s.x += s.width;
        s.width = -s.width;
    }
    if (s.height < 0) {
        s.y += s.height;
        s.height = -s.height;
    }
    return s;
}

// Adds the object before its children, which gives the tree order that drawing and hit testing
// depend on. The caller must already have applied the object's own canvas groups to f.
void Visit(GameObject& object, const Frame& f, CanvasPass& out) {
    ScreenRect screen = ToScreen(f);
    if (RectTransform* rt = Find<RectTransform>(object)) rt->SetLaidOut(screen, gPass);
    out.nodes.push_back(
        {Ref<GameObject>(&object), screen, f.alpha, f.blocks, f.scale.x, f.rotation, f.origin});
    for (Transform* child : object.transform()->children()) {
        GameObject& c = *child->gameObject();
        // Skipping a child here drops its whole subtree, which is then neither drawn nor hit.
        if (!c.activeInHierarchy() || !c.IsAlive()) continue;
        // Each child works on its own copy, so its scale and groups cannot leak to its siblings.
        Frame cf = f;
        Vector3 lp = child->localPosition();
        Vector3 ls = child->localScale();
        if (RectTransform* rt = Find<RectTransform>(c)) {
            rt->Layout(f.rect);
            // Read again because Layout places the element within the parent's rectangle and may
            // have changed its position.
            lp = child->localPosition();
            cf.rect = rt->rect();
        } else {
            // A plain object among interface elements spans its parent's rectangle.
            float sx = ls.x != 0 ? ls.x : 1, sy = ls.y != 0 ? ls.y : 1;
            // Expresses the parent's rectangle in the child's units. A parent x of -50 and width
            // of 100, seen from a child at 10 with scale 2, become -30 and 50; converted back, 10
            // + 2 * -30 is -50 again.
            cf.rect = {(f.rect.x - lp.x) / sx, (f.rect.y - lp.y) / sy, f.rect.width / sx, f.rect.height / sy};
        }
        // The local position is in the parent's units, so it is multiplied by the parent's scale
        // and not the child's: origin 100, scale 2 and position 10 give 120.
        cf.origin = f.origin + f.scale * Vector2(lp.x, lp.y);
        cf.scale = f.scale * Vector2(ls.x, ls.y);
        cf.rotation = f.rotation + child->localEulerAngles().z;
        ApplyGroups(c, cf);
        Visit(c, cf, out);
    }
}

bool HasRaycastTarget(const GameObject& object) {
    for (const auto& c : object.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->IsAlive() && g->enabled() && g->raycastTarget()) return true;
    }
    return false;
}

}  // namespace

std::uint64_t CurrentLayoutPass() {
    return gPass;
}
const std::vector<CanvasPass>& LastLayout() {
    return gLayout;
}

// Rebuilds gLayout in place. The returned reference is the same list that LastLayout gives, so the
// next call replaces the contents that a caller may still be reading.
const std::vector<CanvasPass>& LayoutAll() {
    ++gPass;
    // The passes of the last layout go back to a pool with their node lists emptied, so that a
    // steady layout reuses their memory instead of allocating it again.
    static std::vector<CanvasPass> pool;
    for (CanvasPass& p : gLayout) {
        p.canvas = nullptr;
        p.nodes.clear();
        pool.push_back(std::move(p));
    }
    gLayout.clear();
    // A copy (layout never enables a canvas, but be safe), in a list kept for the next layout.
    static std::vector<Canvas*> canvases;
    canvases.assign(Canvas::Enabled().begin(), Canvas::Enabled().end());
    for (Canvas* canvas : canvases) {
        // Nested canvases get no pass of their own; Visit reaches them as ordinary children of
        // their root.
        if (!canvas->IsAlive() || !canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
        GameObject& object = *canvas->gameObject();
        Transform* t = object.transform();
        float s = canvas->scaleFactor();
        if (!t->parentPtr()) {
            // Comparing first avoids setting the Transform anew at every layout when nothing
            // changed.
            if (t->localPosition() != Vector3(0, 0, 0)) t->SetLocalPosition({0, 0, 0});
            if (t->localScale() != Vector3(s, s, 1)) t->SetLocalScale({s, s, 1});
        }
        Frame f;
        // The canvas spans the screen in its own units: 1920 pixels at a scale factor of 2 are 960
        // units.
        f.rect = {0, 0, static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
        f.scale = {s, s};
        // Visit applies groups only to children, so those on the canvas object itself must be
        // applied here.
        ApplyGroups(object, f);
        // The root has no parent rectangle to be laid out in, so it is given its rectangle
        // directly.
        if (RectTransform* rt = Find<RectTransform>(object)) rt->SetDriven(f.rect);
        CanvasPass pass;
        if (!pool.empty()) {
            pass = std::move(pool.back());
            pool.pop_back();
        }
        pass.canvas = Ref<Canvas>(canvas);
        pass.sortingOrder = canvas->sortingOrder();
        Visit(object, f, pass);
        gLayout.push_back(std::move(pass));
    }
    // By sorting order, equal orders as listed (a stable insertion sort: a handful of canvases, and
    // no buffer to allocate as std::stable_sort would).
    for (std::size_t i = 1; i < gLayout.size(); ++i)
        for (std::size_t k = i; k > 0 && gLayout[k].sortingOrder < gLayout[k - 1].sortingOrder; --k)
            std::swap(gLayout[k], gLayout[k - 1]);
    return gLayout;
}

}  // namespace ui

// ---- queries ----------------------------------------------------------------------------------------

void EventSystem::UpdateLayout() {
    ui::LayoutAll();
}

// Walks canvases and nodes from last to first, so the result starts with the topmost target.
std::vector<GameObject*> EventSystem::RaycastAll(Vector2 p) {
    std::vector<GameObject*> hits;
    const auto& layout = ui::LastLayout();
    for (auto pass = layout.rbegin(); pass != layout.rend(); ++pass) {
        for (auto node = pass->nodes.rbegin(); node != pass->nodes.rend(); ++node) {
            GameObject* go = node->object.TryGet();
            // The layout may be older than the tree, so destroyed and deactivated objects are
            // filtered out here. The blocks flag and the rectangle are still those of the last
            // layout.
            if (!go || !node->blocks || !go->activeInHierarchy()) continue;
            if (node->screen.Contains(p) && ui::HasRaycastTarget(*go)) hits.push_back(go);
        }
    }
    return hits;
}

// Applies the same tests in the same order as RaycastAll but stops at the first hit. Keep the two
// in step, so that this stays the first entry of that list.
GameObject* EventSystem::RaycastTop(Vector2 p) {
    const auto& layout = ui::LastLayout();
    for (auto pass = layout.rbegin(); pass != layout.rend(); ++pass) {
        for (auto node = pass->nodes.rbegin(); node != pass->nodes.rend(); ++node) {
            GameObject* go = node->object.TryGet();
            if (!go || !node->blocks || !go->activeInHierarchy()) continue;
            if (node->screen.Contains(p) && ui::HasRaycastTarget(*go)) return go;
        }
    }
    return nullptr;
}

// ---- the subsystem ----------------------------------------------------------------------------------

namespace {

enum class Kind { Down, Up, Click, Enter, Exit };

const char* StepName(Kind k) {
    switch (k) {
        case Kind::Down:
            return "OnPointerDown";
        case Kind::Up:
            return "OnPointerUp";
        case Kind::Click:
            return "OnPointerClick";
        case Kind::Enter:
            return "OnPointerEnter";
        case Kind::Exit:
            return "OnPointerExit";
    }
    return "pointer event";
}

// A disabled handler does not count, so a press on its object passes on to the next ancestor with
// an enabled one.
bool HasHandler(const GameObject& object) {
    for (const auto& c : object.components())
        if (dynamic_cast<PointerHandler*>(c.get()) && c->IsAlive() && c->isActiveAndEnabled()) return true;
    return false;
}

// The object itself or its nearest ancestor with a pointer handler.
GameObject* FindHandler(GameObject* object) {
    for (Transform* t = object ? object->transform() : nullptr; t; t = t->parentPtr())
        if (HasHandler(*t->gameObject())) return t->gameObject();
    return nullptr;
}

// Calls every enabled handler component of the object, each call one guarded step.
void Send(GameObject* object, Kind kind, const PointerEventData& data) {
    if (!object || !object->IsAlive() || !object->activeInHierarchy()) return;
    // Handlers are collected before any is called, because a call may add or remove components.
    // The life token stays readable after its component is destroyed, so it must be tested before
    // the component pointer is used.
    std::vector<std::pair<Component*, std::shared_ptr<LifeToken>>> handlers;
    for (const auto& c : object->components())
        if (dynamic_cast<PointerHandler*>(c.get()) && c->IsAlive() && c->isActiveAndEnabled())
            handlers.emplace_back(c.get(), c->Life());
    for (auto& [component, life] : handlers) {
        // An earlier handler may have disabled or destroyed this one.
        if (!life->alive || !component->isActiveAndEnabled()) continue;
        auto* h = dynamic_cast<PointerHandler*>(component);
        RunGuarded(component, StepName(kind), [&] {
            switch (kind) {
                case Kind::Down:
                    h->OnPointerDown(data);
                    break;
                case Kind::Up:
                    h->OnPointerUp(data);
                    break;
                case Kind::Click:
                    h->OnPointerClick(data);
                    break;
                case Kind::Enter:
                    h->OnPointerEnter(data);
                    break;
                case Kind::Exit:
                    h->OnPointerExit(data);
                    break;
            }
        });
    }
}

// What one mouse button or one finger remembers between frames: its press, and the objects it
// hovers.
struct PointerState {
    PointerEventData data;
    std::vector<Ref<GameObject>> hovered;  // the hit object and its ancestors, deepest first
};

class UiSystem final : public EngineSystem {
  public:
    UiSystem() {
        for (int b = 0; b < 3; ++b) {
            // The ids come out as -1, -2 and -3. The same index selects the button in the input
            // arrays and is cast to PointerButton, so the two orders must agree.
            mouse_[static_cast<std::size_t>(b)].data.pointerId = -1 - b;
            mouse_[static_cast<std::size_t>(b)].data.button = static_cast<PointerButton>(b);
        }
    }

    void BeforeUpdate() override {
        // Must come before Dispatch, whose raycasts read the last layout.
        ui::LayoutAll();
        Dispatch();
    }

    void Render() override {
        // Colour states first: a canvas group may have changed a button's interactability. (A copy,
        // in a list kept between frames.)
        static std::vector<Selectable*> selectables;
        selectables.assign(Selectable::All().begin(), Selectable::All().end());
        for (Selectable* s : selectables)
            if (s->IsAlive()) s->ApplyState();
        // Laid out again because objects may have moved or changed since BeforeUpdate.
        const auto& layout = ui::LayoutAll();
        for (const ui::CanvasPass& pass : layout) {
            for (const ui::Node& node : pass.nodes) {
                GameObject* go = node.object.TryGet();
                // Only this node is skipped. A descendant has its own node and can still be
                // visible if its canvas group ignores the parent groups.
                if (!go || node.alpha <= 0) continue;
                for (const auto& c : go->components()) {
                    auto* g = dynamic_cast<Graphic*>(c.get());
                    if (!g || !g->IsAlive() || !g->enabled()) continue;
                    g->Draw({node.screen, node.alpha, node.scale, node.rotation, node.origin});
                }
            }
        }
    }

    // Forgets presses and hovers without sending up or exit events. A finger still down gets a new
    // entry on its next frame; as it has no recorded press, lifting it causes no click.
    void SceneUnloaded() override {
        for (auto& m : mouse_) Reset(m);
        touches_.clear();
    }

  private:
    static void Reset(PointerState& s) {
        s.hovered.clear();
        s.data.pointerEnter = nullptr;
        s.data.pointerPress = nullptr;
        s.data.rawPointerPress = nullptr;
        s.data.eligibleForClick = false;
    }

    void Dispatch() {
        const InputState& in = InputState::Get();
        if (!in.touches.empty()) {
            if (!touchMode_) {
                // The mouse now follows a finger: it stops being a pointer of its own.
                touchMode_ = true;
                // Only the first mouse state ever hovers, so clearing it sends all the exits that
                // are due.
                HoverTo(mouse_[0], nullptr);
            }
            DispatchTouches(in.touches);
            return;
        }
        // No touches are listed, so every finger still remembered is treated as lost.
        EndLostTouches({});
        // After the last touch the mouse stays silent, without even hovering, until it moves or a
        // button goes down.
        if (touchMode_) {
            bool mouseUsed =
                in.mouseDelta != Vector2(0, 0) || in.mouseDown[0] || in.mouseDown[1] || in.mouseDown[2];
            if (!mouseUsed) return;
            touchMode_ = false;
        }
        DispatchMouse(in);
    }

    void DispatchMouse(const InputState& in) {
        Vector2 pos = in.mouse;
        GameObject* hit = EventSystem::RaycastTop(pos);
        for (auto& m : mouse_) m.data.position = pos;
        // Hover comes before the buttons, so an object receives its enter event before the press.
        HoverTo(mouse_[0], hit);
        for (std::size_t b = 0; b < 3; ++b) {
            // Down is handled before up, so a button pressed and let go within one frame still
            // makes a full click.
            if (in.mouseDown[b]) Press(mouse_[b], hit);
            if (in.mouseUp[b]) Release(mouse_[b], hit);
        }
    }

    void DispatchTouches(std::vector<Touch> touches) {  // a copy: handlers may read input, never change it
        std::vector<int> listed;
        for (const Touch& t : touches) {
            listed.push_back(t.fingerId);
            // An existing entry is kept, with the press and hover of earlier frames; only a new
            // finger has its id and touch flag filled in.
            auto [it, fresh] = touches_.try_emplace(t.fingerId);
            PointerState& s = it->second;
            if (fresh) {
                s.data.pointerId = t.fingerId;
                s.data.isTouch = true;
            }
            s.data.position = t.position;
            GameObject* hit = EventSystem::RaycastTop(t.position);
            switch (t.phase) {
                case TouchPhase::Began:
                    HoverTo(s, hit);
                    Press(s, hit);
                    break;
                case TouchPhase::Moved:
                case TouchPhase::Stationary:
                    HoverTo(s, hit);
                    break;
                case TouchPhase::Ended:
                case TouchPhase::Canceled:
                    // The release must come first, while the press is still recorded, so up and
                    // click precede the exits. Erasing ends the life of s, so nothing may use it
                    // afterwards.
                    Release(s, hit);
                    HoverTo(s, nullptr);
                    touches_.erase(t.fingerId);
                    break;
            }
        }
        EndLostTouches(listed);
    }

    // A finger that left the list without ending (input reset): its press ends without a click.
    void EndLostTouches(const std::vector<int>& listed) {
        for (auto it = touches_.begin(); it != touches_.end();) {
            if (std::find(listed.begin(), listed.end(), it->first) != listed.end()) {
                ++it;
                continue;
            }
            // The state is moved out and its entry erased before any handler runs, so s does not
            // depend on the map during the calls.
            PointerState s = std::move(it->second);
            it = touches_.erase(it);
            if (GameObject* p = s.data.pointerPress.TryGet()) Send(p, Kind::Up, s.data);
            s.data.pointerPress = nullptr;
            HoverTo(s, nullptr);
        }
    }

    // Compares the old and new chains from hit object to root and notifies only the difference.
    // Going from Label, Button, Panel to Icon, Panel sends exit to Label and Button and enter to
    // Icon; Panel hears nothing.
    void HoverTo(PointerState& s, GameObject* hit) {
        // Over the same objects as before (the pointer resting, or moving within one element): nothing
        // enters or exits, and nothing needs building.
        std::size_t same = 0;
        bool unchanged = true;
        for (Transform* t = hit ? hit->transform() : nullptr; t && unchanged; t = t->parentPtr(), ++same)
            unchanged = same < s.hovered.size() && s.hovered[same].TryGet() == t->gameObject();
        // The length test matters when hit is null: the loop then never runs and unchanged stays
        // true, so only a non-empty hovered list shows that exits are due.
        if (unchanged && same == s.hovered.size()) {
            s.data.pointerEnter = Ref<GameObject>(hit);
            return;
        }
        std::vector<Ref<GameObject>> chain;
        for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parentPtr())
            chain.emplace_back(t->gameObject());
        auto contains = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& o) {
            return std::find(list.begin(), list.end(), o) != list.end();
        };
        std::vector<Ref<GameObject>> old = std::move(s.hovered);
        // The new state is stored before any event is sent, so exit handlers already see the new
        // pointerEnter.
        s.hovered = chain;
        s.data.pointerEnter = Ref<GameObject>(hit);
        for (const auto& o : old)
            if (o && !contains(chain, o)) Send(o.TryGet(), Kind::Exit, s.data);
        for (const auto& o : chain)
            if (o && !contains(old, o)) Send(o.TryGet(), Kind::Enter, s.data);
    }

    static void Press(PointerState& s, GameObject* hit) {
        s.data.pressPosition = s.data.position;
        s.data.rawPointerPress = Ref<GameObject>(hit);
        s.data.eligibleForClick = true;
        // The raw press keeps the hit object, while pointerPress keeps whichever ancestor handles
        // it. With no handler it is empty, and the later release sends nothing.
        GameObject* handler = FindHandler(hit);
        s.data.pointerPress = Ref<GameObject>(handler);
        if (handler) Send(handler, Kind::Down, s.data);
    }

    static void Release(PointerState& s, GameObject* hit) {
        GameObject* pressed = s.data.pointerPress.TryGet();
        // Handlers are compared, not hit objects: pressing a button's label and releasing over its
        // icon is still a click if both lead to the button. This is decided before the up event,
        // whose handler may change the tree.
        bool click = pressed && s.data.eligibleForClick && FindHandler(hit) == pressed;
        if (pressed) Send(pressed, Kind::Up, s.data);
        // The up handler may have destroyed or deactivated it; Send checks.
        if (click) Send(s.data.pointerPress.TryGet(), Kind::Click, s.data);
        s.data.pointerPress = nullptr;
        s.data.rawPointerPress = nullptr;
        s.data.eligibleForClick = false;
    }

    std::array<PointerState, 3> mouse_;
    // Entries last from a finger's first appearance until it ends, is lost or the scene unloads.
    // Map references survive insertions and the removal of other entries, which DispatchTouches
    // needs.
    std::map<int, PointerState> touches_;
    bool touchMode_ = false;
};

}  // namespace

std::unique_ptr<EngineSystem> MakeUiSystem() { return std::make_unique<UiSystem>(); }
}  // namespace platform
