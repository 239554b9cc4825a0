/*
 * Builds a language selection panel and keeps its rows in step with the available and current
 * languages. BuildLanguagePopupPanel returns the rows as a list, RebuildLanguageToggles then sets
 * their visibility, state and label, and FollowLanguageMarks makes each mark track later changes
 * of its toggle. For a cloned owner, RemapLanguageToggles has to come before FollowLanguageMarks,
 * whose handlers keep the mark reference they find when they are subscribed.
 */
#include "client/Lobby/LanguageToggles.h"

#include <algorithm>
#include <string>

#include "client/System/Strings.h"
#include "platform/engine/UIBuild.h"

void RebuildLanguageToggles(std::vector<LanguageToggle>& list, std::span<const engine::SystemLanguage> available,
                            engine::SystemLanguage current) {
    for (LanguageToggle& entry : list) {
        engine::Toggle* toggle = entry.Toggle.Get();
        if (toggle == nullptr) continue;
        // A language that is not offered just has its row hidden; its state, mark and label are
        // left alone.
        if (std::find(available.begin(), available.end(), entry.Language) == available.end()) {
            toggle->GetGameObject().SetActive(false);
            continue;
        }
        toggle->GetGameObject().SetActive(true);
        // Set without notifying, so filling the list does not look like a choice by the player.
        // The handlers from FollowLanguageMarks stay silent too, which is why the mark is set by
        // hand below. If current matches no entry, no row is turned on.
        toggle->SetIsOnWithoutNotify(false);
        if (entry.Language == current) toggle->SetIsOnWithoutNotify(true);
        if (engine::GameObject* icon = entry.SelectedIcon.Get()) icon->SetActive(toggle->IsOn());
        if (engine::Text* label = entry.Label.Get()) label->SetText(Strings::LocalizedLanguageString(entry.Language));
    }
}

void FollowLanguageMarks(std::vector<LanguageToggle>& list) {
    for (LanguageToggle& entry : list)
        if (engine::Toggle* toggle = entry.Toggle.Get()) {
            // Copied into the handler rather than reached through entry, because the vector may be
            // moved or changed while the toggle lives on. Each call subscribes again, so one call
            // per list is enough.
            const engine::Ref<engine::GameObject> mark = entry.SelectedIcon;
            toggle->onValueChanged.Subscribe([mark](bool isOn) {
                if (engine::GameObject* m = mark.Get()) m->SetActive(isOn);
            });
        }
}

void RemapLanguageToggles(std::vector<LanguageToggle>& list, const engine::CloneMap& map) {
    for (LanguageToggle& entry : list) {
        entry.Toggle = map.Remap(entry.Toggle);
        entry.Label = map.Remap(entry.Label);
        entry.SelectedIcon = map.Remap(entry.SelectedIcon);
    }
}

// Confirm and close are handed back through the reference parameters with no listener attached.
// The rows come back without label text and with no state chosen, so RebuildLanguageToggles has to
// run before the panel is shown.
std::vector<LanguageToggle> BuildLanguagePopupPanel(engine::GameObject& root, const char* titleKey,
                                                    std::span<const engine::SystemLanguage> languages,
                                                    engine::Ref<engine::Button>& confirm, engine::Ref<engine::Button>& close) {
    using namespace engine::uibuild;
    using engine::Color;
    root.MakeRect().SetSizeDelta({1280, 720});
    // Each row takes 54 units, 46 for itself and 8 of gap. Three languages give a height of 332
    // with rows at y = 70, 16 and -38 and the confirm button at -126, so the space around the list
    // stays the same for any count.
    const float height = 170.0f + 54.0f * static_cast<float>(languages.size());
    engine::GameObject& panel = Box(root, "Panel", {0, 0}, {480, height});
    Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.97f});
    Label(panel, "Title", {0, height / 2 - 36}, 28, {440, 46}).SetText(Strings::Get(titleKey));
    engine::GameObject& list = Box(panel, "LanguageToggleList", {0, 0}, {440, height});
    auto& group = list.AddComponent<engine::ToggleGroup>();
    // Lets the group have no row on, so tapping the chosen row can clear it and a reader of the
    // list must expect to find none selected.
    group.allowSwitchOff = true;
    std::vector<LanguageToggle> out;
    float y = height / 2 - 96;
    for (engine::SystemLanguage language : languages) {
        engine::GameObject& go = Box(list, std::string("Language") + std::to_string(static_cast<int>(language)), {0, y}, {400, 46});
        auto& back = Fill(go, Color::FromBytes(40, 56, 84));
        auto& toggle = go.AddComponent<engine::Toggle>();
        toggle.targetGraphic = engine::Ref<engine::Graphic>(&back);
        auto& on = Fill(Box(go, "On", {0, 0}, {400, 46}), Color::FromBytes(44, 120, 200));
        // This highlight covers the whole row, so it is kept out of hit testing and does not catch
        // presses meant for the toggle; the same goes for the icon.
        on.SetRaycastTarget(false);
        toggle.graphic = engine::Ref<engine::Graphic>(&on);
        toggle.SetGroup(&group);
        engine::GameObject& icon = Box(go, "SelectedIcon", {170, 0}, {26, 26});
        Fill(icon, Color::FromBytes(80, 220, 120)).SetRaycastTarget(false);
        LanguageToggle entry;
        entry.Language = language;
        entry.Toggle = RefOf(toggle);
        entry.Label = RefOf(Label(go, "Label", {-20, 0}, 22, {300, 46}));
        entry.SelectedIcon = RefOf(icon);
        out.push_back(entry);
        y -= 54;
    }
    engine::GameObject& ok = Box(panel, "ConfirmButton", {0, -height / 2 + 40}, {200, 54});
    auto& okButton = ok.AddComponent<engine::Button>();
    okButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(ok, Color::FromBytes(60, 170, 110)));
    Label(ok, "Text", {0, 0}, 22, {200, 54}).SetText(Strings::Get("ButtonOK"));
    confirm = RefOf(okButton);
    engine::GameObject& x = Box(panel, "CloseButton", {210, height / 2 - 30}, {46, 46});
    auto& closeButton = x.AddComponent<engine::Button>();
    closeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(x, Color::FromBytes(90, 96, 110)));
    Label(x, "X", {0, 0}, 22, {46, 46}).SetText("X");
    close = RefOf(closeButton);
    return out;
}
