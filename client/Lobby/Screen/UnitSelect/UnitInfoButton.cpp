/*
 * Turns session data and table rows into what one list cell shows. UpdateUI stores the unit, hides
 * the marks and then takes one of three paths: owned pilot, pilot not owned, or robot. Each path
 * sets the sizes, texts, tints and gauges it needs and ends with the new marks, which can also be
 * refreshed on their own. Cells are reused, so a path has to undo what another one may have left,
 * such as a grey tint. SetIsSelected picks its frame from the stored unit id, so UpdateUI has to
 * run before it.
 */
#include "client/Lobby/Screen/UnitSelect/UnitInfoButton.h"

#include <fmt/format.h>

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Prefs.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "tables/AllTables.h"
#include "tables/Tables.h"
#include "tables/TrophyTables.h"

namespace {

using session_access::Session;

// An unset reference is skipped, so a cell built without this part still updates.
void ShowButtonPart(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
void SetButtonText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* x = t.Get()) x->SetText(text);
}
// The width stays at 406 while the height tells the state: 630 for an owned pilot, 515 for an
// owned robot, 565 for either kind when not owned.
void SetGroupSize(const engine::Ref<engine::GameObject>& group, std::int32_t height) {
    if (engine::GameObject* g = group.Get())
        if (engine::RectTransform* rect = g->GetRectTransform())
            rect->SetSizeDelta({static_cast<float>(UnitInfoButton::defaultWidth), static_cast<float>(height)});
}
// held / needed, 1 once reached when nothing is needed.
float ButtonRatio(std::int32_t held, std::int32_t needed) {
    // Keeps the division below from running with zero.
    if (needed <= 0) return held >= needed ? 1.0f : 0.0f;
    // Not capped here: 30 held of 20 needed gives 1.5, and the callers pass that on to the gauge
    // as it is.
    return static_cast<float>(held) / static_cast<float>(needed);
}
constexpr engine::Color kOwnedBg = engine::Color::FromBytes(0x00, 0xAB, 0xBB);
constexpr engine::Color kNotOwnedBg = engine::Color::FromBytes(0x64, 0x64, 0x64);

// Scans the whole skin table for the unit's rows. The list is empty when the table is not loaded
// or the unit has no skins.
std::vector<std::int32_t> SkinIds(std::int32_t unitId) {
    std::vector<std::int32_t> ids;
    if (const auto& skins = Tables::Skin())
        for (const SkinTableRow& s : skins->Rows())
            if (s.UnitId == unitId) ids.push_back(s.Id);
    return ids;
}

// The current skin's full picture; a table name without an extension is also looked up as a PNG.
std::shared_ptr<engine::Sprite> FullThumbnail(std::int32_t unitId) {
    // An exception from any lookup ends in a log line and a null picture, so the rest of the cell
    // is still filled.
    try {
        if (auto sprite = Utilities::Unit::GetSelectedSkinFullThumnail(unitId)) return sprite;
        const auto& skins = Tables::Skin();
        const SkinTableRow* skin = skins ? skins->GetById(Utilities::Unit::GetSelectedSkinId(unitId)) : nullptr;
        // A selected skin without a row shows the unit's default skin.
        if (skin == nullptr && skins) skin = skins->GetById(Utilities::Unit::UnitUIDisplayData::Get(unitId)->DefaultSkinId);
        // Leaves before a path is built from a blank name, which would ask for the bare folder.
        if (skin == nullptr || skin->FullThumbnail.empty()) return nullptr;
        if (auto sprite = InstancePool::GetCachedResource<engine::Sprite>("Sprites/" + std::string(skin->FullThumbnail))) return sprite;
        return InstancePool::GetCachedResource<engine::Sprite>("Sprites/" + std::string(skin->FullThumbnail) + ".png");
    } catch (const std::exception& e) {
        rk::Log::Warning("[UnitInfoButton.UpdateUI] no picture of unit {}: {}", unitId, e.what());
        return nullptr;
    }
}

}  // namespace

// The early return makes repeated calls with the same value free of effect; the frame is touched
// on a change.
void UnitInfoButton::SetIsSelected(bool value) {
    if (value == isSelected_) return;
    isSelected_ = value;
    const bool pilot = Utilities::Unit::IsPilot(unitId_);
    ShowButtonPart(pilot ? PilotSelectedUnitFrame : RobotSelectedUnitFrame, value);
}

