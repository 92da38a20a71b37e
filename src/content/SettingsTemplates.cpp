#include "content/SettingsTemplates.h"

#include <memory>
#include <string>

#include "content/UiWidgets.h"
#include "fx/AudioSourceVolumeController.h"
#include "fx/HapticsManager.h"
#include "level/GameEventCues.h"
#include "platform/Animator.h"
#include "platform/Application.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "ui/SettingsPanelController.h"
#include "ui/SliderSettingController.h"
#include "ui/SwitchButtonController.h"
#include "ui/SwitchLook.h"

using namespace engine;
using content_ui::ButtonWidget;
using content_ui::Label;
using content_ui::Panel;
using content_ui::Widget;

namespace {

// Over the menu and over the tutorial overlay: the open panel is what the player deals with.
constexpr int kSettingsCanvasOrder = 30;

// Like the labels, icons let presses through. The image is returned so that a slider row can hand
// it to its controller.
Image* Icon(const char* name, Transform* parent, Vector2 position, Vector2 size, std::string_view sprite) {
    auto* image = Widget(name, parent, {0.5f, 0.5f}, position, size)->AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetRaycastTarget(false);
    return image;
}

// What tells one setting's row from another. The strings are bare pointers, so they must outlive
// the build call; string literals do.
struct Row {
    SettingType type;
    const char* title;
    const char* description;
    const char* iconOn;
    const char* iconOff;
};

// A press anywhere on a control's hit area reaches it: at least 132 px each way, a thumb's
// 44 CSS px on the narrowest phone, drawn or not.
constexpr float kHit = 140.f;

// The panel's record of a row, starting at the default value.
void AddSettingModel(SettingsPanelController& panel, GameObject* object, Component* controller,
                     const Row& row, SettingsControlType control, float defaultValue = 1.f) {
    auto model = std::make_shared<SettingModel>();
    model->obj = object;
    model->settingController = controller;
    model->settingType = row.type;
    model->settingName = row.title;
    model->settingDescription = row.description;
    model->settingsControlType = control;
    model->defaultValue = defaultValue;
    model->currentValue = defaultValue;
    panel.settingModels.push_back(std::move(model));
}

// A volume row: icon, title and a slider the finger can drag. The slider's object is its hit
// area, taller than the track it draws, so a drag started on the handle or anywhere along the
// track moves it.
void SliderRow(SettingsPanelController& panel, Transform* frame, const Row& row, float y) {
    GameObject* object = Widget(row.title, frame, {0.5f, 0.5f}, {0.f, y}, {760.f, 200.f});
    Label("Title", object->transform(), {0.5f, 0.5f}, {40.f, 60.f}, {560.f, 70.f}, 48.f, row.title,
          TextAnchor::MiddleLeft);
    Image* icon = Icon("Icon", object->transform(), {-310.f, 0.f}, {110.f, 110.f}, row.iconOn);

    GameObject* bar = Widget("Bar", object->transform(), {0.5f, 0.5f}, {70.f, -30.f}, {560.f, kHit});
    bar->AddComponent<Image>()->SetColor(Color{0.f, 0.f, 0.f, 0.f});
    GameObject* track = Widget("Track", bar->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {560.f, 50.f});
    auto* trackImage = track->AddComponent<Image>();
    trackImage->SetColor(Color{0.1f, 0.1f, 0.12f, 0.9f});
    trackImage->SetRaycastTarget(false);
    GameObject* fill = Panel("Fill", track->transform());
    auto* fillRect = fill->GetComponent<RectTransform>();
    auto* fillImage = fill->AddComponent<Image>();
    fillImage->SetColor(Color{0.95f, 0.75f, 0.2f, 1.f});
    fillImage->SetRaycastTarget(false);
    GameObject* handle = Widget("Handle", track->transform(), {0.f, 0.5f}, {0.f, 0.f}, {60.f, 90.f});
    auto* handleImage = handle->AddComponent<Image>();
    handleImage->SetColor(Color{1.f, 1.f, 1.f, 1.f});
    handleImage->SetRaycastTarget(false);
    auto* slider = bar->AddComponent<Slider>();
    slider->SetFillRect(fillRect);
    slider->SetHandleRect(handle->GetComponent<RectTransform>());
    slider->SetMinValue(0.f);
    slider->SetMaxValue(1.f);
    // Beside its slider: the controller takes the slider on its own object.
    auto* controller = bar->AddComponent<SliderSettingController>();
    controller->settingIcon = icon;
    controller->enabledSettingIcon = row.iconOn;
    controller->disabledSettingIcon = row.iconOff;

    AddSettingModel(panel, object, controller, row, SettingsControlType::Slider);
}

// An on/off row: title and a switch whose button flips it; the switch's object is its hit
// area, around the track it draws.
void SwitchRow(SettingsPanelController& panel, Transform* frame, const Row& row, float y,
               float defaultValue) {
    GameObject* object = Widget(row.title, frame, {0.5f, 0.5f}, {0.f, y}, {760.f, 160.f});
    Icon("Icon", object->transform(), {-310.f, 0.f}, {110.f, 110.f}, row.iconOn);
    Label("Title", object->transform(), {0.5f, 0.5f}, {-20.f, 0.f}, {440.f, 70.f}, 46.f, row.title,
          TextAnchor::MiddleLeft);

    GameObject* toggle = Widget("Switch", object->transform(), {0.5f, 0.5f}, {290.f, 0.f}, {220.f, kHit});
    toggle->AddComponent<Image>()->SetColor(Color{0.f, 0.f, 0.f, 0.f});
    GameObject* trackObject = Widget("Track", toggle->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {200.f, 90.f});
    auto* track = trackObject->AddComponent<Image>();
    track->SetRaycastTarget(false);
    auto* animator = toggle->AddComponent<Animator>();
    animator->AddParameter("On", Animator::ParameterType::Bool);
    auto* button = toggle->AddComponent<Button>();
    auto* controller = toggle->AddComponent<SwitchButtonController>();
    GameObject* knob = Widget("Knob", trackObject->transform(), {0.5f, 0.5f}, {-50.f, 0.f}, {80.f, 80.f});
    auto* knobImage = knob->AddComponent<Image>();
    knobImage->SetColor(Color{1.f, 1.f, 1.f, 1.f});
    knobImage->SetRaycastTarget(false);
    auto* look = toggle->AddComponent<SwitchLook>();
    look->switchAnimator = animator;
    look->knob = knob->GetComponent<RectTransform>();
    look->track = track;
    const Ref<SwitchButtonController> target(controller);
    button->onClick.Add([target] {
        if (SwitchButtonController* c = target.Get()) c->OnSwitchToggled();
    });

    AddSettingModel(panel, object, controller, row, SettingsControlType::Switch, defaultValue);
}

}  // namespace

