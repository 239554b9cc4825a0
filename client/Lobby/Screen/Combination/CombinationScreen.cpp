/*
 * Runs the page on which the player tries pilot and robot pairs and confirms one. The pair on show
 * lives in the page's view data, and the methods read it from there. A click on a cell goes to the
 * grid's selection, then to OnSelectionChanged, which writes the new unit into that data and
 * refreshes gauges, texts and model in turn. The account's own pair, read from the session on
 * entry, is the baseline for the differences. The session's selection changes only after the
 * server accepts a confirm; practice fills a separate structure and changes the scene.
 */
#include "client/Lobby/Screen/Combination/CombinationScreen.h"

#include <fmt/format.h>

#include "client/Common/MaterialController.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Model/Outgame/OutgameUnitModel.h"
#include "client/OutgameCore/ScreenTransition.h"
#include "client/RakmoorsContentUI/Bubbles.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/Scene/SceneBridge.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/Paths.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/User/ExperienceModeStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "protocol/C2G/Profile.h"
#include "sim/combat/CharacterUtilities.h"
#include "tables/AllTables.h"
#include "tables/Tables.h"
#include "tables/TrophyTables.h"

namespace {

using session_access::Session;
// An empty reference or a destroyed object is skipped, so callers can pass optional parts of the
// prefab without a test.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
void SetText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* x = t.Get()) x->SetText(text);
}
// Gives null for an empty name or before the atlas manager exists. Callers pass the result
// straight to SetSprite, which then clears the picture.
std::shared_ptr<engine::Sprite> Atlas(AtlasManager::eAtlasTypes type, const std::string& name) {
    if (name.empty() || !AtlasManager::Exists()) return nullptr;
    return AtlasManager::Instance()->GetSpriteFromAtlasType(type, name);
}
// Null when the table is not loaded or has no such unit. Callers have to handle that; for the
// stats they count the missing half as 0.
const PilotTableRow* PilotRow(std::int32_t id) { return Tables::Pilot() ? Tables::Pilot()->GetByUnitId(id) : nullptr; }
const RobotTableRow* RobotRow(std::int32_t id) { return Tables::Robot() ? (*Tables::Robot())[id] : nullptr; }
// An unknown skill id, such as the 0 that PilotSkills gives for a missing row, leads to no icon
// instead of a failure.
std::shared_ptr<engine::Sprite> SkillIcon(std::int32_t skillId) {
    const SkillTableRow* row = Tables::Skill() ? Tables::Skill()->GetBySkillID(skillId) : nullptr;
    return row != nullptr ? Atlas(AtlasManager::eAtlasTypes::UI_SkillIcon, std::string(row->SkillThum)) : nullptr;
}
// The order passive, first skill, second skill is fixed: SkillToggle uses the UnitSkillType value
// as the index, and the slot arrays of the screen follow the same order. A missing pilot gives
// three zeros.
std::array<std::int32_t, 3> PilotSkills(std::int32_t id) {
    const PilotTableRow* p = PilotRow(id);
    return p != nullptr ? std::array<std::int32_t, 3>{p->RakmoorPassive, p->RakmoorSkill1, p->RakmoorSkill2} : std::array<std::int32_t, 3>{};
}
// Same order and same zeros for a missing row as PilotSkills, so callers can treat both kinds
// alike.
std::array<std::int32_t, 3> RobotSkills(std::int32_t id) {
    const RobotTableRow* r = RobotRow(id);
    return r != nullptr ? std::array<std::int32_t, 3>{r->RobotPassive, r->RobotSkill1, r->RobotSkill2} : std::array<std::int32_t, 3>{};
}
// The selected skin's thumbnail; a selected skin without a row shows the unit's default skin.
std::shared_ptr<engine::Sprite> Thumbnail(std::int32_t unitId) {
    // A lookup that throws costs only this one picture: the catch logs it and the rest of the list
    // or page is still filled.
    try {
        const auto& skins = Tables::Skin();
        // The fallback is taken only if the skin table is loaded and lacks the selected skin. In
        // other cases the common helper picks the thumbnail.
        if (skins && skins->GetById(Utilities::Unit::GetSelectedSkinId(unitId)) == nullptr) {
            const SkinTableRow* fallback = skins->GetById(Utilities::Unit::UnitUIDisplayData::Get(unitId)->DefaultSkinId);
            return fallback != nullptr ? Atlas(AtlasManager::eAtlasTypes::UI_UnitSkin, std::string(fallback->Thumbnail)) : nullptr;
        }
        return Utilities::Unit::GetSelectedSkinThumnail(unitId);
    } catch (const std::exception& e) {
        rk::Log::Warning("[CombinationScreen] no thumbnail of {}: {}", unitId, e.what());
        return nullptr;
    }
}
// Finds the league reached with this many trophies and returns its icon. No league, no table or a
// failing icon lookup all end in null, which leaves the picture empty.
std::shared_ptr<engine::Sprite> LeagueIcon(std::int32_t trophies, std::int32_t pilotId) {
    const auto& leagues = Tables::TrophyLeague();
    const TrophyLeagueTableRow* league = leagues ? TrophyLeagueTableExtension::FindCompletedLeague(*leagues, trophies, pilotId) : nullptr;
    if (league == nullptr) return nullptr;
    try {
        return Utilities::Unit::GetLeagueIcon(league->League, pilotId, false);
    } catch (const std::exception& e) {
        rk::Log::Warning("[CombinationScreen] {}", e.what());
        return nullptr;
    }
}
// Without a sound manager the click simply stays silent; nothing is loaded in that case.
void PlayClip(std::string_view path) {
    if (!SoundManager::Exists()) return;
    SoundManager::Instance()->PlayEffect(InstancePool::GetCachedResource<engine::AudioClip>(path), 1.0f, MixerType::Sfx2D, 0, false);
}
// Depth-first search below the root, which is not tested itself. A child's whole subtree is
// searched before its next sibling, so with duplicate names the first in that order wins. Returns
// null if nothing matches.
engine::GameObject* FindDeep(engine::GameObject& root, std::string_view name) {
    for (engine::GameObject* child : root.Children()) {
        if (child->Name() == name) return child;
        if (engine::GameObject* found = FindDeep(*child, name)) return found;
    }
    return nullptr;
}
// Lights the pips whose index is below the count: 3 lights pips 0, 1 and 2. A count of 0 or less
// lights none, and one above the number of children lights them all.
void ShowPips(engine::GameObject* parent, std::int32_t count) {
    if (parent == nullptr) return;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) parent->GetChild(i)->SetActive(static_cast<std::int32_t>(i) < count);
}
// Lights only the pips gained since the last value: from 2 to 4 these are pips 2 and 3. An equal
// or lower value switches all of them off, which also clears the previous rise.
void ShowRise(engine::GameObject* parent, std::int32_t prev, std::int32_t now) {
    if (parent == nullptr) return;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
        const auto k = static_cast<std::int32_t>(i);
        parent->GetChild(i)->SetActive(prev < now && prev <= k && k < now);
    }
}

}  // namespace

// ---- numbers -------------------------------------------------------------------------------------

std::int32_t CombinationScreen::Pips(std::int32_t pilotStat, std::int32_t robotStat) {
    // The average of the two stats with halves rounded up. Stats 2 and 3 give 2.5, then 2.6, then
    // 3. Without the extra 0.1, rounding half to even would turn 2.5 into 2 but 3.5 into 4, so
    // equal steps in a stat would show unevenly.
    const float half = static_cast<float>(pilotStat + robotStat) * 0.5f + 0.1f;
    return static_cast<std::int32_t>(rk::net::RoundHalfEven(static_cast<double>(half)));
}