// Clears both frames directly instead of calling SetIsSelected, which would reach just the frame
// of the current unit's kind. The next user of the pooled cell then starts unselected, whether it
// shows a pilot or a robot.
void UnitInfoButton::OnDisable() {
    isSelected_ = false;
    ShowButtonPart(PilotSelectedUnitFrame, false);
    ShowButtonPart(RobotSelectedUnitFrame, false);
}

void UnitInfoButton::UpdateUI(std::int32_t unitId, const std::string& nftKeyId) {
    unitId_ = unitId;
    nftId_ = nftKeyId;
    const bool pilot = Utilities::Unit::IsPilot(unitId);
    ShowButtonPart(PilotGroup, pilot);
    ShowButtonPart(RobotGroup, !pilot);
    // The paths below switch on just the marks that apply, so those of the cell's last unit must
    // go first. An owned robot relies on this for PilotNoticeUpgrade, which its path does not
    // touch.
    for (auto* mark : {&PilotNoticeNew, &RobotNoticeNew, &PilotNoticeUpgrade, &PilotNoticeNewSkin, &RobotNoticeNewSkin, &SuperRakmoorIcon,
                       &AscensionLevelBox})
        ShowButtonPart(*mark, false);
    engine::Image* thumb = (pilot ? PilotThumbnail : RobotThumbnail).Get();
    if (thumb != nullptr) thumb->SetSprite(FullThumbnail(unitId));
    SessionData* session = Session();
    if (pilot) {
        // An entry alone does not mean ownership: level 0 is an entry that can hold gathered
        // points for a pilot still to be unlocked.
        const auto entry = session != nullptr && session->Pilot ? session->Pilot->Get(unitId, nftKeyId) : std::nullopt;
        if (entry && entry->Lv > 0)
            UpdateOwnedPilot(nftKeyId);
        else
            UpdatePilotNotOwned();
    } else {
        // Same rule as for pilots: the robot counts as owned from level 1.
        const RobotData* robot = session != nullptr && session->Robot ? session->Robot->Get(unitId) : nullptr;
        UpdateRobot(robot != nullptr && robot->Lv > 0);
    }
}

