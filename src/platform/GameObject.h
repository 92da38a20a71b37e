#pragma once
// A scene object: name, tag, layer (0-31), active flag, a Transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"

namespace engine {

class Scene;
class World;

class GameObject final : public Object {
public:
    // Makes an active object at the root of the active scene (or under `parent`).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // Same with a Transform subclass (interface widgets use RectTransform).
    static GameObject* CreateWith(std::string name, std::unique_ptr<Transform> transform, Transform* parent);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    Transform* transform() const { return transform_; }
    Scene* scene() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Deactivation runs OnDisable on the hierarchy and stops its routines; activation runs
    // Awake (first time) and OnEnable.
    void SetActive(bool active);

    // --- components --------------------------------------------------------------------
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        T* component = new T(std::forward<Args>(args)...);
        Attach(std::unique_ptr<Component>(component), &kHookTable<T>);
        return component;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    }
    // Self first, then children depth-first in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents<T>(out);
        for (Transform* child : transform_->children())
            child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    // Self first, then each ancestor.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* go = this; go; go = go->parentObject())
            if (includeInactive || go->activeInHierarchy_)
                if (T* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    GameObject* parentObject() const;

    // Change tracking for the front-end snapshot: bits are owned by the snapshot builder.
    uint32_t changeBits() const { return changeBits_; }
    void MarkChanged(uint32_t bits);
    void ClearChangeBits() { changeBits_ = 0; }

private:
    friend class World;
    friend class Transform;
    friend class Scene;
    GameObject(std::string name, Transform* transform);
    void Attach(std::unique_ptr<Component> component, const HookTable* hooks);
    bool ParentActive() const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool staging_ = false;   // being built by Instantiate or a scene load: not active yet
    bool dying_ = false;     // OnDisable/OnDestroy of its destruction are running
    bool retiring_ = false;  // its destruction is releasing it (hooks are done)
    int sceneHandle_ = 0;
    int32_t objectIndex_ = -1;
    uint32_t changeBits_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