// Hit points of a pair at a pilot level, computed with the simulation's own CalculateHP. Without a
// pilot row the result is 0, while a missing robot counts as a rate of one, so the pilot's own
// value can still be shown.
std::int32_t CombinationScreen::PairHp(std::int32_t pilotId, std::int32_t robotId, std::int32_t level) {
    const PilotTableRow* p = PilotRow(pilotId);
    const RobotTableRow* r = RobotRow(robotId);
    if (p == nullptr) return 0;
    // ToFP already gives a raw fixed-point value, so it is wrapped with FromRaw; converting it as
    // a plain number would scale it twice.
    const lockstep::FP rate = lockstep::FP::FromRaw(RealExtension::ToFP(p->HP_Lv));
    const lockstep::FP robotRate = lockstep::FP::FromRaw(r != nullptr ? RealExtension::ToFP(r->HP_Rate) : lockstep::FP::RawOne);
    return Sim::Utilities::CalculateHP(p->HP, rate, robotRate, level, lockstep::FP::FromRaw(lockstep::FP::RawOne));
}

// Turns a raw rate with 16 fraction bits into a whole percent, rounding halves up. Raw 81920 is
// 1.25: times 100 is 8192000, and shifted by 16 this is 125 with no rest. Raw 72418 leaves 110 and
// a rest of 32840, which is at least 0x8000, so it shows 111.
std::int32_t CombinationScreen::RatePercent(std::int64_t rawRate) {
    // Multiplying before the shift keeps the fraction that decides the rounding, and 64 bits leave
    // room for the factor of 100.
    const std::int64_t v = rawRate * 100;
    const std::int64_t whole = v >> 16;
    const std::int64_t fraction = v & 0xFFFF;
    return static_cast<std::int32_t>(whole + (fraction >= 0x8000 ? 1 : 0));
}

// ---- cell ----------------------------------------------------------------------------------------

void CombinationUnitCell::OnCreate() {
    // The handlers hold a reference and not the bare pointer. If the cell is gone when one of them
    // runs, Get gives null and the call does nothing.
    const engine::Ref<CombinationUnitCell> self(this);
    // The grid pushes content through this action, so without a GridCell the cell is never filled.
    if (QelvoScrollGridCellExt* cell = GridCell.Get())
        cell->UpdateContentAction.Subscribe([self](QelvoScrollItemData* item) {
            if (CombinationUnitCell* c = self.Get()) c->UpdateContent(item);
        });
    if (engine::Button* b = button.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (CombinationUnitCell* c = self.Get()) c->OnClickCellButton();
        });
    if (engine::Button* b = InfoButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (CombinationUnitCell* c = self.Get()) c->OnClickInfoButton();
        });
}

// Fills the cell from a list item. The grid can hand the same cell another item later, so the
// owned, select and equip marks are each written from the item, on as well as off. Data of another
// type is ignored and leaves the cell as it was.
void CombinationUnitCell::UpdateContent(QelvoScrollItemData* raw) {
    const auto* item = dynamic_cast<const CombinationUnitItemData*>(raw);
    if (item == nullptr) return;
    // Kept for the two click handlers, which run later and have no item at hand.
    currentUnitId = item->UnitId;
    currentNftKeyId = item->NftKeyId;
    SessionData* session = Session();
    const bool pilot = Utilities::Unit::IsPilot(item->UnitId);
    // A pilot is looked up by id and NFT key, because the same pilot can be listed once per key; a
    // robot needs only its id. Without a session nothing counts as owned.
    const bool owned = session != nullptr && (pilot ? session->Pilot && session->Pilot->Has(item->UnitId, item->NftKeyId)
                                                    : session->Robot && session->Robot->Exists(item->UnitId));
    Show(OwneredUnitParent, owned);
    Show(NotOwneredUnitParent, !owned);
    const auto thumb = Thumbnail(item->UnitId);
    // The picture is set in both frames; the frame's visibility, set above, decides which one is
    // seen.
    for (auto* image : {&OwneredPilot, &NotOwneredHasPilot})
        if (engine::Image* i = image->Get()) {
            i->GetGameObject().SetActive(pilot);
            i->SetSprite(thumb);
        }
    for (auto* image : {&OwneredRobot, &NotOwneredHasRobot})
        if (engine::Image* i = image->Get()) {
            i->GetGameObject().SetActive(!pilot);
            i->SetSprite(thumb);
        }
    // Selection is a position in the list, held in the context the cells share, and not a unit id.
    // After the list is rebuilt in another order, SelectedIndex has to be set anew, which
    // SetUnitList does when it finds the unit.
    const QelvoScrollGridCellExt* cell = GridCell.Get();
    Show(SelectImage, cell != nullptr && cell->Context != nullptr && cell->Index() == cell->Context->SelectedIndex);
    // Compares with the account's pair and not with the pair being tried out. For a pilot the NFT
    // key has to match as well, so another copy of the same pilot gets no mark.
    const bool equipped = session != nullptr && ((session->Pilot && item->UnitId == session->Pilot->SelectedID &&
                                                  item->NftKeyId == session->Pilot->SelectedNftId.value_or("")) ||
                                                 (session->Robot && item->UnitId == session->Robot->SelectedID));
    Show(EquipImage, equipped);
    if (!pilot) {
        Show(LevelObj, false);
        Show(RangeObj, false);
        Show(TierObj, false);
        return;
    }
    // A pilot without a record is shown with a PilotData made from the id alone, so the code below
    // needs no second path.
    const auto record = session != nullptr && session->Pilot ? session->Pilot->Get(item->UnitId, item->NftKeyId) : std::nullopt;
    const PilotData shown = record ? *record : PilotData(item->UnitId);
    const auto sort = item->SortType;
    // Hidden first, because only the level order combined with an NFT pilot switches it on again.
    Show(AscensionLevelObj, false);
    if (sort == SortedUnitIdList::SortType::LevelDesc) {
        SetText(LevelText, std::to_string(shown.Lv));
        if (const C2G::PNftPilotInfo* nft = session != nullptr && session->Pilot && !item->NftKeyId.empty()
                                                ? session->Pilot->TryGetNftInfo(item->NftKeyId)
                                                : nullptr) {
            Show(AscensionLevelObj, true);
            SetText(AscensionLevelText, std::to_string(nft->ascensionLevel));
        }
    } else if (sort == SortedUnitIdList::SortType::TrophyDesc) {
        if (TierIcon) TierIcon->SetSprite(LeagueIcon(shown.Trophy, item->UnitId));
    } else if (sort == SortedUnitIdList::SortType::RangeDesc) {
        const auto display = Utilities::Unit::UnitUIDisplayData::Get(item->UnitId);
        // A range of 3 or less gets the first icon, from 4 on the second.
        if (RangeIcon)
            RangeIcon->SetSprite(Atlas(AtlasManager::eAtlasTypes::UI_UnitSkin, display->Stat_Range <= 3 ? "icon_Range_Type_01" : "icon_Range_Type_02"));
    }
    // The three boxes share one corner. Each test compares the same sort value with a different
    // order, so at most one is true, and units that are not owned show none.
    Show(LevelObj, owned && sort == SortedUnitIdList::SortType::LevelDesc);
    Show(TierObj, owned && sort == SortedUnitIdList::SortType::TrophyDesc);
    Show(RangeObj, owned && sort == SortedUnitIdList::SortType::RangeDesc);
}