// Needs the session, its pilot store and the entry for this key, and dereferences them without a
// test. UpdateUI has just checked all three when it calls this, so a new caller must do the same.
void UnitInfoButton::UpdateOwnedPilot(const std::string& nftKeyId) {
    SessionData* session = Session();
    const auto entry = session->Pilot->Get(unitId_, nftKeyId);
    const PilotData& p = *entry;
    SetGroupSize(PilotGroup, pilotGroupHeight);
    ShowButtonPart(NoPilotNotice, false);
    ShowButtonPart(TrophyBox, true);
    ShowButtonPart(PowerShotBox, true);
    ShowButtonPart(LevelBox, true);
    if (PointGauge) PointGauge->GetGameObject().SetActive(true);
    // A non-empty key stands for a collectible pilot. No else branch is needed, because UpdateUI
    // has already hidden both marks.
    if (!nftKeyId.empty()) {
        ShowButtonPart(SuperRakmoorIcon, true);
        ShowButtonPart(AscensionLevelBox, true);
        if (const C2G::PNftPilotInfo* nft = session->Pilot->TryGetNftInfo(nftKeyId)) {
            SetButtonText(AscensionLevelText, std::to_string(nft->ascensionLevel));
            SetButtonText(SuperRakmoorIndex, fmt::format("#{}", nft->offsetNum));
        }
    }
    // Trophies and the league come from the ordinary entry.
    const PilotData* ordinary = session->Pilot->TryGet(unitId_);
    // For a collectible, level and points come from its own entry p but trophies from the ordinary
    // one; without an ordinary entry the count is 0.
    const std::int32_t trophies = ordinary != nullptr ? ordinary->Trophy : 0;
    if (engine::Image* icon = LeagueIcon.Get()) {
        const auto& leagues = Tables::TrophyLeague();
        const TrophyLeagueTableRow* league = leagues ? TrophyLeagueTableExtension::FindCompletedLeague(*leagues, trophies, unitId_) : nullptr;
        std::shared_ptr<engine::Sprite> sprite;
        if (league != nullptr) {
            try {
                sprite = Utilities::Unit::GetLeagueIcon(league->League, unitId_, false);
            } catch (const std::exception& e) {
                rk::Log::Warning("[UnitInfoButton.UpdateUI] no league icon: {}", e.what());
            }
        }
        icon->SetSprite(sprite);
        // Without a league or a picture the whole icon object is hidden, so no blank image
        // remains.
        icon->GetGameObject().SetActive(sprite != nullptr);
    }
    const PilotTableRow* row = Tables::Pilot() ? Tables::Pilot()->GetByUnitId(unitId_) : nullptr;
    SetButtonText(PilotName, row != nullptr ? Strings::Get(row->Name) : std::string());
    ShowButtonPart(PilotThumbnailEffect, false);
    if (PilotThumbnail) PilotThumbnail->SetColor(engine::Color::White());
    if (engine::Image* bg = PilotThumbnailBG.Get()) {
        bg->SetSprite(nftKeyId.empty() ? NormalRakmoorBGSprite : SuperRakmoorBGSprite);
        bg->SetColor(kOwnedBg);
    }
    SetButtonText(LevelText, std::to_string(p.Lv));
    SetButtonText(TrophyText, std::to_string(trophies));
    const auto& upgrades = Tables::PilotUpgrade();
    // A missing upgrade table counts as the maximum level, which keeps the other branch from
    // dereferencing it.
    const bool max = !upgrades || PilotUpgradeTableExtension::IsMaxLevel(*upgrades, p.Lv);
    if (max) {
        SetButtonText(PointText, Strings::Get("UI_Rakmoor_MaxLevelPowerShot"));
        if (engine::Image* g = PointGauge.Get()) {
            g->SetFillAmount(0);
            g->SetColor(PointGaugeColor);
        }
        ShowButtonPart(PilotNoticeUpgrade, false);
    } else {
        // Stays 0 if the lookup throws; the cell then shows the held points over 0 with a full
        // gauge.
        std::int32_t needed = 0;
        try {
            needed = PilotUpgradeTableExtension::GetRequiredGoldPointForPilotLevel(*upgrades, p.Lv).first;
        } catch (const std::exception& e) {
            rk::Log::Warning("[UnitInfoButton.UpdateUI] {}", e.what());
        }
        SetButtonText(PointText, fmt::format("{} / {}", p.Point, needed));
        if (engine::Image* g = PointGauge.Get()) {
            // With 30 points of 50 the fill is 0.6 in the normal colour; at 50 it is 1 and the
            // colour changes.
            g->SetFillAmount(ButtonRatio(p.Point, needed));
            g->SetColor(p.Point >= needed ? MaxPointGaugeColor : PointGaugeColor);
        }
        // The mark follows IsLevelUpEnabled and not the gauge, so the two are decided separately.
        ShowButtonPart(PilotNoticeUpgrade, p.IsLevelUpEnabled());
    }
    UpdatePilotNoticeNew(unitId_);
    UpdateTrophy();
}

// Unlike the owned path this one must work without a session or an entry; the held count then
// falls to 0.
void UnitInfoButton::UpdatePilotNotOwned() {
    SessionData* session = Session();
    SetGroupSize(PilotGroup, inactiveGroupHeight);
    ShowButtonPart(NoPilotNotice, true);
    ShowButtonPart(TrophyBox, false);
    ShowButtonPart(LevelBox, false);
    ShowButtonPart(PowerShotBox, true);
    if (PointGauge) PointGauge->GetGameObject().SetActive(true);
    const PilotTableRow* row = Tables::Pilot() ? Tables::Pilot()->GetByUnitId(unitId_) : nullptr;
    SetButtonText(PilotName, row != nullptr ? Strings::Get(row->Name) : std::string());
    ShowButtonPart(PilotThumbnailEffect, true);
    // Half grey dims the picture. UpdateOwnedPilot sets white again, since the same cell may show
    // an owned pilot next.
    if (PilotThumbnail) PilotThumbnail->SetColor(engine::Color{0.5f, 0.5f, 0.5f, 1});
    if (engine::Image* bg = PilotThumbnailBG.Get()) {
        bg->SetSprite(NormalRakmoorBGSprite);
        bg->SetColor(kNotOwnedBg);
    }
    const PilotData* entry = session != nullptr && session->Pilot ? session->Pilot->TryGet(unitId_) : nullptr;
    const std::int32_t held = entry != nullptr ? entry->Point : 0;
    // Here the gauge counts towards the unlock, so the target is the pilot row's piece count and
    // not a level's cost.
    const std::int32_t needed = row != nullptr ? row->AcquirePiecesPilot : 0;
    SetButtonText(PointText, fmt::format("{} / {}", held, needed));
    if (engine::Image* g = PointGauge.Get()) {
        g->SetFillAmount(ButtonRatio(held, needed));
        g->SetColor(held >= needed ? MaxPointGaugeColor : PointGaugeColor);
    }
    // For a pilot not owned this mark means that enough pieces are held to unlock it.
    ShowButtonPart(PilotNoticeUpgrade, held >= needed);
    UpdatePilotNoticeNew(unitId_);
}

