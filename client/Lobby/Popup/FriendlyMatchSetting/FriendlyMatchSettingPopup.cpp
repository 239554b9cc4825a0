/*
 * Edits the rules of a custom room and sends them to the server on confirm. Initialize loads the
 * current values into the fields, each toggle or arrow changes one field, and UpdateButtons then
 * redraws every widget from the fields, which are the only source of truth. A redraw takes the
 * toggle listeners off first and puts them back last, so that setting the toggles does not feed
 * back into the fields. Confirm builds the request from the same fields.
 */
#include "client/Lobby/Popup/FriendlyMatchSetting/FriendlyMatchSettingPopup.h"

#include <fmt/format.h>

#include "client/System/Managers/NetworkManager.h"
#include "client/System/Strings.h"
#include "platform/base/Log.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"

namespace {

// A toggle the prefab does not supply is skipped.
void SetOn(const engine::Ref<engine::Toggle>& toggle, bool on) {
    if (engine::Toggle* t = toggle.Get()) t->SetIsOn(on);
}

}  // namespace

// Looks up the battle type by scanning the GameMode table; the first row with the rule set
// decides. The result is empty both when the table is not loaded and when no row matches.
std::optional<std::int32_t> FriendlyMatchBattleType(std::int32_t ruleSetId) {
    const auto& modes = Tables::GameMode();
    if (!modes) return std::nullopt;
    for (const GameModeTableRow& row : modes->Rows())
        if (row.RuleSet == ruleSetId) return row.BattleType;
    return std::nullopt;
}

void FriendlyMatchSettingPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    // A new toggle has to be added here and in Toggles(): here so that the copy drives its own
    // widget, there so that its listeners are cleared.
    for (auto* r : {&MatchTypeSoloToggle, &MatchTypeDuoToggle, &IsFixedLevelOnToggle, &IsFixedLevelOffToggle,
                    &IsFixedAscensionLevelOnToggle, &IsFixedAscensionLevelOffToggle, &EnablePowerStoneOnToggle,
                    &EnablePowerStoneOffToggle, &ObserverModeOnToggle, &ObserverModeOffToggle, &PlayWithAIOnToggle,
                    &PlayWithAIOffToggle})
        *r = map.Remap(*r);
    for (auto* r : {&MatchTypeText, &MapText, &PlayWithAIText, &AIDifficultyText}) *r = map.Remap(*r);
    for (auto* r : {&MapLeftArrow, &MapRightArrow, &AIDifficultyLeftArrow, &AIDifficultyRightArrow, &ConfirmButton, &CancelButton})
        *r = map.Remap(*r);
}

void FriendlyMatchSettingPopup::OnCreate() {
    PopupBase::OnCreate();
    const engine::Ref<FriendlyMatchSettingPopup> self(this);
    // Buttons are subscribed once, here. Only the toggles are subscribed again on each redraw,
    // because only they are changed by the redraw itself.
    auto bind = [&](const engine::Ref<engine::Button>& button, void (FriendlyMatchSettingPopup::*handler)()) {
        if (engine::Button* b = button.Get())
            b->onClick.Subscribe([self, handler] {
                if (FriendlyMatchSettingPopup* p = self.Get()) (p->*handler)();
            });
    };
    bind(MapLeftArrow, &FriendlyMatchSettingPopup::OnClickMapLeftArrow);
    bind(MapRightArrow, &FriendlyMatchSettingPopup::OnClickMapRightArrow);
    bind(AIDifficultyLeftArrow, &FriendlyMatchSettingPopup::OnClickAIDifficultyLeftArrow);
    bind(AIDifficultyRightArrow, &FriendlyMatchSettingPopup::OnClickAIDifficultyRightArrow);
    bind(ConfirmButton, &FriendlyMatchSettingPopup::OnClickConfirmButton);
    bind(CancelButton, &FriendlyMatchSettingPopup::OnClickCancelButton);
    SetTogglesListener();
}

