#pragma once
// A short notice on the screen: Show puts the words up for a moment and takes them down, so a
// rule the player ran into (a merge that did not happen) is said where they are looking.
#include <string_view>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Text.h"

class NoticeLabel : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> sheet;  // shown while the notice is up; holds the text
    engine::Ref<engine::Text> text;
    float showSeconds = 1.8f;  // real seconds: the game may be paused at a chest
    // What raises the notices, kept with the label so a destroyed label is never called.
    engine::Subscription subscription;

    void Show(std::string_view words);
    bool Showing() const { return left_ > 0.f; }

    void Start();
    void Update();

private:
    float left_ = 0.f;
};