void UnitInfoButton::UpdateRobot(bool owned) {
    SessionData* session = Session();
    const RobotTableRow* row = Tables::Robot() ? (*Tables::Robot())[unitId_] : nullptr;
    SetButtonText(RobotName, row != nullptr ? Strings::Get(row->Name) : std::string());
    ShowButtonPart(RobotThumbnailEffect, !owned);
    if (RobotThumbnail) RobotThumbnail->SetColor(owned ? engine::Color::White() : engine::Color{0.5f, 0.5f, 0.5f, 1});
    if (engine::Image* bg = RobotThumbnailBG.Get()) bg->SetColor(owned ? kOwnedBg : kNotOwnedBg);
    if (owned) {
        // An owned robot shows no part gauge, so the box is hidden and the group shrinks to its
        // lower height.
        ShowButtonPart(RobotPartBox, false);
        SetGroupSize(RobotGroup, robotGroupHeight);
        ShowButtonPart(NoRobotNotice, false);
    } else {
        SetGroupSize(RobotGroup, inactiveGroupHeight);
        ShowButtonPart(NoRobotNotice, true);
        if (RobotPartGauge) RobotPartGauge->GetGameObject().SetActive(true);
        ShowButtonPart(RobotPartBox, true);
        const RobotData* entry = session != nullptr && session->Robot ? session->Robot->Get(unitId_) : nullptr;
        const std::int32_t held = entry != nullptr ? entry->Point : 0;
        const std::int32_t needed = row != nullptr ? row->AcquirePiecesRobotPart : 0;
        SetButtonText(RobotPartText, fmt::format("{} / {}", held, needed));
        if (engine::Image* g = RobotPartGauge.Get()) {
            g->SetFillAmount(ButtonRatio(held, needed));
            g->SetColor(held >= needed ? MaxPointGaugeColor : PointGaugeColor);
        }
        // Robots have no upgrade mark of their own and borrow the pilot's to say that the parts
        // suffice for an unlock.
        ShowButtonPart(PilotNoticeUpgrade, held >= needed);
    }
    UpdateRobotNoticeNew(unitId_);
}

// Without an entry the marks stay as they are; after UpdateUI that means hidden. An entry at level
// 0 is enough to pass.
void UnitInfoButton::UpdatePilotNoticeNew(std::int32_t pilotId) {
    SessionData* session = Session();
    if (session == nullptr || !session->Pilot || session->Pilot->TryGet(pilotId) == nullptr) return;
    ShowButtonPart(PilotNoticeNew, Prefs::HasNewNotice(NewNoticeType::Pilot, pilotId));
    const auto skins = SkinIds(pilotId);
    ShowButtonPart(PilotNoticeNewSkin, Prefs::HasNewNotice(NewNoticeType::PilotSkin, std::span<const std::int32_t>(skins)));
}

void UnitInfoButton::UpdateRobotNoticeNew(std::int32_t robotId) {
    SessionData* session = Session();
    if (session == nullptr || !session->Robot || session->Robot->Get(robotId) == nullptr) return;
    ShowButtonPart(RobotNoticeNew, Prefs::HasNewNotice(NewNoticeType::Robot, robotId));
    const auto skins = SkinIds(robotId);
    ShowButtonPart(RobotNoticeNewSkin, Prefs::HasNewNotice(NewNoticeType::RobotSkin, std::span<const std::int32_t>(skins)));
}

