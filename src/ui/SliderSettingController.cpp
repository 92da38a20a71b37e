/*
 * Connects a slider to a shared setting model in both directions. Initialisation pushes the
 * model's value into the slider silently; a drag writes the model, redraws the icon and then
 * passes the value to the settings panel to be stored.
 */
#include "ui/SliderSettingController.h"

#include "platform/GameObject.h"
#include "ui/SettingsPanelController.h"

void SliderSettingController::InitSliderController(std::shared_ptr<SettingModel> model) {
    currentSettingModel = std::move(model);
    // InitControls runs again at every opening; this guard keeps one listener from becoming
    // several.
    if (!settingBar) {
        settingBar = GetComponent<engine::Slider>();
        if (engine::Slider* slider = settingBar.Get()) {
            // The listener holds a reference it can test, not a bare this, so a late event finds
            // null once the controller is gone.
            const engine::Ref<SliderSettingController> self(this);
            slider->onValueChanged.Add([self](float value) {
                if (SliderSettingController* controller = self.Get()) controller->OnSliderValueChanged(value);
            });
        }
    }
    // Showing the stored value is not a change of it: nothing is stored here.
    if (engine::Slider* slider = settingBar.Get(); slider && currentSettingModel)
        slider->SetValueWithoutNotify(currentSettingModel->currentValue);
    RefreshIcon();
}

void SliderSettingController::OnSliderValueChanged(float value) {
    if (!currentSettingModel) return;
    // Written before RefreshIcon, which reads the model and not the slider.
    currentSettingModel->currentValue = value;
    RefreshIcon();
    if (SettingsPanelController* panel = SettingsPanelController::instance())
        panel->SettingValueChanged(currentSettingModel->settingType, value);
}

void SliderSettingController::RefreshIcon() {
    engine::Image* icon = settingIcon.Get();
    if (!icon || !currentSettingModel) return;
    // The bound is strict: 0.02 shows the disabled sprite, 0.03 the enabled one.
    icon->SetSprite(currentSettingModel->currentValue < kDisabledIconBelow ? disabledSettingIcon
                                                                           : enabledSettingIcon);
}
