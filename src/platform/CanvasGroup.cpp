/*
 * Works out how nested groups fade and lock the widgets below them. Nothing effective is stored:
 * the static queries walk from an object up through its parents each time and combine the enabled
 * groups they meet. A change to a group therefore goes the other way, down the tree, telling
 * groups and selectables there that their effective values may differ.
 */
#include "platform/CanvasGroup.h"

#include "platform/GameObject.h"
#include "platform/Maths.h"
#include "platform/Selectable.h"

namespace engine {

void CanvasGroup::Changed() {
    MarkDrawnChanged();
    RefreshSubtree(transform(), false);
}

void CanvasGroup::SetAlpha(float alpha) {
    // Clamped before the comparison, so asking for 1.5 when alpha is already 1 counts as no
    // change.
    alpha = Mathf::Clamp01(alpha);
    if (alpha == alpha_) return;
    alpha_ = alpha;
    Changed();
}

void CanvasGroup::SetInteractable(bool interactable) {
    if (interactable == interactable_) return;
    interactable_ = interactable;
    Changed();
}

void CanvasGroup::SetBlocksRaycasts(bool blocks) {
    if (blocks == blocksRaycasts_) return;
    blocksRaycasts_ = blocks;
    Changed();
}

void CanvasGroup::SetIgnoreParentGroups(bool ignore) {
    if (ignore == ignoreParentGroups_) return;
    ignoreParentGroups_ = ignore;
    Changed();
}

void CanvasGroup::OnEnable() {
    DrawnBehaviour::OnEnable();
    RefreshSubtree(transform(), false);
}

void CanvasGroup::OnDisable() {
    DrawnBehaviour::OnDisable();
    RefreshSubtree(transform(), false);
}

namespace {
// Walks the groups that apply at an object; f returns false to stop.
template <class F>
void ForEachGroup(const GameObject* object, F&& f) {
    for (const GameObject* go = object; go; go = go->parentObject()) {
        // The stop is held back until the component loop ends, so a second group on the same
        // object still counts; only the parents are cut off.
        bool stop = false;
        for (const auto& c : go->components()) {
            auto* group = CanvasGroup::From(c.get());
            if (!group || group->IsDestroyed() || !group->enabled()) continue;
            if (!f(*group)) return;
            if (group->ignoreParentGroups()) stop = true;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject* object) {
    float alpha = 1.f;
    // Two nested groups at 0.5 give 0.25; with no group the result stays 1.
    ForEachGroup(object, [&](const CanvasGroup& g) {
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject* object) {
    bool result = true;
    // The first group that says no ends the walk, since nothing higher up could turn the answer
    // back.
    ForEachGroup(object, [&](const CanvasGroup& g) {
        result = g.interactable();
        return result;
    });
    return result;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject* object) {
    bool result = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        result = g.blocksRaycasts();
        return result;
    });
    return result;
}

void CanvasGroup::RefreshSubtree(Transform* root, bool includeRoot) {
    GameObject* go = root->gameObject();
    if (!go) return;
    if (includeRoot) {
        for (const auto& c : go->components()) {
            if (c->IsDestroyed()) continue;
            if (auto* g = CanvasGroup::From(c.get())) g->MarkDrawnChanged();
            if (auto* s = Selectable::From(c.get())) s->EffectiveStateChanged();
        }
    }
    // Children are passed true because their own components are affected as well.
    for (Transform* child : root->children()) RefreshSubtree(child, true);
}

}  // namespace engine
