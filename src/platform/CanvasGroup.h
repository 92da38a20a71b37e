#pragma once
// Fades and locks a whole subtree of widgets: alpha, interactable and blocksRaycasts each
// combine with the groups above (alpha multiplies, the flags must all allow), up to and
// including a group that ignores its parents.
#include "platform/DrawnBehaviour.h"

namespace engine {

class GameObject;
class Transform;

class CanvasGroup : public DrawnBehaviour {
public:
    CanvasGroup() : DrawnBehaviour(DrawnKind::CanvasGroup) { isCanvasGroup_ = true; }
    // The component as a CanvasGroup, or null: dynamic_cast's answer, without the search.
    static CanvasGroup* From(Component* c) {
        DrawnBehaviour* d = DrawnBehaviour::From(c);
        return d && d->isCanvasGroup_ ? static_cast<CanvasGroup*>(d) : nullptr;
    }

    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);  // clamped to 0..1
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks);
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore);

    // Effective values at an object: every enabled group on it and its ancestors.
    static float AlphaAt(const GameObject* object);
    static bool InteractableAt(const GameObject* object);
    static bool BlocksRaycastsAt(const GameObject* object);

    // Queues the groups and selectables under root (and on it, if asked) for the snapshot,
    // since their effective values follow this group's.
    static void RefreshSubtree(Transform* root, bool includeRoot);

    void OnEnable();
    void OnDisable();

private:
    void Changed();

    float alpha_ = 1.f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
