/*
 * Looks up a label's text only on enable or through SetText(), so a label already active does not
 * follow a language change by itself.
 */
#include "client/System/LocaleText.h"

#include "client/System/GameSettings.h"
#include "client/System/Strings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"

void LocaleText::OnEnable() {
    systemLanguage = GameSettings::TextLanguage();
    SetText();
}

void LocaleText::SetText() {
    const std::string text = Strings::Get(Key);
    if (text.empty()) return;
    if (auto* label = GetGameObject().GetComponent<engine::Text>()) label->SetText(text);
}
