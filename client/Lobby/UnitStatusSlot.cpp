/*
 * Fills a pilot's status slot with level, trophies, tier icon, gauge, ascension and upgrade
 * notice, and can count the trophy number towards a new value over time. The widgets are optional:
 * a reference that is not set is skipped. The count starts from the number the label shows, so
 * what UpdateUI wrote there decides where it begins.
 */
#include "client/Lobby/UnitStatusSlot.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <string>

#include "client/Lobby/AscensionDescriptionElement.h"
#include "client/System/Utilities/UtilitiesLeague.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "tables/Tables.h"
#include "tables/TrophyTables.h"

namespace {

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}

}  // namespace

void UnitStatusSlot::OnCloned(const engine::CloneMap& map) {
    LevelText = map.Remap(LevelText);
    TrophyText = map.Remap(TrophyText);
    AscensionLevelGroup = map.Remap(AscensionLevelGroup);
    AscensionLevelText = map.Remap(AscensionLevelText);
    AscensionBadge = map.Remap(AscensionBadge);
    TierImage = map.Remap(TierImage);
    TrophyGauge = map.Remap(TrophyGauge);
    UpgradeNotice = map.Remap(UpgradeNotice);
}

// Gives the highest badge type, 1001 to 1003, among the first `ascensionLevel` rows of the pilot's
// group, or 0 when there is none. With types 1001, 2005, 1002, 1003 and level 3, the first three
// rows count and the result is 1002. A negative level is raised to 0 before the cast to an
// unsigned size, and a level beyond the rows is cut to their number.
std::int32_t UnitStatusSlot::BadgeType(std::int32_t pilotId, std::int32_t ascensionLevel) {
    const auto rows = AscensionDescriptionElement::RowsOf(AscensionDescriptionElement::GroupOf(pilotId));
    const std::size_t n = std::min<std::size_t>(rows.size(), static_cast<std::size_t>(std::max(0, ascensionLevel)));
    std::int32_t best = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t type = rows[i]->AscensionTypeId;
        if (type >= 1001 && type <= 1003 && type > best) best = type;
    }
    return best;
}

void UnitStatusSlot::UpdateUI(const PilotData* pilotData, const C2G::PNftPilotInfo* nftPilotInfo) {
    // Hidden before anything else, so a slot filled again for another pilot does not keep the
    // former badge; the branch below turns it back on when a type is found.
    if (engine::Image* badge = AscensionBadge.Get()) badge->GetGameObject().SetActive(false);
    if (pilotData == nullptr) {
        SetText(LevelText, "1");
        if (engine::GameObject* group = AscensionLevelGroup.Get()) group->SetActive(false);
        SetText(TrophyText, "0");
        if (engine::Image* gauge = TrophyGauge.Get()) gauge->SetFillAmount(0);
        if (engine::Image* tier = TierImage.Get()) tier->SetSprite(Utilities::Unit::GetUnitTierImage(0));
        if (engine::GameObject* notice = UpgradeNotice.Get()) notice->SetActive(false);
        return;
    }
    if (AscensionLevelGroup && AscensionLevelText) {
        if (nftPilotInfo != nullptr && AscensionBadge) {
            const std::int32_t type = BadgeType(pilotData->Id, nftPilotInfo->ascensionLevel);
            if (type != 0) {
                engine::Image& badge = *AscensionBadge;
                // Types 1001 to 1003 map to indexes 0 to 2, and BadgeType returns nothing else
                // besides the 0 excluded above.
                badge.SetSprite(AscensionBadges[static_cast<std::size_t>(type - 1001)]);
                badge.GetGameObject().SetActive(true);
            }
        }
        AscensionLevelGroup->SetActive(nftPilotInfo != nullptr);
        SetText(AscensionLevelText, nftPilotInfo != nullptr ? std::to_string(nftPilotInfo->ascensionLevel) : std::string());
    }
    SetText(LevelText, std::to_string(std::max(1, pilotData->Lv)));
    SetText(TrophyText, std::to_string(pilotData->Trophy));
    if (engine::Image* gauge = TrophyGauge.Get()) {
        float fill = 0;
        // A failed lookup leaves the fill at 0 and lets the rest of the slot still be updated.
        try {
            fill = Utilities::GetTrophyFillForGauge(pilotData->Id, pilotData->Trophy);
        } catch (const std::exception& e) {
            rk::Log::Warning("[UnitStatusSlot.UpdateUI] no trophy gauge for pilot {}: {}", pilotData->Id, e.what());
        }
        gauge->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
    }
    if (engine::Image* tier = TierImage.Get()) {
        const auto& table = Tables::TrophyLeague();
        const TrophyLeagueTableRow* league =
            table ? TrophyLeagueTableExtension::FindCompletedLeague(*table, pilotData->Trophy, pilotData->Id) : nullptr;
        std::shared_ptr<engine::Sprite> sprite;
        if (league != nullptr) {
            try {
                sprite = Utilities::Unit::GetLeagueIcon(league->League, pilotData->Id, false);
            } catch (const std::exception& e) {
                rk::Log::Warning("[UnitStatusSlot.UpdateUI] no league icon for pilot {}: {}", pilotData->Id, e.what());
            }
        }
        // A missing table, league or icon leaves the sprite null, and the image is then hidden
        // instead of keeping the former pilot's icon.
        tier->SetSprite(sprite);
        tier->GetGameObject().SetActive(sprite != nullptr);
    }
    if (engine::GameObject* notice = UpgradeNotice.Get()) notice->SetActive(pilotData->IsLevelUpEnabled());
}

void UnitStatusSlot::TrophyTextChange(std::int32_t value, float delay, float duration) {
    // A count still running is stopped first, and the new one goes on from the number it had
    // reached.
    StopRoutine("TrophyTextChange");
    StartRoutine(CountTrophy(value, delay, duration), "TrophyTextChange");
}

engine::Routine UnitStatusSlot::CountTrophy(std::int32_t value, float delay, float duration) {
    if (delay > 0) co_await engine::WaitForSeconds{delay};
    engine::Text* text = TrophyText.Get();
    if (text == nullptr) co_return;
    const std::string shown = text->GetText();
    std::int32_t start = 0;
    // from_chars reads the leading digits and reports an error for empty or other text.
    if (std::from_chars(shown.data(), shown.data() + shown.size(), start).ec != std::errc{}) {
        rk::Log::Warning("[UnitStatusSlot.TrophyTextChange] \"{}\" is not a number; counting from 0", shown);
        start = 0;
    }
    float t = 0;
    // A duration of 0 or less skips the loop, so there is no division by zero and the value is set
    // at once.
    while (t < duration) {
        if (text = TrophyText.Get(); text == nullptr) co_return;
        // From 100 to 130, halfway through the duration, the step is 0.5 * 30 = 15 and the label
        // shows 115. The difference is taken in double, so distant values cannot overflow.
        const double step = rk::net::RoundHalfEven(static_cast<double>(t / duration) * (static_cast<double>(value) - start));
        text->SetText(std::to_string(static_cast<std::int64_t>(start + step)));
        co_await engine::NextFrame{};
        t += static_cast<float>(GetEngine().DeltaTime());
    }
    // The loop's last frame falls short of the full duration, so the exact value is written here.
    if (text = TrophyText.Get(); text != nullptr) text->SetText(std::to_string(value));
}
