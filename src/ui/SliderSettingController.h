#pragma once
// Binds a volume slider (0 to 1) to its setting: shows the value in force, stores every step
// of a drag, and shows the disabled icon while the value is below 0.03.
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/Slider.h"
#include "ui/SettingModel.h"

class SliderSettingController : public engine::Behaviour {
public:
    static constexpr float kDisabledIconBelow = 0.03f;

    // --- fields, in declared order ------------------------------------------------------
    engine::Ref<engine::Image> settingIcon;
    std::string enabledSettingIcon;   // sprite
    std::string disabledSettingIcon;  // sprite
    std::shared_ptr<SettingModel> currentSettingModel;
    engine::Ref<engine::Slider> settingBar;

    // The first call takes the slider on this object and listens to it.
    void InitSliderController(std::shared_ptr<SettingModel> model);

private:
    void OnSliderValueChanged(float value);
    void RefreshIcon();
};
