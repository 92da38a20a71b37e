#pragma once
// Places the active widget children of its object. The layout runs when the settings,
// the group's size or a child (added, removed, shown, hidden, resized) changed: a group
// checks that after each frame's Update, looking at its own children only. Simple layouts:
// children keep their sizes (the grid sets them to its cell size), no stretching.
#include <vector>

#include "platform/Component.h"
#include "platform/Maths.h"
#include "platform/TextAnchor.h"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const RectOffset&) const = default;
};

class LayoutGroup : public Behaviour {
public:
    const RectOffset& padding() const { return padding_; }
    void SetPadding(const RectOffset& padding);
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment);

    // Lays the children out now (normally done after Update when something changed).
    void LayoutNow();

    void LateUpdate();
    void OnEnable() { SetDirty(); }

protected:
    LayoutGroup();
    void SetDirty() { dirty_ = true; }
    // Places the children in the content rectangle (the group's rectangle less padding).
    virtual void Arrange(const std::vector<RectTransform*>& children, Vector2 contentMin,
                         Vector2 contentSize) = 0;
    // Moves a child so that its rectangle's lower-left corner is at `lowerLeft` (group space).
    static void Place(RectTransform* child, Vector2 lowerLeft);
    // Children in a row or a column, with spacing between them.
    void ArrangeLine(const std::vector<RectTransform*>& children, Vector2 contentMin, Vector2 contentSize,
                     int axis, float spacing) const;

private:
    struct ChildState {
        const RectTransform* child;
        bool active;
        Vector2 size;
        bool operator==(const ChildState&) const = default;
    };
    bool Changed();
    void Remember();

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    bool dirty_ = true;
    Vector2 lastSize_{-1.f, -1.f};
    Vector2 lastPivot_{-1.f, -1.f};
    std::vector<ChildState> seen_;
    std::vector<RectTransform*> scratch_;
};

}  // namespace engine