// The list that RemoveTogglesListener works from. A toggle with a listener but missing here would
// gain one more subscription on every redraw.
std::vector<engine::Toggle*> FriendlyMatchSettingPopup::Toggles() const {
    std::vector<engine::Toggle*> out;
    for (const auto* r : {&MatchTypeSoloToggle, &MatchTypeDuoToggle, &IsFixedLevelOnToggle, &IsFixedLevelOffToggle,
                          &IsFixedAscensionLevelOnToggle, &IsFixedAscensionLevelOffToggle, &EnablePowerStoneOnToggle,
                          &EnablePowerStoneOffToggle, &ObserverModeOnToggle, &ObserverModeOffToggle, &PlayWithAIOnToggle,
                          &PlayWithAIOffToggle})
        if (engine::Toggle* t = r->Get()) out.push_back(t);
    return out;
}

void FriendlyMatchSettingPopup::RemoveTogglesListener() {
    // Clear drops all subscribers, so a listener added to these toggles from outside would be lost
    // at the next redraw.
    for (engine::Toggle* t : Toggles()) t->onValueChanged.Clear();
}

void FriendlyMatchSettingPopup::SetTogglesListener() {
    // Clearing first keeps it at one listener per toggle, however often this is called.
    RemoveTogglesListener();
    const engine::Ref<FriendlyMatchSettingPopup> self(this);
    auto on = [&](const engine::Ref<engine::Toggle>& toggle, auto action) {
        if (engine::Toggle* t = toggle.Get())
            t->onValueChanged.Subscribe([self, action](bool value) {
                if (FriendlyMatchSettingPopup* p = self.Get()) action(*p, value);
            });
    };
    // Only switching on changes the rule set. If the player switches off the active solo toggle,
    // RuleSetID stays solo and the redraw turns the toggle on again, so a match type remains
    // chosen.
    on(MatchTypeSoloToggle, [](FriendlyMatchSettingPopup& p, bool v) {
        if (v) p.RuleSetID = FriendlyMatchConstants::RuleSetDefaultId_Solo;
        p.UpdateButtons();
    });
    on(MatchTypeDuoToggle, [](FriendlyMatchSettingPopup& p, bool v) {
        if (v) p.RuleSetID = FriendlyMatchConstants::RuleSetDefaultId_Duo;
        p.UpdateButtons();
    });
    on(IsFixedLevelOnToggle, [](FriendlyMatchSettingPopup& p, bool v) { p.OnClickIsLevelFixedButton(v); });
    // Both toggles of a pair write the same field, the off toggle with its value inverted:
    // switching it on passes false, switching it off passes true. The pairs below work the same
    // way.
    on(IsFixedLevelOffToggle, [](FriendlyMatchSettingPopup& p, bool v) { p.OnClickIsLevelFixedButton(!v); });
    on(IsFixedAscensionLevelOnToggle, [](FriendlyMatchSettingPopup& p, bool v) { p.OnClickIsAscensionLevelFixedButton(v); });
    on(IsFixedAscensionLevelOffToggle, [](FriendlyMatchSettingPopup& p, bool v) { p.OnClickIsAscensionLevelFixedButton(!v); });
    on(EnablePowerStoneOnToggle, [](FriendlyMatchSettingPopup& p, bool v) { p.OnClickEnablePowerStoneButton(v); });
    on(EnablePowerStoneOffToggle, [](FriendlyMatchSettingPopup& p, bool v) { p.OnClickEnablePowerStoneButton(!v); });
    on(ObserverModeOnToggle, [](FriendlyMatchSettingPopup& p, bool v) { p.OnClick_ObserverButton(v); });
    on(ObserverModeOffToggle, [](FriendlyMatchSettingPopup& p, bool v) { p.OnClick_ObserverButton(!v); });
    on(PlayWithAIOnToggle, [](FriendlyMatchSettingPopup& p, bool v) { p.OnClickPlayWithAIButton(v); });
    on(PlayWithAIOffToggle, [](FriendlyMatchSettingPopup& p, bool v) { p.OnClickPlayWithAIButton(!v); });
}

