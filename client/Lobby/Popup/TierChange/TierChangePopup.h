#pragma once
// Announces that one of the player's pilots reached a new trophy league: the pilot's name and
// picture, the league icon before and after, and a button to the trophy road. A caller shows it
// and then hands it the pilot; filling it clears the pilot's stored tier-change flag.
#include <cstdint>
#include <optional>
#include <string_view>

#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "tables/TrophyTables.h"

class TierChangePopup final : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/TierChangePopup";

    engine::Ref<engine::Text> RakmoorNameText;
    engine::Ref<engine::Image> RakmoorThumnailImage, PreTierIcon, NextTierIcon;
    engine::Ref<engine::Button> RewardButton;

    // Nothing for a pilot the account does not own. A pilot below its first iconed league keeps
    // both icons as they are; without a lower iconed league the previous icon is hidden.
    void SetTierChangePopup(std::int32_t pilotId);

    // The leagues the popup shows for a pilot at `trophy`: the league reached among the rows
    // with an icon, and the last iconed league below it of any unit.
    struct Leagues {
        std::optional<std::int32_t> next, previous;
    };
    static Leagues FindLeagues(const TrophyLeagueTable& table, std::int32_t pilotId, std::int32_t trophy);

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

// Registers "Prefabs/UI/Popup/TierChangePopup".
void RegisterTierChangePopup();
