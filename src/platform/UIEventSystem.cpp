/*
 * Turns a screen point into the interface object that owns a press, then carries that press
 * through drag and release. Raycast picks a graphic by walking the registered canvases, and
 * HandlerFor climbs from it to the object that receives the events. PointerDown stores that
 * object, its selectable and whether it was interactable; PointerDrag and PointerUp work from this
 * stored press instead of choosing a new owner. The selectable is called first, then Deliver runs
 * the pointer hooks on the object's components. Objects are kept as Ref and fetched again after
 * callbacks, since handlers may destroy them.
 */
#include "platform/UIEventSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/HookGuard.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Screen.h"
#include "platform/Selectable.h"

namespace engine {

// Recording the current size here means OnInput refits nothing until the screen differs from it.
UIEventSystem::UIEventSystem() {
    canvases_.reserve(16);
    order_.reserve(16);
    receivers_.reserve(8);
    screenWidth_ = Screen::width();
    screenHeight_ = Screen::height();
    Input::SetInterfaceSink(this);
}

void UIEventSystem::Register(Canvas* canvas) {
    for (const auto& c : canvases_)
        if (c == canvas) return;
    // Entries whose canvas is gone are dropped here and in Unregister; in between they stay in the
    // list, so walks over it must test for null.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    canvases_.push_back(canvas);
}

void UIEventSystem::Unregister(Canvas* canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c == canvas; });
}

void UIEventSystem::OnInput() {
    if (Screen::width() == screenWidth_ && Screen::height() == screenHeight_) return;
    screenWidth_ = Screen::width();
    screenHeight_ = Screen::height();
    // Walking by index stays valid even if a refit adds a canvas and the vector reallocates.
    for (size_t i = 0; i < canvases_.size(); ++i)
        if (Canvas* c = canvases_[i].Get()) c->FitToScreen();
}

// --- hit test ------------------------------------------------------------------------------

Graphic* UIEventSystem::HitIn(Transform* t, Vector2 point, bool blocks) {
    // `blocks` carries the canvas group state inherited from the ancestors. An inactive object
    // hides its whole subtree, but a child is tested even when the point lies outside its parent's
    // rectangle.
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return nullptr;
    for (const auto& c : go->components()) {
        auto* group = CanvasGroup::From(c.get());
        if (!group || group->IsDestroyed() || !group->enabled()) continue;
        // A group that ignores its parents restarts the chain: below a parent with blocksRaycasts
        // false, a child group that ignores parents and blocks gives true again. Otherwise one
        // false on the way down keeps the result false.
        blocks = group->ignoreParentGroups() ? group->blocksRaycasts() : blocks && group->blocksRaycasts();
    }
    // Children draw over their parent, later siblings over earlier ones.
    const auto& children = t->children();
    for (size_t i = children.size(); i-- > 0;)
        if (Graphic* hit = HitIn(children[i], point, blocks)) return hit;
    // Tested only after the children, because a group further down may have turned blocking back
    // on for itself.
    if (!blocks) return nullptr;
    auto* rt = RectTransform::From(t);
    if (!rt) return nullptr;
    for (const auto& c : go->components()) {
        auto* g = Graphic::From(c.get());
        if (g && !g->IsDestroyed() && g->enabled() && g->raycastTarget() && rt->ContainsScreenPoint(point))
            return g;
    }
    return nullptr;
}

namespace {
bool HasCanvasAbove(const GameObject* go) {
    for (const GameObject* p = go->parentObject(); p; p = p->parentObject())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}
}  // namespace

Graphic* UIEventSystem::Raycast(Vector2 point) {
    order_.clear();
    for (const auto& ref : canvases_) {
        Canvas* c = ref.Get();
        if (!c || !c->isActiveAndEnabled() || c->renderMode() != Canvas::RenderMode::ScreenSpaceOverlay)
            continue;
        if (HasCanvasAbove(c->gameObject())) continue;  // walked as part of its root canvas
        order_.push_back(c);
    }
    // Topmost first: higher sorting order, then the later root.
    std::stable_sort(order_.begin(), order_.end(), [](Canvas* a, Canvas* b) {
        // With (order, root index) of (0, 3), (5, 1) and (5, 2), the walk goes (5, 2), (5, 1), (0,
        // 3). Full ties keep registration order.
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() > b->sortingOrder();
        return a->transform()->root()->GetSiblingIndex() > b->transform()->root()->GetSiblingIndex();
    });
    for (Canvas* c : order_)
        if (Graphic* hit = HitIn(c->transform(), point, true)) return hit;
    return nullptr;
}