// Example with rows as league, grade, trophies: 1,0,0; 1,1,50; 2,0,100; 2,1,200. At 30 trophies
// the next league starts at 100 and the present one at 0, so the fill is 0.3. At 150 the top
// league is reached and the fill runs from 100 to 200, giving 0.5. At 200 it is 1.
float UnitInfoButton::TrophyFill(std::int32_t unitId, std::int32_t trophies) {
    const auto& table = Tables::TrophyLeague();
    const auto* rows = table ? table->GetByUnitId(unitId) : nullptr;
    if (rows == nullptr || rows->empty()) return 0;
    // Share of the way between two trophy counts, held within 0 and 1: 150 between 100 and 300
    // gives 0.25.
    auto span = [&](std::int32_t from, std::int32_t to) {
        if (to - from <= 0) return trophies >= to ? 1.0f : 0.0f;
        const float f = static_cast<float>(trophies - from) / static_cast<float>(to - from);
        return f < 0 ? 0.0f : (f > 1 ? 1.0f : f);
    };
    const TrophyLeagueTableRow* top = nullptr;
    std::int32_t max = (*rows)[0]->Trophy;
    for (const TrophyLeagueTableRow* r : *rows) {
        // The strict comparison keeps the first row of the highest league, which is where that
        // league starts; max may come from a later row.
        if (top == nullptr || r->League > top->League) top = r;
        max = std::max(max, r->Trophy);
    }
    if (trophies >= max) return 1;
    if (trophies >= top->Trophy) return span(top->Trophy, max);
    const TrophyLeagueTableRow* next = nullptr;
    // Takes the first match in file order, so the rows must rise in trophies for this to be the
    // nearest league. Grade 0 skips the steps inside a league.
    for (const TrophyLeagueTableRow* r : *rows)
        if (r->Trophy > trophies && r->Grade == 0) {
            next = r;
            break;
        }
    if (next == nullptr) return 0;
    const TrophyLeagueTableRow* start = nullptr;
    // The first row one league below marks the gauge's zero point; if that league has no row the
    // gauge stays empty.
    for (const TrophyLeagueTableRow* r : *rows)
        if (r->League == next->League - 1) {
            start = r;
            break;
        }
    return start != nullptr ? span(start->Trophy, next->Trophy) : 0;
}

// Uses the ordinary entry even for a collectible, as the trophy text does.
void UnitInfoButton::UpdateTrophy() {
    SessionData* session = Session();
    const PilotData* ordinary = session != nullptr && session->Pilot ? session->Pilot->TryGet(unitId_) : nullptr;
    if (engine::Image* g = TrophyGauge.Get()) g->SetFillAmount(TrophyFill(unitId_, ordinary != nullptr ? ordinary->Trophy : 0));
}

// After a copy the references must lead to the clone's own objects. A new reference field has to
// join one of these lists, or it is not remapped; the sprites and colours are plain values and
// need no remap.
void UnitInfoButton::OnCloned(const engine::CloneMap& map) {
    Button = map.Remap(Button);
    for (auto* t : {&LevelText, &AscensionLevelText, &PointText, &TrophyText, &RobotPartText, &PilotName, &RobotName, &SuperRakmoorIndex})
        *t = map.Remap(*t);
    for (auto* i : {&LeagueIcon, &PilotThumbnail, &PilotThumbnailBG, &RobotThumbnail, &RobotThumbnailBG, &PointGauge, &TrophyGauge, &RobotPartGauge})
        *i = map.Remap(*i);
    for (auto* g : {&PilotThumbnailEffect, &RobotThumbnailEffect, &TrophyBox, &PowerShotBox, &LevelBox, &AscensionLevelBox, &RobotPartBox,
                    &PilotNoticeNew, &PilotNoticeNewSkin, &PilotNoticeUpgrade, &RobotNoticeNew, &RobotNoticeNewSkin, &PilotGroup, &RobotGroup,
                    &PilotSelectedUnitFrame, &RobotSelectedUnitFrame, &NoPilotNotice, &NoRobotNotice, &SuperRakmoorIcon})
        *g = map.Remap(*g);
}