// Only reports the index. The screen's handler passes it to UpdateSelection, and the pair changes
// from there, so the cell itself alters no selection state.
void CombinationUnitCell::OnClickCellButton() {
    if (QelvoScrollGridCellExt* cell = GridCell.Get())
        if (cell->Context != nullptr && cell->Context->OnCellClicked) cell->Context->OnCellClicked(cell->Index());
    PlayClip(Utilities::Unit::IsPilot(currentUnitId) ? "Audios/Common/sfx_combination_rakmoor.ogg" : "Audios/Common/sfx_combination_robot.ogg");
}

// Opens the info page for the unit last put into this cell. UpdateContent must have run before,
// since the display data of currentUnitId is used without a test.
void CombinationUnitCell::OnClickInfoButton() {
    auto data = std::make_shared<UnitInfoScreenData>();
    const bool pilot = Utilities::Unit::IsPilot(currentUnitId);
    data->unitType = pilot ? LobbyUnitType::Pilot : LobbyUnitType::Robot;
    data->unitId = currentUnitId;
    data->nftKeyId = currentNftKeyId;
    SessionData* session = Session();
    // Starts from the default skin, which stays in place for a unit without a record; the
    // account's chosen skin replaces it below.
    std::int32_t skin = Utilities::Unit::UnitUIDisplayData::Get(currentUnitId)->DefaultSkinId;
    if (session != nullptr && pilot && session->Pilot)
        if (const PilotData* p = session->Pilot->TryGet(currentUnitId)) skin = p->SelectedSkinId;
    if (session != nullptr && !pilot && session->Robot)
        if (const RobotData* r = session->Robot->TryGet(currentUnitId)) skin = r->SelectedSkinId;
    data->skinId = skin;
    data->isFromCombination = true;
    LobbyPages::OpenScreen(LobbyScreenPaths::UnitInfo, data, LobbyPages::OpenMode::NewPage, ScreenTransition::Fetch(ScreenTransitionType::TypeA));
}

// A clone starts with references into the object it was copied from, and Remap turns them to the
// clone's own parts. A reference left out here would make the new cell write into the source's
// objects.
void CombinationUnitCell::OnCloned(const engine::CloneMap& map) {
    GridCell = map.Remap(GridCell);
    button = map.Remap(button);
    InfoButton = map.Remap(InfoButton);
    for (auto* g : {&EquipImage, &SelectImage, &OwneredUnitParent, &NotOwneredUnitParent, &LevelObj, &AscensionLevelObj, &RangeObj, &TierObj})
        *g = map.Remap(*g);
    for (auto* i : {&OwneredPilot, &OwneredRobot, &NotOwneredHasPilot, &NotOwneredHasRobot, &RangeIcon, &TierIcon}) *i = map.Remap(*i);
    LevelText = map.Remap(LevelText);
    AscensionLevelText = map.Remap(AscensionLevelText);
}

// ---- screen --------------------------------------------------------------------------------------

std::shared_ptr<CombinationScreen::Data> CombinationScreen::PairData() {
    // View data of another type throws a bad cast, which is logged and becomes null. The callers
    // therefore test for null and leave.
    try {
        return GetViewData<Data>();
    } catch (const std::bad_cast&) {
        rk::Log::Error("[CombinationScreen] view data of another page");
        return nullptr;
    }
}

// Always gives a usable record: the owned one, else one made from the unit id, else an empty one
// without page data. Callers therefore cannot tell from the result whether the pilot is owned.
PilotData CombinationScreen::SelectedPilotRecord() {
    const auto data = PairData();
    SessionData* session = Session();
    if (!data) return PilotData();
    const auto record = session != nullptr && session->Pilot ? session->Pilot->Get(data->SelectedPilotId, data->SelectedNftPilotKeyId) : std::nullopt;
    return record ? *record : PilotData(data->SelectedPilotId);
}

// Connects the widgets once per page object. The handlers go through a reference to the page, so a
// late event after the page is gone does nothing.
void CombinationScreen::OnCreate() {
    const engine::Ref<CombinationScreen> self(this);
    if (FilterButton)
        DravoUIExtensions::SetListener(FilterButton->onClick, [self] {
            if (CombinationScreen* s = self.Get()) s->ChangeNextSortType();
        });
    if (ExperienceButton)
        DravoUIExtensions::SetListener(ExperienceButton->onClick, [self] {
            if (CombinationScreen* s = self.Get()) s->OnClickedPractice();
        });
    // The group component is made here and not in the prefab, and only if there is none yet.
    // OnCloned empties the reference so that each copy makes its own.
    if (!RadioGroup && RadioGroupObject) {
        auto& group = RadioGroupObject->AddComponent<::RadioButtonGroup>();
        // Registration is done by hand below, after the handler is in place, so a tab change
        // raised from then on reaches OnTabChanged.
        group.autoRegisterChildTogglesAtStart = false;
        RadioGroup = engine::Ref<::RadioButtonGroup>(&group);
    }
    if (RadioGroup) {
        RadioGroup->onSelectionChanged.Subscribe([self](engine::Toggle* t) {
            if (CombinationScreen* s = self.Get()) s->OnTabChanged(t);
        });
        RadioGroup->RegisterTogglesInChildren();
    }
    if (GridView) {
        // A click only moves the grid's selection; the work hangs on the selection change.
        // OnClickedResetButton also calls UpdateSelection and so runs through the same path as a
        // click.
        GridView->OnCellClicked([self](int index) {
            if (CombinationScreen* s = self.Get())
                if (s->GridView) s->GridView->UpdateSelection(index);
        });
        GridView->OnSelectionChanged([self](int index) {
            if (CombinationScreen* s = self.Get()) s->OnSelectionChanged(index);
        });
    }
    if (ConfirmButton)
        DravoUIExtensions::SetListener(ConfirmButton->onClick, [self] {
            if (CombinationScreen* s = self.Get()) s->OnClickedConfirmButton();
        });
    if (ResetButton)
        DravoUIExtensions::SetListener(ResetButton->onClick, [self] {
            if (CombinationScreen* s = self.Get()) s->OnClickedResetButton();
        });
    if (NotorietyButton)
        DravoUIExtensions::SetListener(NotorietyButton->onClick, [self] {
            CombinationScreen* s = self.Get();
            const auto data = s != nullptr ? s->PairData() : nullptr;
            // The pilot is read when the button is pressed and not when the listener is made,
            // since the selection changes while the page is open.
            if (data) s->GoTo_TrophyScreen(data->SelectedPilotId);
        });
    SkillToggle(PilotPassive, true, UnitSkillType::Passive);
    SkillToggle(PilotSkill1, true, UnitSkillType::Skill1);
    SkillToggle(PilotSkill2, true, UnitSkillType::Skill2);
    SkillToggle(RobotPassive, false, UnitSkillType::Passive);
    SkillToggle(RobotSkill1, false, UnitSkillType::Skill1);
    SkillToggle(RobotSkill2, false, UnitSkillType::Skill2);
}