// Writes the fields directly instead of going through the handlers, which would redraw once per
// value; here a single redraw follows at the end.
void FriendlyMatchSettingPopup::Initialize(const FriendlyMatchSettingValues& v) {
    RuleSetID = v.RuleSetID;
    MapId = v.MapId;
    IsFixedLevel = v.IsFixedLevel;
    IsFixedAscensionLevel = v.IsFixedAscensionLevel;
    EnablePowerStone = v.EnablePowerStone;
    IsObserverMode = v.IsObserverMode;
    PlayWithAI = v.PlayWithAI;
    AIDifficulty = v.AIDifficulty;
    UpdateButtons();
}

void FriendlyMatchSettingPopup::UpdateButtons() {
    ++draws_;
    // Must come before the first SetOn: a listener still attached could react to the change, write
    // a field and call this method again in the middle of the redraw.
    RemoveTogglesListener();
    const auto& maps = Tables::Map();
    const MapTableRow* map = maps ? (*maps)[MapId] : nullptr;
    if (map == nullptr) rk::Log::Warning("[FriendlyMatchSettingPopup.UpdateButtons] no Map row {}", MapId);
    // An unknown map id shows a dash, and the rest of the popup is still drawn.
    if (engine::Text* t = MapText.Get()) t->SetText(map != nullptr ? Strings::Get(std::string_view(map->MapName)) : std::string("-"));
    // With a rule set other than the two defaults both match type toggles are off, while RuleSetID
    // keeps its value.
    SetOn(MatchTypeSoloToggle, RuleSetID == FriendlyMatchConstants::RuleSetDefaultId_Solo);
    SetOn(MatchTypeDuoToggle, RuleSetID == FriendlyMatchConstants::RuleSetDefaultId_Duo);
    SetOn(IsFixedLevelOnToggle, IsFixedLevel);
    SetOn(IsFixedLevelOffToggle, !IsFixedLevel);
    SetOn(IsFixedAscensionLevelOnToggle, IsFixedAscensionLevel);
    SetOn(IsFixedAscensionLevelOffToggle, !IsFixedAscensionLevel);
    SetOn(EnablePowerStoneOnToggle, EnablePowerStone);
    SetOn(EnablePowerStoneOffToggle, !EnablePowerStone);
    SetOn(ObserverModeOnToggle, IsObserverMode);
    SetOn(ObserverModeOffToggle, !IsObserverMode);
    SetOn(PlayWithAIOnToggle, PlayWithAI);
    SetOn(PlayWithAIOffToggle, !PlayWithAI);
    // Without bots the arrows vanish, but the difficulty text stays in the unavailable colour and
    // the value is kept for when bots are switched on again.
    if (engine::Button* b = AIDifficultyLeftArrow.Get()) b->GetGameObject().SetActive(PlayWithAI);
    if (engine::Button* b = AIDifficultyRightArrow.Get()) b->GetGameObject().SetActive(PlayWithAI);
    if (engine::Text* t = AIDifficultyText.Get()) {
        t->SetColor(PlayWithAI ? engine::Color::White() : ColorUnavailble);
        // The text key ends in the number, so difficulty 3 reads FriendlyMatch_AI_Difficulty_3;
        // each level needs its own string.
        t->SetText(Strings::Get(fmt::format("FriendlyMatch_AI_Difficulty_{}", AIDifficulty)));
    }
    SetTogglesListener();
}