// The nearest object wins, whichever way it qualifies: a child with hooks inside a button takes
// the press with `selectable` null, so the button isn't pressed. On one object a selectable takes
// precedence over hooks. Interactability isn't checked, so a non-interactable button still owns
// the press.
GameObject* UIEventSystem::HandlerFor(Graphic* hit, Selectable*& selectable) const {
    selectable = nullptr;
    for (GameObject* go = hit->gameObject(); go; go = go->parentObject()) {
        for (const auto& c : go->components()) {
            if (c->IsDestroyed()) continue;
            if (auto* s = Selectable::From(c.get()); s && s->isActiveAndEnabled()) {
                selectable = s;
                return go;
            }
        }
        for (const auto& c : go->components()) {
            if (c->IsDestroyed() || !c->IsEnabledFlag()) continue;
            const HookTable& h = c->hooks();
            if (h.onPointerDown || h.onPointerDrag || h.onPointerUp) return go;
        }
        if (go->GetComponent<Canvas>() && !HasCanvasAbove(go)) break;  // presses stop at the root canvas
    }
    return nullptr;
}

void UIEventSystem::Deliver(GameObject* target, PointerHook hook) {
    // Handlers may change the object: take the receivers first, check each before its call.
    receivers_.clear();
    // The enabled flag is read at call time instead, so a handler that enables or disables a later
    // component affects this same delivery.
    for (const auto& c : target->components())
        if (!c->IsDestroyed() && c->hooks().*hook) receivers_.push_back(c.get());
    for (const Ref<Component>& ref : receivers_) {
        Component* c = ref.Get();
        if (!c || !c->gameObject()->activeInHierarchy()) continue;
        if (!c->IsEnabledFlag()) continue;
        Guarded("a pointer handler", c->name(), [&] { (c->hooks().*hook)(c); });
    }
}

// --- pointer -------------------------------------------------------------------------------

bool UIEventSystem::PointerDown(Vector2 point) {
    // Clearing first means a press that hits nothing leaves no earlier target for drag and release
    // to act on.
    pressTarget_.Reset();
    pressSelectable_.Reset();
    pressArmed_ = false;
    Graphic* hit = Raycast(point);
    if (!hit) return false;
    Selectable* selectable = nullptr;
    GameObject* target = HandlerFor(hit, selectable);
    if (!target) return true;  // a bare panel: taken, handled by nobody
    pressTarget_ = target;
    pressSelectable_ = selectable;
    if (selectable && selectable->IsInteractable()) {
        pressArmed_ = true;
        selectable->OnUIPointerDown(point);
    }
    // Hooks run even when the selectable isn't interactable; only its own pointer calls depend on
    // pressArmed_.
    if (GameObject* t = pressTarget_.Get()) Deliver(t, &HookTable::onPointerDown);
    return true;
}

void UIEventSystem::PointerDrag(Vector2 point) {
    if (Selectable* s = pressSelectable_.Get(); s && pressArmed_ && s->IsInteractable())
        s->OnUIPointerDrag(point);
    if (GameObject* t = pressTarget_.Get(); t && t->activeInHierarchy())
        Deliver(t, &HookTable::onPointerDrag);
}

void UIEventSystem::PointerUp(Vector2 point) {
    // The press is copied and cleared before any callback, so handlers see no press held, and one
    // that begins a new press doesn't have it wiped on return.
    const Ref<GameObject> target = pressTarget_;
    const Ref<Selectable> selectable = pressSelectable_;
    const bool armed = pressArmed_;
    pressTarget_.Reset();
    pressSelectable_.Reset();
    pressArmed_ = false;
    if (!target) return;
    bool over = false;
    if (Graphic* hit = Raycast(point)) {
        Selectable* ignored = nullptr;
        // Handlers are compared, not graphics: pressing a button's label and releasing on its
        // background still counts as over.
        over = HandlerFor(hit, ignored) == target.Get();
    }
    if (Selectable* s = selectable.Get(); s && armed && s->IsInteractable()) s->OnUIPointerUp(point, over);
    // A click handler may have destroyed or hidden the target.
    if (GameObject* t = target.Get(); t && t->activeInHierarchy()) Deliver(t, &HookTable::onPointerUp);
}

}  // namespace engine