// Links one skill button to the shared info panel: on fills and shows it, off hides it. Unit and
// skill are looked up at each press, so one listener serves whatever pair is selected.
void CombinationScreen::SkillToggle(SkillSlot& slot, bool pilot, UnitSkillType type) {
    engine::Toggle* toggle = slot.Toggle.Get();
    if (toggle == nullptr) return;
    const engine::Ref<CombinationScreen> self(this);
    const engine::Ref<engine::Toggle> ref(toggle);
    DravoUIExtensions::SetListener(toggle->onValueChanged, [self, ref, pilot, type](bool on) {
        CombinationScreen* s = self.Get();
        SkillInfoPanel* panel = s != nullptr ? s->SkillInfo.Get() : nullptr;
        const auto data = s != nullptr ? s->PairData() : nullptr;
        if (panel == nullptr || !data) return;
        if (!on) {
            panel->GetGameObject().SetActive(false);
            return;
        }
        const std::int32_t unit = pilot ? data->SelectedPilotId : data->SelectedRobotId;
        const auto ids = pilot ? PilotSkills(unit) : RobotSkills(unit);
        // The enum value is the index into the three ids, so UnitSkillType must keep the order
        // passive, first skill, second skill.
        const SkillTableRow* row = Tables::Skill() ? Tables::Skill()->GetBySkillID(ids[static_cast<std::size_t>(type)]) : nullptr;
        // Without a skill row the panel is left as it is, since there is nothing to fill it with.
        if (row == nullptr) {
            rk::Log::Warning("[CombinationScreen] no skill row of unit {}", unit);
            return;
        }
        panel->GetGameObject().SetActive(true);
        // The panel gets the toggle and the pilot's record along with the row; for a pilot who is
        // not owned the record is the one made from the id.
        panel->SetSkillInfo(*row, type, unit, data->SelectedNftPilotKeyId, ref.Get(), s->SelectedPilotRecord());
    });
}

// Follows the match state while the page is enabled, because matching locks the confirm button.
// matchBound_ prevents a second subscription; without a match manager it stays false, so the next
// enable tries again.
void CombinationScreen::OnEnable() {
    if (matchBound_ || !MatchManager::Exists()) return;
    const engine::Ref<CombinationScreen> self(this);
    matchToken_ = MatchManager::Instance()->OnStateChanged.Subscribe(
        [self](MatchManager::StateType state) {
            if (CombinationScreen* s = self.Get()) s->UpdateConfirmButton(state);
        },
        [self] { return !self.IsGone(); });
    matchBound_ = true;
}

// Undoes OnEnable. Switching the skill toggles off also hides the info panel through their
// listeners, so it is not left open for the next visit.
void CombinationScreen::OnDisable() {
    for (SkillSlot* slot : {&PilotPassive, &PilotSkill1, &PilotSkill2, &RobotPassive, &RobotSkill1, &RobotSkill2})
        if (engine::Toggle* t = slot->Toggle.Get()) t->SetIsOn(false);
    if (matchBound_ && MatchManager::Exists()) MatchManager::Instance()->OnStateChanged.Unsubscribe(matchToken_);
    // Cleared even if the match manager is gone, so that a later OnEnable subscribes afresh.
    matchBound_ = false;
}

// Prepares the page for a visit. The order counts: the renderer is set up before a model is placed
// in it, and the account's values are stored before the gauge and the texts compare against them.
void CombinationScreen::OnEnter() {
    ScreenBase::OnEnter();
    const auto data = PairData();
    if (!data) return;
    // Choosing the tab fills the grid by way of OnTabChanged and SetUnitList; nothing here fills
    // it directly.
    if (RadioGroup) RadioGroup->Select(data->UnitType == LobbyUnitType::Pilot ? PilotTab.Get() : RobotTab.Get());
    // Fits the order that OnExit puts back into the page data, LevelDesc.
    SetText(FilterText, Strings::Get("UI_Order_Level"));
    // Has to come before SetPlayerRenderUnit, which hangs the models under the renderer's
    // ModelTransform and gives up if there is none.
    if (ModelRenderer* r = UnitModelRenderer.Get()) r->Initialize(true);
    SetPlayerRenderUnit();
    SessionData* session = Session();
    // The account's pair, not the pair on show. Pilot 101 stands in when the account has no valid
    // selection; a missing robot is 0, which finds no thumbnail and adds nothing to the stats.
    const std::int32_t accountPilot = session != nullptr && session->Pilot && session->Pilot->SelectedID >= 1 ? session->Pilot->SelectedID : 101;
    const std::int32_t accountRobot = session != nullptr && session->Robot ? session->Robot->SelectedID : 0;
    if (engine::Image* image = ResetPilotThumbnail.Get()) {
        if (session != nullptr && session->Pilot && session->Pilot->SelectedID >= 1) {
            image->SetSprite(Thumbnail(accountPilot));
        } else {
            const PilotTableRow* row = PilotRow(101);
            const SkinTableRow* skin = row != nullptr && Tables::Skin() ? Tables::Skin()->GetById(row->DefaultSkinId) : nullptr;
            std::shared_ptr<engine::Sprite> sprite;
            if (skin != nullptr) {
                sprite = InstancePool::GetCachedResource<engine::Sprite>("Sprites/" + std::string(skin->FullThumbnail));
                // The resource is tried with the plain path first and with the ending added only
                // if that finds nothing.
                if (!sprite) sprite = InstancePool::GetCachedResource<engine::Sprite>("Sprites/" + std::string(skin->FullThumbnail) + ".png");
            }
            image->SetSprite(sprite);
        }
    }
    if (engine::Image* image = ResetRobotThumbnail.Get()) image->SetSprite(accountRobot != 0 ? Thumbnail(accountRobot) : nullptr);
    const PilotTableRow* p = PilotRow(accountPilot);
    const RobotTableRow* r = RobotRow(accountRobot);
    // The origin values stay fixed for the visit and feed the plus and minus texts. The prev
    // values start equal to them, then follow each pair shown.
    prevAttackValue = originAttackValue = Pips(p ? p->Stat_Attack : 0, r ? r->Stat_Attack : 0);
    prevDefenceValue = originDefenceValue = Pips(p ? p->Stat_Defence : 0, r ? r->Stat_Defence : 0);
    prevMobilityValue = originMobilityValue = Pips(p ? p->Stat_Mobility : 0, r ? r->Stat_Mobility : 0);
    SetText(ResetAtkText, std::to_string(originAttackValue));
    SetText(ResetDefText, std::to_string(originDefenceValue));
    SetText(ResetMobText, std::to_string(originMobilityValue));
    const auto record = session != nullptr && session->Pilot ? session->Pilot->Get(accountPilot, session->Pilot->SelectedNftId) : std::nullopt;
    // Setting the previous text value too makes the number count from the account's hit points to
    // those of the pair on show, if they differ. An account pilot without a record counts as level
    // 1.
    originHpValue = hpTextPrevValue = PairHp(accountPilot, accountRobot, record ? record->Lv : 1);
    // True leaves out the rise effect, since nothing was picked yet.
    SetStatGauge(true);
    SetPilotAndRobotInfo();
}

// Anything other than the pilot tab lists the robots. The order button is shown for pilots only,
// and ChangeNextSortType checks the same again.
void CombinationScreen::OnTabChanged(engine::Toggle* toggle) {
    const bool pilot = toggle == PilotTab.Get();
    SetUnitList(pilot ? LobbyUnitType::Pilot : LobbyUnitType::Robot);
    if (FilterButton) FilterButton->GetGameObject().SetActive(pilot);
}

