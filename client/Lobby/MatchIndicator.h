#pragma once
// The search timer and the buttons a search blocks. MatchIndicator shows the time of a running
// search (state Finding only) with a cancel button for a solo player or a party host;
// MatchIndicatorInClaimingPopup shows the same time inside a popup in every state but None;
// MatchBlockingButton makes its button non-interactable, with a disabled look, while a search
// runs, while a party forbids it or while no pilot is selected. MatchLogBoardRowItem is a row of
// the battle log board. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "client/Common/SmallComponents.h"
#include "client/System/Managers/MatchManager.h"
#include "platform/base/Event.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Layout.h"
#include "platform/engine/UIEffects.h"

// "{0:00}:{1:00}" of the whole minutes modulo 60 and the whole seconds modulo 60 (truncated).
std::string GetPrettyMatchingTimeFormat(double seconds);

// The player may cancel the search: no party, or the party's host.
bool IsMatchAuthorized();
// The account's own entry in its party, or null (no party, or no entry of the own UID).
const TeamMemberInfo* OwnTeamMember();

class MatchIndicator : public engine::Component {
public:
    engine::Ref<engine::Button> MatchCancelButton;
    engine::Ref<engine::Text> MatchTime;
    engine::Ref<engine::Image> CancelIcon;

    static bool IsAuthorized() { return IsMatchAuthorized(); }
    void OnClickCancelButton();
    void OnChangedMatchState(MatchManager::StateType state);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    rk::Event<MatchManager::StateType>::Link stateLink_;
};

class MatchIndicatorInClaimingPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> ContentObj;
    engine::Ref<engine::Text> MatchTime;

    void OnChangedMatchState(MatchManager::StateType state);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    rk::Event<MatchManager::StateType>::Link stateLink_;
};

class MatchBlockingButton : public engine::Component {
public:
    bool IsAvailableWithinTeam = true;
    bool IsAvailableWhenSelectedNone = true;
    bool UseGrayscale = true;
    std::function<void(MatchManager::StateType)> OnAfterChangedMatchState;

    void RegisterComponents();
    void OnChangedMatchState(MatchManager::StateType state);
    engine::Button* GetButton() const { return button.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void Refresh();

    std::vector<engine::Ref<engine::UIEffect>> uiEffectDisableds;
    std::vector<engine::Ref<UIDisabledIndicator>> disabledIndicators;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> buttonImage;
    bool isInitialized = false;
    rk::Event<MatchManager::StateType>::Link stateLink_;
    rk::Event<>::Link teamLink_;
};

class MatchLogBoardRowItem : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/MatchLogBoardRowItem";
    engine::Ref<engine::HorizontalLayoutGroup> Layout;

protected:
    void OnCloned(const engine::CloneMap& map) override { Layout = map.Remap(Layout); }
};

// Registers "Prefabs/UI/MatchLogBoardRowItem".
void RegisterMatchLogBoardRowItem();
