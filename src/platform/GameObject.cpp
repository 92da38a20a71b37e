/*
 * Builds scene objects, links their components back to them and reports state changes to the
 * current World. Both factories pass the new object and its parent to the World, while components
 * added later go through Attach. The layer and active setters return early when nothing changes,
 * and otherwise record it through MarkChanged.
 */
#include "platform/GameObject.h"

#include "platform/World.h"

namespace engine {

GameObject::GameObject(std::string name, Transform* transform)
    : name_(std::move(name)), transform_(transform) {
    // The transform gets the links Attach gives other components, but without the
    // OnComponentAttached call. components_ takes ownership; transform_ stays a plain pointer to
    // it.
    transform_->gameObject_ = this;
    transform_->transform_ = transform_;
    transform_->hooks_ = &kHookTable<Transform>;
    components_.emplace_back(transform_);
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto* go = new GameObject(std::move(name), new Transform());
    World::Current().AddObject(go, parent);
    return go;
}

GameObject* GameObject::CreateWith(std::string name, std::unique_ptr<Transform> transform,
                                   Transform* parent) {
    auto* go = new GameObject(std::move(name), transform.release());
    World::Current().AddObject(go, parent);
    return go;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) return;
    if (layer_ == layer) return;
    layer_ = layer;
    MarkChanged(1);                                            // the object's own record carries the layer
    if (transform_->colliders_) transform_->CollidersMoved();  // the broadphase sorts by layer
}

Scene* GameObject::scene() const {
    World& world = World::Current();
    return sceneHandle_ == kKeptSceneHandle ? &world.keptScene() : &world.activeScene();
}

GameObject* GameObject::parentObject() const {
    return transform_->parent() ? transform_->parent()->gameObject() : nullptr;
}

bool GameObject::ParentActive() const {
    GameObject* p = parentObject();
    return p ? p->activeInHierarchy_ : true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || IsDestroyed()) return;
    activeSelf_ = active;
    // The object's record carries its own flag too, which changes even under an inactive parent.
    MarkChanged(1);
    World::Current().RefreshActivation(this);
}

void GameObject::Attach(std::unique_ptr<Component> component, const HookTable* hooks) {
    // Taken before the move empties the unique_ptr. The links below are set before the World hears
    // of the component.
    Component* c = component.get();
    c->gameObject_ = this;
    c->transform_ = transform_;
    c->hooks_ = hooks;
    components_.push_back(std::move(component));
    World::Current().OnComponentAttached(c);
}

void GameObject::MarkChanged(uint32_t bits) {
    // Tested before the bits are merged, so the World is told only when they go from none to some:
    // marking 1 and then 2 gives one notice and leaves 3.
    if (changeBits_ == 0 && bits != 0) World::Current().MarkChanged(this);
    changeBits_ |= bits;
}

}  // namespace engine
