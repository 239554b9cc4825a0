#pragma once
// The local player's result: the placing's presentation, the rewards with their count-ups, the
// rank-mode points, the pass missions and the way back to the lobby. Its start work runs the
// first time its object is active (after the winner panel when one is shown).
#include <cstdint>
#include <string>
#include <string_view>

#include "client/Scene/ResultScene/ResultDirect.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"

class TrophyStatus;
class ModelRenderer;

class ResultPanel final : public engine::Component {
public:
    // What RewardPilotExpImage shows until (or where) the pilot's thumbnail is found.
    static constexpr std::string_view PilotPlaceholderPicture = "Sprites/UnitIcon/UnitIcon.png";
    engine::Ref<engine::Animator> ResultController;
    engine::Ref<engine::Image> BackGround;
    engine::Ref<engine::Text> RankText, RankSub;
    engine::Ref<engine::Text> RewardPilotTrophy, RewardGold, RewardRPass, RewardGrimoire, RewardPilotExp;
    engine::Ref<engine::Image> RewardPilotExpImage;
    engine::Ref<engine::GameObject> GrimoireRewardGroup, GrimoirePenaltyGuideText;
    engine::Ref<TrophyStatus> TrophyStatusWidget;
    engine::Ref<engine::Text> RewardRankGamePoint;
    engine::Ref<TrophyStatus> RankGameTrophyStatus;
    engine::Ref<engine::GameObject> BonusText_Win, BonusText_Weak, BonusText_Strong;
    engine::Ref<engine::Transform> MissionSlotParent;
    engine::Ref<engine::Button> RetryButton, LobbyButton;
    engine::Ref<engine::GameObject> LeftPanel;
    engine::Ref<engine::GameObject> LoseBGM, WinBGM;
    engine::Ref<engine::GameObject> NoChargedBattleChip;
    engine::Ref<ModelRenderer> PilotModelRenderer;

    resultscene::ResultDirectData directData;

    // The lose animation's draw (tests fix it); the engine's range by default.
    static resultscene::RandomRange Random;

    resultscene::ResultDirectData GetDirectData(std::int32_t rank, std::int32_t pilotMasterID, std::int32_t playerCount) const;
    void SetPilot(std::int32_t pilotId, std::int32_t pilotSkinId);
    engine::Routine ChangeTextProcess(engine::Ref<engine::Text> text, std::int64_t startValue, std::int64_t endValue, float delay,
                                      float duration, std::string prefix);
    engine::Routine ReviewPopupProcess();
    void OnClick_LobbyButton();

    // What the start work found (tests).
    const resultscene::RewardSummary& Summary() const { return summary_; }
    bool HadPlayerResult() const { return hadPlayerResult_; }

protected:
    void OnStart() override;

private:
    void ResultProcess(std::int32_t rank);
    void ShowMissions();
    resultscene::RewardSummary summary_;
    bool hadPlayerResult_ = false;
    engine::GameObject* pilotModel_ = nullptr;
};
