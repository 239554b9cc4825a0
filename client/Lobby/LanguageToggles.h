#pragma once
// The language choice of the two language popups: one toggle per language in one exclusive
// group, each with its label (the language's own name) and a selected mark.
#include <span>
#include <vector>

#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Device.h"
#include "platform/engine/Graphic.h"

struct LanguageToggle {
    engine::SystemLanguage Language = engine::SystemLanguage::English;
    engine::Ref<engine::Toggle> Toggle;
    engine::Ref<engine::Text> Label;
    engine::Ref<engine::GameObject> SelectedIcon;
};

// Hides the toggles of languages outside `available`; the others are turned off, then on for
// `current`, with their mark and label.
void RebuildLanguageToggles(std::vector<LanguageToggle>& list, std::span<const engine::SystemLanguage> available,
                            engine::SystemLanguage current);
// Each entry's mark follows its toggle.
void FollowLanguageMarks(std::vector<LanguageToggle>& list);
void RemapLanguageToggles(std::vector<LanguageToggle>& list, const engine::CloneMap& map);

// The prefab of a language popup: a panel with the title, one toggle per language of
// `languages` in that order, the confirm and close buttons. Returns the list for the popup.
std::vector<LanguageToggle> BuildLanguagePopupPanel(engine::GameObject& root, const char* titleKey,
                                                    std::span<const engine::SystemLanguage> languages,
                                                    engine::Ref<engine::Button>& confirm, engine::Ref<engine::Button>& close);