void FriendlyMatchSettingPopup::OnClickMatchTypeButton(std::int32_t ruleSetId) {
    RuleSetID = ruleSetId;
    UpdateButtons();
}
void FriendlyMatchSettingPopup::OnClickIsLevelFixedButton(bool isOn) {
    IsFixedLevel = isOn;
    UpdateButtons();
}
void FriendlyMatchSettingPopup::OnClickIsAscensionLevelFixedButton(bool isOn) {
    IsFixedAscensionLevel = isOn;
    UpdateButtons();
}
void FriendlyMatchSettingPopup::OnClickEnablePowerStoneButton(bool isOn) {
    EnablePowerStone = isOn;
    UpdateButtons();
}
void FriendlyMatchSettingPopup::OnClick_ObserverButton(bool isOn) {
    IsObserverMode = isOn;
    UpdateButtons();
}
void FriendlyMatchSettingPopup::OnClickPlayWithAIButton(bool isOn) {
    PlayWithAI = isOn;
    UpdateButtons();
}

void FriendlyMatchSettingPopup::OnClickMapLeftArrow() {
    // Switches between two maps; an id that is neither of them goes to the first.
    MapId = MapId == FriendlyMatchConstants::MapFirst ? FriendlyMatchConstants::MapSecond : FriendlyMatchConstants::MapFirst;
    UpdateButtons();
}
// With two maps, a step right and a step left lead to the same one. A third map would need a real
// order in both handlers.
void FriendlyMatchSettingPopup::OnClickMapRightArrow() { OnClickMapLeftArrow(); }

void FriendlyMatchSettingPopup::OnClickAIDifficultyLeftArrow() {
    // Steps down and wraps at the bottom: 3 becomes 2, 1 becomes 5.
    AIDifficulty = AIDifficulty == 1 ? 5 : AIDifficulty - 1;
    UpdateButtons();
}
// Steps up and wraps at the top: 3 becomes 4, 5 becomes 1. The remainder of a negative number is
// negative in C++, hence the added 5: -1 gives 4 and ends as 5.
void FriendlyMatchSettingPopup::OnClickAIDifficultyRightArrow() {
    // (d mod 5) + 1 of a non-negative remainder, so a value outside 1-5 comes back inside.
    AIDifficulty = ((AIDifficulty % 5) + 5) % 5 + 1;
    UpdateButtons();
}

void FriendlyMatchSettingPopup::OnClickConfirmButton() {
    NetworkManager* net = NetworkManager::Exists() ? NetworkManager::Instance() : nullptr;
    if (net == nullptr) return;
    // The battle type is not a field of the popup but follows from the rule set, so the two cannot
    // disagree in the request. If the table has no answer, the popup stays open.
    const std::optional<std::int32_t> battleType = FriendlyMatchBattleType(RuleSetID);
    if (!battleType) {
        rk::Log::Error("[FriendlyMatchSettingPopup.OnClickConfirmButton] no GameMode row on rule set {}; nothing sent", RuleSetID);
        return;
    }
    C2G::SetUpRoomAISettingReq req;
    req.ruleSetTid = RuleSetID;
    req.battleType = *battleType;
    req.mapTid = MapId;
    req.isFixedLevel = IsFixedLevel;
    // The protocol states the opposite of the field: a fixed ascension level is sent as not
    // enabled. JoinedRoom in the room entry popup inverts it back, so both places must change
    // together.
    req.isEnableAscensionLevel = !IsFixedAscensionLevel;
    req.enablePowerStone = EnablePowerStone;
    req.isObserverMode = IsObserverMode;
    req.playWithAI = PlayWithAI;
    // Sent even when bots are off, so the chosen difficulty is not lost.
    req.aIDifficulty = AIDifficulty;
    const engine::Ref<FriendlyMatchSettingPopup> self(this);
    NetworkManagerExtensions::SendWithBlocking<C2G::SetUpRoomAISettingRes>(*net, req, [self](const C2G::SetUpRoomAISettingRes& res) {
        // On an error the popup stays open with its values, and the player can confirm again or
        // change them.
        if (res.errorCode == MsgErrorCode::Success && self) self->Close();
    });
}