// Rebuilds the grid for one kind of unit and finds the selected unit in it. The kind is stored in
// the page data, so OnEnter can open the same tab again.
void CombinationScreen::SetUnitList(LobbyUnitType unitType) {
    const auto data = PairData();
    if (!data) return;
    data->UnitType = unitType;
    const auto list = SortedUnitIdList::GetIncludingNFT(static_cast<std::int32_t>(unitType), data->SortType, true);
    itemList.clear();
    int selected = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto item = std::make_shared<CombinationUnitItemData>();
        item->SortType = data->SortType;
        item->UnitId = list[i].first;
        item->NftKeyId = list[i].second;
        itemList.push_back(item);
        // Both halves of the pair are tested without asking which list this is. IsPilot tells the
        // kind from the id alone, so a pilot's id cannot match a robot's.
        if ((item->UnitId == data->SelectedPilotId && item->NftKeyId == data->SelectedNftPilotKeyId) || item->UnitId == data->SelectedRobotId)
            selected = static_cast<int>(i);
    }
    if (QelvoScrollGridViewExt* grid = GridView.Get()) {
        // Written straight into the context and before the items are set, so the cells draw the
        // frame when they are filled. UpdateSelection would instead run OnSelectionChanged for a
        // unit that is already in the pair.
        if (selected >= 0) grid->Context.SelectedIndex = selected;
        grid->SetScrollItems(itemList);
        // The clamp covers an index that does not fit the new list: -1 jumps to 0, and 40 in a
        // list of 12 jumps to 11. The empty test has to stay, because clamp is undefined when its
        // upper bound, here -1, is below the lower one.
        if (!itemList.empty())
            grid->JumpTo(std::clamp(grid->Context.SelectedIndex, 0, static_cast<int>(itemList.size()) - 1),
                         QelvoScrollGridViewExt::Alignment::Middle);
    }
}

// Steps through the orders level, league, range and back to level, with the caption changed
// alongside. Robots have no choice of order, so the call does nothing on their tab.
void CombinationScreen::ChangeNextSortType() {
    const auto data = PairData();
    if (!data || data->UnitType != LobbyUnitType::Pilot) return;
    using S = SortedUnitIdList::SortType;
    switch (data->SortType) {
        case S::LevelDesc: data->SortType = S::TrophyDesc, SetText(FilterText, Strings::Get("UI_Order_Notoriety")); break;
        case S::TrophyDesc: data->SortType = S::RangeDesc, SetText(FilterText, Strings::Get("UI_Order_Range")); break;
        case S::RangeDesc: data->SortType = S::LevelDesc, SetText(FilterText, Strings::Get("UI_Order_Level")); break;
        default: break;
    }
    // The list is built again in the new order; the selected unit is found by id and keeps its
    // frame at the new position.
    SetUnitList(LobbyUnitType::Pilot);
}

// Puts the picked unit into the pair and refreshes the page. Only the page data changes here; the
// account keeps its pair until a confirm succeeds. An index outside the list, -1 included, is
// logged and ignored.
void CombinationScreen::OnSelectionChanged(int index) {
    const auto data = PairData();
    if (!data || index < 0 || index >= static_cast<int>(itemList.size())) {
        rk::Log::Warning("[CombinationScreen.OnSelectionChanged] no item {}", index);
        return;
    }
    // The cast needs no check because SetUnitList is the one place that fills itemList, and it
    // adds only this type.
    const auto* item = static_cast<const CombinationUnitItemData*>(itemList[static_cast<std::size_t>(index)].get());
    if (Utilities::Unit::IsPilot(item->UnitId)) {
        // Has to run before the id is overwritten, since it needs the old unit for the before
        // icons.
        StartPilotSkillAnim(data->SelectedPilotId, item->UnitId);
        data->SelectedPilotId = item->UnitId;
        data->SelectedNftPilotKeyId = item->NftKeyId;
    } else {
        StartRobotSkillAnim(data->SelectedRobotId, item->UnitId);
        data->SelectedRobotId = item->UnitId;
    }
    // These three read the pair from the page data, so they must follow the assignments above.
    SetStatGauge(false);
    SetPilotAndRobotInfo();
    SetPlayerRenderUnit();
}

// Loads the old and the new icons into the slots and starts the change. The same pilot again, for
// example under another NFT key, has the same skills and is not animated.
void CombinationScreen::StartPilotSkillAnim(std::int32_t prev, std::int32_t current) {
    if (prev == current) return;
    const auto before = PilotSkills(prev), after = PilotSkills(current);
    SkillSlot* slots[3] = {&PilotPassive, &PilotSkill1, &PilotSkill2};
    for (int i = 0; i < 3; ++i) {
        if (slots[i]->BeforeImage) slots[i]->BeforeImage->SetSprite(SkillIcon(before[static_cast<std::size_t>(i)]));
        if (slots[i]->AfterImage) slots[i]->AfterImage->SetSprite(SkillIcon(after[static_cast<std::size_t>(i)]));
    }
    // Fired last, so the animation starts with the right icons in place.
    if (PilotSkillAnim) PilotSkillAnim->SetTrigger("Transition");
}

// The robot's half of the same change, with its own slots and animator, so that only the row whose
// unit changed moves.
void CombinationScreen::StartRobotSkillAnim(std::int32_t prev, std::int32_t current) {
    if (prev == current) return;
    const auto before = RobotSkills(prev), after = RobotSkills(current);
    SkillSlot* slots[3] = {&RobotPassive, &RobotSkill1, &RobotSkill2};
    for (int i = 0; i < 3; ++i) {
        if (slots[i]->BeforeImage) slots[i]->BeforeImage->SetSprite(SkillIcon(before[static_cast<std::size_t>(i)]));
        if (slots[i]->AfterImage) slots[i]->AfterImage->SetSprite(SkillIcon(after[static_cast<std::size_t>(i)]));
    }
    if (RobotSkillAnim) RobotSkillAnim->SetTrigger("Transition");
}

// Draws the three stats and compares them with two different values. The texts show the distance
// from the account's pair, the lit rise pips the gain since the last pair shown. With attack 3 on
// the account, 4 shown last and 5 now, the text says +2 and only pip 4 lights up as a rise.
void CombinationScreen::SetStatGauge(bool isEnterScreen) {
    const auto data = PairData();
    if (!data) return;
    const PilotTableRow* p = PilotRow(data->SelectedPilotId);
    const RobotTableRow* r = RobotRow(data->SelectedRobotId);
    const std::int32_t a = Pips(p ? p->Stat_Attack : 0, r ? r->Stat_Attack : 0);
    const std::int32_t d = Pips(p ? p->Stat_Defence : 0, r ? r->Stat_Defence : 0);
    const std::int32_t m = Pips(p ? p->Stat_Mobility : 0, r ? r->Stat_Mobility : 0);
    ShowPips(StatNormalAttack.Get(), a);
    ShowPips(StatNormalDefence.Get(), d);
    ShowPips(StatNormalMobility.Get(), m);
    // The level is held at 1 or more, as in SetPilotAndRobotInfo, so both methods get the same hit
    // points for a pilot without a record.
    const std::int32_t hp = PairHp(data->SelectedPilotId, data->SelectedRobotId, std::max(SelectedPilotRecord().Lv, 1));
    // Writes both texts but shows one: a difference of 0 gives "-" in the plus object, 2 gives
    // "+2", and -2 gives "-2" in the minus object.
    auto delta = [](std::int32_t diff, const engine::Ref<engine::GameObject>& plus, const engine::Ref<engine::GameObject>& minus,
                    const engine::Ref<engine::Text>& plusText, const engine::Ref<engine::Text>& minusText) {
        SetText(plusText, diff == 0 ? std::string("-") : fmt::format("+{}", diff));
        SetText(minusText, fmt::format("{}", diff));
        Show(plus, diff >= 0);
        Show(minus, diff < 0);
    };
    delta(a - originAttackValue, AttackPlusObj, AttackMinusObj, AttackPlusText, AttackMinusText);
    delta(d - originDefenceValue, DefencePlusObj, DefenceMinusObj, DefencePlusText, DefenceMinusText);
    delta(m - originMobilityValue, MobilityPlusObj, MobilityMinusObj, MobilityPlusText, MobilityMinusText);
    delta(hp - originHpValue, HpDeltaPlusObj, HpDeltaMinusObj, HpDeltaPlusText, HpDeltaMinusText);
    // On entry there is no earlier pick to rise from, so neither the pips nor their animation are
    // touched.
    if (!isEnterScreen) {
        ShowRise(StatActiveAttack.Get(), prevAttackValue, a);
        ShowRise(StatActiveDefence.Get(), prevDefenceValue, d);
        ShowRise(StatActiveMobility.Get(), prevMobilityValue, m);
        // One gain in any stat is enough to play the effect; ShowRise has already chosen which
        // pips take part.
        if ((prevAttackValue < a || prevDefenceValue < d || prevMobilityValue < m) && StatAnim) StatAnim->SetTrigger("Show");
    }
    SessionData* session = Session();
    const bool current = session != nullptr && session->Pilot && session->Robot && data->SelectedPilotId == session->Pilot->SelectedID &&
                         data->SelectedRobotId == session->Robot->SelectedID;
    // The differences are closed when the account's own units are selected and shown for other
    // pairs.
    if (StatDeltaAnim) StatDeltaAnim->SetTrigger(current ? "Close" : "Show");
    // Stored last, because ShowRise and the test above still need the values of the previous pair.
    prevAttackValue = a;
    prevDefenceValue = d;
    prevMobilityValue = m;
}

