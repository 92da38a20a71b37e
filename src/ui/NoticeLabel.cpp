/*
 * Shows a sheet of text for showSeconds of unscaled time; another Show replaces the words and
 * restarts the countdown.
 */
#include "ui/NoticeLabel.h"

#include "platform/Time.h"
#include "util/Emphasis.h"

void NoticeLabel::Start() {
    // Show may already have run before this hook, and its notice must stay up.
    if (!Showing())
        if (engine::GameObject* s = sheet.Get()) s->SetActive(false);
}

void NoticeLabel::Show(std::string_view words) {
    if (engine::Text* t = text.Get()) t->SetText(words);
    left_ = showSeconds;
    if (engine::GameObject* s = sheet.Get()) {
        s->SetActive(true);
        Emphasis::Pop(s->transform(), engine::Vector3(0.12f, 0.12f, 0.12f), 0.3f, 2);
    }
}

void NoticeLabel::Update() {
    if (left_ <= 0.f) return;
    left_ -= engine::Time::unscaledDeltaTime();
    if (left_ <= 0.f)
        if (engine::GameObject* s = sheet.Get()) s->SetActive(false);
}
