#pragma once
// The lobby's mode button: the current game mode's name, the match-group grade icon (rookie or
// veteran, raised to the highest of the party) or, in rank mode, the rank tier; it opens the mode
// list unless the player is in a party. Main thread only.
#include <cstdint>
#include <memory>
#include <string_view>

#include "client/Lobby/LobbyAttachments.h"
#include "client/OutgameCore/UIController.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "protocol/C2G/PartyPushes.h"

class MatchModeButton : public ILobbyMatchModeButton {
public:
    engine::Ref<engine::GameObject> Background, BackgroundNotInteractable;
    engine::Ref<engine::Button> Button;
    engine::Ref<engine::Image> Icon, IconNotInteractable;
    engine::Ref<engine::Text> ModeNameText, ModeNameTextNotInteractable;
    engine::Ref<engine::Button> GameModeInfoButton;
    engine::Ref<engine::Image> RankTierImage;
    engine::Ref<engine::Image> GameGradeImage;
    std::shared_ptr<engine::Sprite> RookieSprite, VeteranSprite;
    engine::Ref<engine::GameObject> RankGameRewardNoticeDot;
    engine::Ref<engine::GameObject> MatchGroupGuideBubble;

    // Where the rank mode's info button leads.
    static constexpr std::string_view RankGameScreenPath = "Prefabs/UI/Screen/RankGameScreen";

    void Setup(std::int32_t key) override;
    void RefreshGameGradeImage() override;
    void OnClickMatchModeButton();
    bool IsRankGameMode() const { return isRankGameMode; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void OnTeamMemberChangeUnitSig(const C2G::TeamMemberChangeUnitSig& sig);

    bool isRankGameMode = false;
    bool subscribed_ = false;
};

// The match-group index of the account, raised to the highest of the party's other members
// (Utilities::GetTrophyIndex of pilot and total trophies).
std::int32_t MatchGroupIndex();

// Opens the registered page at the path as a new page under the standard cover
// (ScreenTransition_TypeA); an unknown path is logged and opens nothing.
bool OpenPageTypeA(std::string_view path, std::shared_ptr<ScreenBase::Data> data = {});

// Utilities::GetRankGameTierSprite of the points; null (logged) when the tables have no league
// for them.
std::shared_ptr<engine::Sprite> RankTierSprite(std::int32_t rankPoint);