// Coroutine that counts the shown hit points from one value to another in 0.3 seconds, one step
// per frame. From 1000 to 1300 it shows 1150 at half time. The text is fetched anew on each step,
// as it may vanish in between.
engine::Routine CombinationScreen::CountHp(std::int32_t from, std::int32_t to) {
    float t = 0;
    while (t < 0.3f) {
        if (engine::Text* text = HpTooltipText.Get())
            text->SetText(std::to_string(from + static_cast<std::int32_t>(rk::net::RoundHalfEven(static_cast<double>(t / 0.3f) * (to - from)))));
        co_await engine::NextFrame{};
        t += static_cast<float>(GetGameObject().GetEngine().DeltaTime());
    }
    // The loop ends once the time is over, usually without having shown the last value, so the
    // exact target is written here.
    if (engine::Text* text = HpTooltipText.Get()) text->SetText(std::to_string(to));
}

// Refreshes the names, levels, hit points, skills and league for the pair on show. It reads
// everything afresh from page data, session and tables, so it can be called at any time after the
// pair has changed.
void CombinationScreen::SetPilotAndRobotInfo() {
    const auto data = PairData();
    if (!data) return;
    SessionData* session = Session();
    const auto record = session != nullptr && session->Pilot ? session->Pilot->Get(data->SelectedPilotId, data->SelectedNftPilotKeyId) : std::nullopt;
    const PilotData pilot = record ? *record : PilotData(data->SelectedPilotId);
    Show(PowerStoneGroup, record.has_value());
    if (NotorietyButton) NotorietyButton->GetGameObject().SetActive(record.has_value());
    const std::int32_t level = std::max(pilot.Lv, 1);
    const std::int32_t hp = PairHp(data->SelectedPilotId, data->SelectedRobotId, level);
    SetText(HpTooltipText, std::to_string(hp));
    // Equal hit points need no count; the text set above is already right.
    if (hp != hpTextPrevValue) {
        // A count still running from an earlier pick is stopped first, or two routines would write
        // to the same text. The new one starts from the last target, not from the number on show
        // at that moment.
        StopRoutine("hpCount");
        StartRoutine(CountHp(hpTextPrevValue, hp), "hpCount");
        hpTextPrevValue = hp;
    }
    const PilotTableRow* p = PilotRow(data->SelectedPilotId);
    const RobotTableRow* r = RobotRow(data->SelectedRobotId);
    if (HpTooltipPilotIcon) HpTooltipPilotIcon->SetSprite(p != nullptr ? Atlas(AtlasManager::eAtlasTypes::UI_UnitSkin, std::string(p->Icon)) : nullptr);
    const std::int32_t grade = p != nullptr ? p->HealthGrade : 0;
    SetText(HpTooltipHealthGrade, Strings::Get(grade == 1 ? "UnitUI_Health_Low" : grade == 2 ? "UnitUI_Health_Medium" : "UnitUI_Health_High"));
    // A grade lights that many hearts from the first on: grade 2 shows two of the three.
    Show(HpTooltipHeart1, grade > 0);
    Show(HpTooltipHeart2, grade > 1);
    Show(HpTooltipHeart3, grade > 2);
    SetText(HpTooltipArmorType, r != nullptr ? Strings::Get(r->ArmorType) : std::string());
    // Without a robot row the rate is taken as one, which RatePercent turns into 100.
    SetText(HpTooltipRate, fmt::format("{}%", RatePercent(r != nullptr ? RealExtension::ToFP(r->HP_Rate) : lockstep::FP::RawOne)));
    SetText(HpTooltipLevel, std::to_string(level));
    SetText(InfoPilotLevel, std::to_string(level));
    SetText(InfoPilotName, p != nullptr ? Strings::Get(p->Name) : std::string());
    SetText(InfoRobotName, r != nullptr ? Strings::Get(r->Name) : std::string());
    Show(SuperRakmoorIcon, !data->SelectedNftPilotKeyId.empty());
    const auto pilotSkills = PilotSkills(data->SelectedPilotId);
    const auto robotSkills = RobotSkills(data->SelectedRobotId);
    // The first three slots take the pilot's skills and the last three the robot's, so slot 4
    // reads robot skill 1. The order has to match PilotSkills and RobotSkills.
    SkillSlot* slots[6] = {&PilotPassive, &PilotSkill1, &PilotSkill2, &RobotPassive, &RobotSkill1, &RobotSkill2};
    for (int i = 0; i < 6; ++i)
        if (slots[i]->Image) slots[i]->Image->SetSprite(SkillIcon(i < 3 ? pilotSkills[static_cast<std::size_t>(i)] : robotSkills[static_cast<std::size_t>(i - 3)]));
    if (NotorietyImage) NotorietyImage->SetSprite(LeagueIcon(pilot.Trophy, data->SelectedPilotId));
    // Hidden before the lookup, so the level of an earlier NFT pilot does not stay on view.
    Show(AscensionLevelGroup, false);
    if (!data->SelectedNftPilotKeyId.empty() && session != nullptr && session->Pilot)
        if (const C2G::PNftPilotInfo* nft = session->Pilot->TryGetNftInfo(data->SelectedNftPilotKeyId)) {
            Show(AscensionLevelGroup, true);
            SetText(AscensionLevelText, std::to_string(nft->ascensionLevel));
        }
    // Runs at the end because ownership of the new pair affects the button too. Without a match
    // manager the state counts as None.
    UpdateConfirmButton(MatchManager::Exists() ? MatchManager::Instance()->State() : MatchManager::StateType::None);
}

