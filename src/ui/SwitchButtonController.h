#pragma once
// Binds an on/off switch to its setting (0 or 1). The switch shows its state through the
// bool animation parameter "On" of the animation controller on its own object.
#include <memory>

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "ui/SettingModel.h"

class SwitchButtonController : public engine::Behaviour {
public:
    // --- fields, in declared order ------------------------------------------------------
    engine::Ref<engine::Animator> switchAnimator;
    std::shared_ptr<SettingModel> currentSettingModel;
    int HASH_ON = 0;

    // The first call takes the animation controller on this object and hashes "On".
    void InitSwitchButton(std::shared_ptr<SettingModel> model);
    // Bound to the switch's button: on becomes off (0), off becomes on (1), and is stored.
    void OnSwitchToggled();

private:
    void ShowState();
};