// Clips are registered before anything else because the cue loop below looks them up by name.
HapticsManager* SettingsTemplates::BuildHapticsManager(const GameContent& content) {
    content.audio.RegisterClips();
    GameObject* root = GameObject::Create("HapticsManager");
    // Kept inactive until the volume, the cue models and the source children are in place, so the
    // manager does not wake without them.
    root->SetActive(false);
    auto* manager = root->AddComponent<HapticsManager>();
    manager->maxSFXVolume = content.audio.maxSFXVolume;
    for (const CueSoundContent& cue : content.audio.cues)
        manager->sFXModels.push_back({cue.hapticType, AudioClip::Find(cue.clip)});
    // One child per source lets several sounds overlap. Play on awake is off, or activating the
    // root would start them; a count of zero leaves the manager without children.
    for (int i = 0; i < content.audio.sources; ++i) {
        GameObject* child = GameObject::Create("SFX_" + std::to_string(i), root->transform());
        child->AddComponent<AudioSource>()->SetPlayOnAwake(false);
    }
    root->SetActive(true);
    return manager;
}

SettingsPanelController* SettingsTemplates::BuildSettingsPanel(const GameContent& /*content*/) {
    GameObject* canvasObject = CreateUIObject("SettingsCanvas", nullptr);
    canvasObject->SetActive(false);  // the controller wakes with its rows complete
    canvasObject->AddComponent<Canvas>()->SetSortingOrder(kSettingsCanvasOrder);
    Transform* canvas = canvasObject->transform();
    auto* controller = canvasObject->AddComponent<SettingsPanelController>();

    Button* gear = ButtonWidget("SettingsButton", canvas, {1.f, 1.f}, {-90.f, -90.f}, {kHit, kHit},
                                Color{1.f, 1.f, 1.f, 1.f}, "", "settings");

    GameObject* panel = Panel("SettingsPanel", canvas);
    // The backdrop keeps presses from the menu and the deck while the panel is open; a faint
    // tint, as behind the other panels, so the world stays lit as in play.
    panel->AddComponent<Image>()->SetColor(Color{0.f, 0.f, 0.f, 0.2f});
    GameObject* frame = Widget("Frame", panel->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {880.f, 1380.f});
    frame->AddComponent<Image>()->SetColor(Color{0.12f, 0.14f, 0.2f, 0.97f});
    Label("Title", frame->transform(), {0.5f, 0.5f}, {0.f, 600.f}, {700.f, 110.f}, 72.f, "SETTINGS");
    controller->uiPanelHolder = panel;

    SliderRow(*controller, frame->transform(),
              {SettingType::SFX, "Sound effects", "Volume of the game's sounds", "sound_on", "sound_off"},
              420.f);
    SliderRow(*controller, frame->transform(),
              {SettingType::Music, "Music", "Volume of the music", "music_on", "music_off"}, 210.f);
    SwitchRow(*controller, frame->transform(),
              {SettingType::Vibration, "Vibration", "Short pulses on actions", "vibration", "vibration"},
              20.f, 1.f);
    // Off unless the player turns it on; the device's own reduced-motion setting works as well.
    SwitchRow(*controller, frame->transform(),
              {SettingType::ReduceMotion, "Reduce motion", "Fades in place of sweeps, shakes and flights",
               "motion", "motion"},
              -150.f, 0.f);
    // The run so far as a file the player can send with a bug report: it replays the run.
    Button* saveRun = ButtonWidget("SaveRun", frame->transform(), {0.5f, 0.5f}, {0.f, -320.f}, {560.f, kHit},
                                   Color{0.16f, 0.36f, 0.72f, 1.f}, "Save this run");
    Button* close = ButtonWidget("Close", frame->transform(), {0.5f, 0.5f}, {0.f, -500.f}, {360.f, kHit},
                                 Color{0.68f, 0.14f, 0.14f, 1.f}, "CLOSE");

    const Ref<SettingsPanelController> target(controller);
    gear->onClick.Add([target] {
        if (SettingsPanelController* c = target.Get()) c->ToggleSettingsPanel(true);
    });
    saveRun->onClick.Add([] { Application::RequestRunSave(); });
    close->onClick.Add([target] {
        if (SettingsPanelController* c = target.Get()) c->ToggleSettingsPanel(false);
    });
    canvasObject->SetActive(true);
    return controller;
}

