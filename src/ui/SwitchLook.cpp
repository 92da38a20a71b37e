/*
 * Polls the animator's flag in LateUpdate and touches the knob and track only when it differs from
 * the last state drawn; the initial -1 forces a first draw.
 */
#include "ui/SwitchLook.h"

void SwitchLook::LateUpdate() {
    engine::Animator* animator = switchAnimator.Get();
    if (!animator) return;
    static constexpr int kOn = engine::Animator::StringToHash("On");
    const int on = animator->GetBool(kOn) ? 1 : 0;
    if (on == shown_) return;
    shown_ = on;
    if (engine::RectTransform* k = knob.Get()) k->SetAnchoredPosition({on ? knobTravel : -knobTravel, 0.f});
    if (engine::Image* t = track.Get()) t->SetColor(on ? onColour : offColour);
}