// Swaps the 3D models for the selected pair. The old ones are given back to the pool first, and
// the new ones are kept only if both could be fetched.
void CombinationScreen::SetPlayerRenderUnit() {
    // A pilot seated in the robot's slot is a child of the robot, so releasing the robot with its
    // children returns both.
    if (engine::GameObject* robot = RobotModelObject.Get()) InstancePool::ReleaseWithChildren(robot);
    RobotModelObject.Reset();
    PilotModelObject.Reset();
    const auto data = PairData();
    ModelRenderer* renderer = UnitModelRenderer.Get();
    engine::Transform* root = renderer != nullptr ? renderer->ModelTransform() : nullptr;
    if (!data || root == nullptr) return;
    SessionData* session = Session();
    const PilotData* ordinary = session != nullptr && session->Pilot ? session->Pilot->TryGet(data->SelectedPilotId) : nullptr;
    const PilotData pilot = ordinary != nullptr ? *ordinary : PilotData(data->SelectedPilotId);
    const RobotData* owned = session != nullptr && session->Robot ? session->Robot->Get(data->SelectedRobotId) : nullptr;
    const RobotData robot = owned != nullptr ? *owned : RobotData(data->SelectedRobotId);
    // The records give the path its skin; a unit without one uses the skin its fresh record starts
    // with.
    const auto pilotPath = Paths::PilotOutgame(pilot.Id, pilot.SelectedSkinId);
    const auto robotPath = Paths::RobotOutgame(robot.Id, robot.SelectedSkinId);
    engine::GameObject* robotModel = robotPath ? InstancePool::Fetch(*robotPath, InstancePool::Category::Outgame, &root->GetGameObject()) : nullptr;
    engine::GameObject* pilotModel = pilotPath ? InstancePool::Fetch(*pilotPath, InstancePool::Category::Outgame, &root->GetGameObject()) : nullptr;
    // One model alone is not shown. The one that did arrive goes back to the pool here, because
    // the members are still empty and no later call would release it.
    if (robotModel == nullptr || pilotModel == nullptr) {
        rk::Log::Warning("[CombinationScreen.SetPlayerRenderUnit] no model of pilot {} or robot {}", pilot.Id, robot.Id);
        if (robotModel != nullptr) InstancePool::ReleaseWithChildren(robotModel);
        if (pilotModel != nullptr) InstancePool::ReleaseWithChildren(pilotModel);
        return;
    }
    RobotModelObject = engine::Ref<engine::GameObject>(robotModel);
    PilotModelObject = engine::Ref<engine::GameObject>(pilotModel);
    pilotModel->GetTransform().SetLocalPosition({0, 0, 0});
    pilotModel->GetTransform().SetLocalEulerAngles({0, 0, 0});
    // The pilot is hung on the robot's joint so that it moves with it. Passing false keeps the
    // local values, and the position is then set to zero to sit exactly on the joint.
    if (engine::GameObject* slot = FindDeep(*robotModel, "pilotSlot_jnt")) {
        pilotModel->SetParent(slot, false);
        pilotModel->GetTransform().SetLocalPosition({0, 0, 0});
    }
    // Pooled models can return with the controller already on them, so it is added only where it
    // is missing.
    for (engine::GameObject* model : {pilotModel, robotModel})
        if (model->GetComponent<MaterialController>() == nullptr) model->AddComponent<MaterialController>();
    // Done after the pilot is seated, so the recursive call reaches it as well. The page's camera
    // draws only its own layer.
    robotModel->SetLayerRecursively(renderer->Layer());
    robotModel->GetTransform().SetLocalEulerAngles({0, 30, 0});
    if (auto* model = pilotModel->GetComponent<OutgamePilotModel>()) model->OnModelRenderer(true);
}

// Sets shade and press of the confirm button separately. Outside the None state it is shaded and
// dead. In None it can be pressed even for a pair that is not owned; it is then only shaded, and
// the press brings the message of OnClickedConfirmButton.
void CombinationScreen::UpdateConfirmButton(MatchManager::StateType state) {
    engine::Button* confirm = ConfirmButton.Get();
    if (state != MatchManager::StateType::None) {
        Show(ConfirmButtonDisable, true);
        if (confirm != nullptr) confirm->SetInteractable(false);
        return;
    }
    if (confirm != nullptr) confirm->SetInteractable(true);
    const auto data = PairData();
    SessionData* session = Session();
    const bool both = data && session != nullptr && session->Pilot && session->Robot && session->Pilot->Exists(data->SelectedPilotId) &&
                      session->Robot->Exists(data->SelectedRobotId);
    Show(ConfirmButtonDisable, !both);
}

// Asks the server to make the shown pair the account's pair. Nothing is changed locally before the
// answer arrives.
void CombinationScreen::OnClickedConfirmButton() {
    const auto data = PairData();
    SessionData* session = Session();
    if (!data || session == nullptr || !session->Pilot || !session->Robot) return;
    // The pilot is checked together with its NFT key, so owning the same pilot under another key
    // is not enough.
    if (!session->Pilot->Has(data->SelectedPilotId, data->SelectedNftPilotKeyId) || !session->Robot->Exists(data->SelectedRobotId)) {
        PopupManager::Instance()->ShowToast(Strings::Get("System_Combination_Fail_NotOwned"), 2);
        return;
    }
    if (!NetworkManager::Exists()) return;
    C2G::CompositeSelectReq req;
    req.pilotMasterID = data->SelectedPilotId;
    req.nftKeyId = data->SelectedNftPilotKeyId;
    req.robotMasterID = data->SelectedRobotId;
    // Copies for the answer: the callback uses the pair that was sent, whatever the page data
    // holds by then. It captures nothing of the page and so does not depend on it still existing.
    const std::int32_t pilot = data->SelectedPilotId, robot = data->SelectedRobotId;
    const std::string key = data->SelectedNftPilotKeyId;
    NetworkManagerExtensions::SendWithBlocking<C2G::CompositeSelectRes>(*NetworkManager::Instance(), req, [pilot, robot, key](const C2G::CompositeSelectRes& res) {
        // A refusal is only logged; the session and the page keep their state, so the player can
        // try again.
        if (res.errorCode != MsgErrorCode::Success) {
            rk::Log::Warning("{}, {}, {}", rk::EnumToString(res.errorCode), pilot, key);
            return;
        }
        // The session is fetched again, since it may be gone by the time the answer comes.
        SessionData* s = Session();
        if (s == nullptr || !s->Pilot || !s->Robot) return;
        rk::Log::Info("[CombinationScreen] pair confirmed: pilot {} ('{}'), robot {}", pilot, key, robot);
        // Only now does the account's pair change locally, in step with what the server accepted.
        // The page is then left for the root.
        s->Pilot->Select(pilot, key);
        s->Robot->Select(robot);
        if (UIController* ui = UIController::Instance()) ui->GotoRoot();
    });
}

// Returns to the account's pair. The half whose list is not on show is written directly; the half
// in the grid is restored by selecting its cell, so OnSelectionChanged does the refresh for both.
void CombinationScreen::OnClickedResetButton() {
    const auto data = PairData();
    SessionData* session = Session();
    if (!data || session == nullptr || !session->Pilot || !session->Robot) return;
    if (engine::Animator* a = GetAnimator()) a->SetTrigger("Reset");
    int target = -1;
    if (data->UnitType == LobbyUnitType::Pilot) {
        // As with a normal pick, the animation needs the old id and so comes before the
        // assignment.
        StartRobotSkillAnim(data->SelectedRobotId, session->Robot->SelectedID);
        data->SelectedRobotId = session->Robot->SelectedID;
        const std::string key = session->Pilot->SelectedNftId.value_or("");
        // Searches by id and key and stops at the first hit; target stays -1 if the unit is not
        // listed.
        for (std::size_t i = 0; i < itemList.size() && target < 0; ++i) {
            const auto* item = static_cast<const CombinationUnitItemData*>(itemList[i].get());
            if (item->UnitId == session->Pilot->SelectedID && item->NftKeyId == key) target = static_cast<int>(i);
        }
    } else {
        StartPilotSkillAnim(data->SelectedPilotId, session->Pilot->SelectedID);
        data->SelectedPilotId = session->Pilot->SelectedID;
        data->SelectedNftPilotKeyId = session->Pilot->SelectedNftId.value_or("");
        for (std::size_t i = 0; i < itemList.size() && target < 0; ++i) {
            const auto* item = static_cast<const CombinationUnitItemData*>(itemList[i].get());
            if (item->UnitId == session->Robot->SelectedID) target = static_cast<int>(i);
        }
    }
    QelvoScrollGridViewExt* grid = GridView.Get();
    if (grid == nullptr) return;
    // Clearing the index first makes the next call a real change even if the target is already
    // selected. Otherwise the other half, restored above, might not be redrawn.
    grid->Context.SelectedIndex = -1;
    if (target >= 0) {
        grid->UpdateSelection(target);
        return;
    }
    // The account's unit is not in the grid: the ids are restored, no cell is selected, and the
    // page refreshes once.
    rk::Log::Warning("[CombinationScreen.OnClickedResetButton] the account's unit is not listed");
    if (engine::RecycledScrollView* view = grid->View()) view->ReloadData();
    // No selection change happens on this path, so the refreshes that OnSelectionChanged would run
    // are called here.
    SetStatGauge(false);
    SetPilotAndRobotInfo();
    SetPlayerRenderUnit();
}

