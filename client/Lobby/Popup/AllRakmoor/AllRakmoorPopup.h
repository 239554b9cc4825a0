#pragma once
// The all-pilots popup of a profile: one row per pilot with its trophies, league badge, gauge to
// the next league and battle count, ranked by trophies or by battles (stable sorts), with marks
// on the first three. It reads only its arguments and the static tables. Main thread only.
#include <cstdint>
#include <string_view>
#include <vector>

#include "client/Lobby/Poster.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/ScrollView.h"

class RakmoorInfo final : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/RakmoorInfo";
    engine::Ref<engine::Image> UnitThumnail;
    engine::Ref<engine::GameObject> Trophy;  // the trophy columns
    engine::Ref<engine::Image> TrophyGauge;
    engine::Ref<engine::Text> TrophyCountText;
    engine::Ref<engine::Image> Tier;
    engine::Ref<engine::GameObject> BattleCount;
    engine::Ref<engine::Text> BattleCountText;
    engine::Ref<engine::GameObject> First, Second, Third;

    std::int32_t PilotId() const { return pilotId_; }
    // The row of the pilot at `position` of the ranking by trophies (with the badge and gauge) or
    // by battles.
    void Fill(const SimplePilotData& pilot, std::size_t position, bool byTrophy);

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    std::int32_t pilotId_ = 0;
};

class AllRakmoorPopup final : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/AllRakmoorPopup";
    engine::Ref<engine::GameObject> UnitListGroup;
    engine::Ref<engine::Toggle> TrophyToggle, BattleCountToggle;
    engine::Ref<engine::Text> TrophyToggleLabel, BattleCountToggleLabel;
    engine::Ref<engine::GameObject> Trophy, BattleCount;  // the two tabs' header objects
    engine::Ref<engine::Text> TrophyCount, TotalBattleCount;
    engine::Ref<engine::ScrollRect> ScrollRect;

    // The header and one unfilled row per pilot.
    void Setup(std::int32_t trophy, const std::vector<SimplePilotData>& pilots);
    // Raises the chosen tab's change with "on" (which fills the rows), then turns its toggle on.
    void SetAllRakmoorPopup(bool isBattleCount);
    const std::vector<engine::Ref<RakmoorInfo>>& Rows() const { return rows_; }

    void OnClose() override;

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    void OnTrophyTab(bool on);
    void OnBattleTab(bool on);
    void Colour(bool battleActive);

    std::vector<SimplePilotData> pilots_;
    std::vector<engine::Ref<RakmoorInfo>> rows_;
};

// The gauge of a pilot between its reached step and the next league's first step, 0 to 1. A
// pilot on the last step of its road (where both are the same row) shows a full gauge; one
// below the road's first step or without a road an empty one.
float AllRakmoorTrophyFill(std::int32_t pilotId, std::int32_t trophy);

void RegisterAllRakmoorPopup();