void SettingsTemplates::BuildMusic(const GameContent& content, SettingsPanelController& settings) {
    GameObject* object = GameObject::Create("Music");
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->SetClip(AudioClip::Register(content.audio.music.clip, content.audio.music.length));
    source->SetLoop(true);
    source->SetVolume(content.audio.music.volume);
    auto* volume = object->AddComponent<AudioSourceVolumeController>();
    volume->settingType = SettingType::Music;
    // Every enabling, and every move of the slider, takes the setting in force.
    volume->singleUpdate = false;
    const Ref<AudioSourceVolumeController> music(volume);
    // The new value is ignored: the event only signals that the music setting moved, and
    // ApplySetting takes the value itself. Changes to other settings return early.
    settings.onSettingChanged.Add([music](SettingType type, float) {
        if (type != SettingType::Music) return;
        if (AudioSourceVolumeController* m = music.Get()) m->ApplySetting();
    });
    // Enabling applies the music setting, so the type and clip have to be set by now and the
    // settings panel already built.
    object->SetActive(true);
}

// The panel comes first because the music subscribes to it. The pointer needs no null test, as
// BuildSettingsPanel returns the component it has just added.
void SettingsTemplates::BuildMainSceneFeedback(const GameContent& content) {
    SettingsPanelController* settings = BuildSettingsPanel(content);
    BuildMusic(content, *settings);
    GameObject::Create("GameEventCues")->AddComponent<GameEventCues>();
}