void CombinationScreen::OnClickedPractice() {
    // The common two-button popup; the popup manager is made when first asked for.
    const engine::Ref<CombinationScreen> self(this);
    // Practice starts from the popup's OK button. Ownership is not tested, so a pair the player
    // does not have can be tried as well.
    PopupManager::Instance()->ShowCommonPopupTwoButton(
        Strings::Get("Combination_Btn_Try"), Strings::Get("Combination_Popup_Practice_Desc"), Strings::Get("ButtonOK"),
        [self] {
            // The popup can outlive the page, so page, data and session are looked up when OK is
            // pressed.
            CombinationScreen* s = self.Get();
            const auto data = s != nullptr ? s->PairData() : nullptr;
            SessionData* session = Session();
            if (!data || session == nullptr || !session->ExperienceMode) return;
            // An owned pilot brings its record along. The robot is built from its id alone, and
            // only its skin is taken from the user's choice.
            PilotData pilot = s->SelectedPilotRecord();
            RobotData robot(data->SelectedRobotId);
            // A failing skin lookup ends the attempt before ExperienceMode is touched, so no
            // half-filled state is left behind.
            try {
                pilot.SelectedSkinId = Utilities::Unit::GetUserUnitSkinID(data->SelectedPilotId);
                robot.SelectedSkinId = Utilities::Unit::GetUserUnitSkinID(data->SelectedRobotId);
            } catch (const std::exception& e) {
                rk::Log::Warning("[CombinationScreen] practice: {}", e.what());
                return;
            }
            // Filled before the scene change, so that the new scene finds the pair in the session.
            session->ExperienceMode->PilotData = pilot;
            session->ExperienceMode->RobotData = robot;
            session->ExperienceMode->IsEnabled = true;
            SceneBridge::Instance()->ChangeScene("Scenes/Experience");
        },
        Strings::Get("ButtonCancel"), {}, true);
}

// An id of -1 means no unit in particular: the page is opened without data. The notoriety button
// passes the pilot on show.
void CombinationScreen::GoTo_TrophyScreen(std::int32_t unitId) {
    std::shared_ptr<TrophyScreenData> data;
    if (unitId != -1) {
        data = std::make_shared<TrophyScreenData>();
        data->selectedId = unitId;
    }
    LobbyPages::OpenScreen(LobbyScreenPaths::Trophy, data, LobbyPages::OpenMode::NewPage, ScreenTransition::Fetch(ScreenTransitionType::TypeA));
}

// Cleans up for the next visit: the order goes back to level, and the models and the renderer are
// given up. OnEnter sets the renderer up again.
void CombinationScreen::OnExit() {
    ScreenBase::OnExit();
    if (const auto data = PairData()) data->SortType = SortedUnitIdList::SortType::LevelDesc;
    // The models hang under the renderer's transform, so they go back to the pool before the
    // renderer is released.
    if (engine::GameObject* robot = RobotModelObject.Get()) InstancePool::ReleaseWithChildren(robot);
    RobotModelObject.Reset();
    PilotModelObject.Reset();
    if (ModelRenderer* r = UnitModelRenderer.Get()) r->Release();
}

// Turns the copied references to the copy's own parts. A new widget reference in the class has to
// be added to one of these lists, or the copy would drive the source page's widget.
void CombinationScreen::OnCloned(const engine::CloneMap& map) {
    ScreenBase::OnCloned(map);
    GridView = map.Remap(GridView);
    RadioGroupObject = map.Remap(RadioGroupObject);
    // Emptied and not remapped, because OnCreate adds a group and subscribes to it.
    RadioGroup.Reset();
    PilotTab = map.Remap(PilotTab);
    RobotTab = map.Remap(RobotTab);
    FilterButton = map.Remap(FilterButton);
    FilterText = map.Remap(FilterText);
    UnitModelRenderer = map.Remap(UnitModelRenderer);
    for (auto* g : {&StatNormalAttack, &StatNormalDefence, &StatNormalMobility, &StatActiveAttack, &StatActiveDefence, &StatActiveMobility,
                    &AttackPlusObj, &AttackMinusObj, &DefencePlusObj, &DefenceMinusObj, &MobilityPlusObj, &MobilityMinusObj, &HpDeltaPlusObj,
                    &HpDeltaMinusObj, &HpTooltipHeart1, &HpTooltipHeart2, &HpTooltipHeart3, &SuperRakmoorIcon, &AscensionLevelGroup,
                    &PowerStoneGroup, &ConfirmButtonDisable})
        *g = map.Remap(*g);
    StatAnim = map.Remap(StatAnim);
    StatDeltaAnim = map.Remap(StatDeltaAnim);
    PilotSkillAnim = map.Remap(PilotSkillAnim);
    RobotSkillAnim = map.Remap(RobotSkillAnim);
    for (auto* t : {&AttackPlusText, &AttackMinusText, &DefencePlusText, &DefenceMinusText, &MobilityPlusText, &MobilityMinusText,
                    &HpDeltaPlusText, &HpDeltaMinusText, &HpTooltipText, &HpTooltipHealthGrade, &HpTooltipLevel, &HpTooltipArmorType,
                    &HpTooltipRate, &InfoPilotName, &InfoRobotName, &InfoPilotLevel, &AscensionLevelText, &ResetAtkText, &ResetDefText,
                    &ResetMobText})
        *t = map.Remap(*t);
    for (auto* i : {&HpTooltipPilotIcon, &NotorietyImage, &ResetPilotThumbnail, &ResetRobotThumbnail}) *i = map.Remap(*i);
    for (auto* b : {&NotorietyButton, &ResetButton, &ConfirmButton, &ExperienceButton}) *b = map.Remap(*b);
    // A slot is a plain struct without a clone step of its own, so its four references are
    // remapped here.
    for (SkillSlot* s : {&PilotPassive, &PilotSkill1, &PilotSkill2, &RobotPassive, &RobotSkill1, &RobotSkill2}) {
        s->Toggle = map.Remap(s->Toggle);
        s->Image = map.Remap(s->Image);
        s->BeforeImage = map.Remap(s->BeforeImage);
        s->AfterImage = map.Remap(s->AfterImage);
    }
    SkillInfo = map.Remap(SkillInfo);
    // State of a visit is not copied. The models belong to the source page, and releasing them
    // from the copy would pull them out from under it.
    PilotModelObject.Reset();
    RobotModelObject.Reset();
    itemList.clear();
    // The subscription belongs to the source page; with the flag cleared, OnEnable subscribes the
    // copy itself.
    matchBound_ = false;
}
