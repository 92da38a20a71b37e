/*
 * Flips a shared setting between 0 and 1 and mirrors it in an animator flag. A press changes the
 * model first, then the animation, and last the settings panel, which stores the value.
 */
#include "ui/SwitchButtonController.h"

#include "platform/GameObject.h"
#include "ui/SettingsPanelController.h"

void SwitchButtonController::InitSwitchButton(std::shared_ptr<SettingModel> model) {
    currentSettingModel = std::move(model);
    // Runs until an animator is found; ShowState needs the hash set here.
    if (!switchAnimator) {
        switchAnimator = GetComponent<engine::Animator>();
        HASH_ON = engine::Animator::StringToHash("On");
    }
    // An inactive animator is passed over; opening the panel calls this again once the row can be
    // active.
    if (engine::Animator* animator = switchAnimator.Get(); animator && animator->isActiveAndEnabled())
        ShowState();
}

void SwitchButtonController::OnSwitchToggled() {
    if (!currentSettingModel) return;
    currentSettingModel->currentValue = currentSettingModel->currentValue > 0.f ? 0.f : 1.f;
    if (switchAnimator) ShowState();
    if (SettingsPanelController* panel = SettingsPanelController::instance())
        panel->SettingValueChanged(currentSettingModel->settingType, currentSettingModel->currentValue);
}

void SwitchButtonController::ShowState() {
    // A stored 0.5 truncates to 0: the switch shows off.
    switchAnimator->SetBool(HASH_ON, static_cast<int>(currentSettingModel->currentValue) == 1);
}
