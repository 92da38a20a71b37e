#pragma once
// The money icon's cash animation: the icon swells by `punch` and settles back over `seconds`;
// with less motion it stays its size and a glow behind it lights up and fades instead. Played
// again while it runs, it starts over. Real seconds: money also changes at a paused chest.
// It allocates nothing, since every kill plays it.
#include "core/ICashAnimation.h"
#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Object.h"

class CashAnimation : public engine::Behaviour, public ICashAnimation {
public:
    float seconds = 0.3f;
    float punch = 0.25f;
    float glowAlpha = 0.85f;
    engine::Ref<engine::Image> glow;  // behind the icon; transparent between animations

    void PlayCashAnimation() override;

    // --- hooks ---------------------------------------------------------------------------
    void Update();

private:
    void Show(float swell, float light);
    float left_ = 0.f;
};
