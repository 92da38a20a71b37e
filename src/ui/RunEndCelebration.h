#pragma once
// The level-complete panel's flourish: stars and coins burst out from behind the title and
// fade, and the run's coins count up to their total, which the label ends on exactly.
#include <vector>

#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"

class RunEndCelebration : public engine::Behaviour {
public:
    struct Spark {
        engine::Ref<engine::RectTransform> rect;
        engine::Ref<engine::Image> image;
        engine::Vector2 from{0.f, 0.f};
        engine::Vector2 to{0.f, 0.f};
    };
    engine::Ref<engine::Text> coinsText;
    std::vector<Spark> sparks;
    float burstSeconds = 1.1f;
    float countSeconds = 1.4f;

    // After the panel's own OnEnable, which filled in the total.
    void OnEnable();
    void Update();

private:
    void Step(float t);
    float elapsed_ = 0.f;
    float total_ = 0.f;
    bool playing_ = false;
};
