#pragma once
// The lobby's battle control: four buttons (start, cancel, ready, cancel-ready) of which one is
// shown, chosen from the match manager's state and the player's party role. Start runs the rank
// gates, leaves a party that holds only the player, starts the search and preloads the in-match
// atlas. Main thread only.
//
//   button.UpdateButtonState();              // recomputed on every state, party and ready change
//   button.OnClick_StartMatchmakingButton(); // the start road
#include <vector>

#include "client/RakmoorsContentUI/Bubbles.h"
#include "client/System/Managers/MatchManager.h"
#include "platform/base/Event.h"
#include "platform/engine/Controls.h"
#include "platform/engine/UIEffects.h"
#include "protocol/C2G/Party.h"

class LobbyMatchmakingButton : public engine::Component {
public:
    engine::Ref<engine::Button> StartMatchmakingButton;
    engine::Ref<engine::Button> CancelMatchmakingButton;
    engine::Ref<engine::Button> ReadyButton;
    engine::Ref<engine::Button> CancelReadyButton;

    // The config key of the rank mode's pilot level, and its default.
    static constexpr std::string_view RankGameUnlockPilotLevelKey = "RankGameUnlockPilotLevel";
    static constexpr std::int32_t RankGameUnlockPilotLevelDefault = 10;
    static constexpr float ToastSeconds = 2;

    void Initialize();
    void UpdateButtonState();
    void OnClick_StartMatchmakingButton();
    void OnClick_CancelMatchmakingButton();

    engine::Button* ActiveButton() const { return activeButton.Get(); }
    engine::UIEffect* StartGrayscale() const { return startMatchmakingButtonGrayscale.Get(); }
    engine::UIEffect* CancelGrayscale() const { return cancelMatchmakingButtonGrayscale.Get(); }
    ButtonAnimation* CancelAnimation() const { return cancelMatchmakingButtonAnimation.Get(); }

protected:
    void OnStart() override { Initialize(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void OnTeamReadyStateChangeRes(const C2G::TeamReadyStateChangeRes& res);
    // Steps 4 of the road: the search and the in-match atlas.
    void StartSearch();
    // The rank gates; false when one stops the road.
    bool PassRankGates();

    engine::Ref<engine::Button> activeButton;
    std::vector<engine::Ref<engine::Button>> buttonObjects;
    engine::Ref<engine::UIEffect> startMatchmakingButtonGrayscale;
    engine::Ref<ButtonAnimation> cancelMatchmakingButtonAnimation;
    engine::Ref<engine::UIEffect> cancelMatchmakingButtonGrayscale;
    bool _isInitialized = false;
    rk::Event<MatchManager::StateType>::Link stateLink_;
    rk::Event<>::Link teamUpdatedLink_, leftTeamLink_;
    bool readySubscribed_ = false;
};

// Shows a 2 s toast of the Language text of the key (through the popup manager).
void ShowLobbyToast(std::string_view key);
