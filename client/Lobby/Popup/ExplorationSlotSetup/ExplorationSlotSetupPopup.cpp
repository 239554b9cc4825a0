/*
 * Lets the player choose a crew for an exploration slot and send it off. Setup reads the mission
 * row, then fetches empty crew places and one cell per candidate pilot from the instance pool.
 * Candidate records and cells are parallel lists, and a crew place refers to its pilot by index
 * into them, with -1 meaning empty. A click on a candidate fills or empties a place, after which
 * the chances and duration are worked out anew from the places. The start button sends the crew
 * once no place is empty, and the popup closes when the reply reports success.
 */
#include "client/Lobby/Popup/ExplorationSlotSetup/ExplorationSlotSetupPopup.h"

#include <cmath>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/LobbyPageFrame.h"
#include "client/Lobby/LobbyWidgets.h"
#include "client/Lobby/SortedUnitIdList.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Popup/BackButtonOverrideHandler.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/System/TimeFormatter.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/User/ExplorationStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "protocol/records/RecordAccess.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "tables/ExplorationTables.h"
#include "tables/GrowthTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

using session_access::Session;

// Answers false when there is no session or exploration data, so a candidate then counts as free.
bool IsDeployed(std::int32_t pilotId, const std::string& nftKey) {
    SessionData* session = Session();
    return session != nullptr && session->Exploration && session->Exploration->IsAlreadyDeployed(pilotId, nftKey);
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.Get()) g->SetActive(active);
}

// A null result is passed straight on to SetSprite by the callers here.
std::shared_ptr<engine::Sprite> AtlasSprite(AtlasManager::eAtlasTypes type, const std::string& name) {
    AtlasManager* atlas = AtlasManager::Instance();
    return atlas != nullptr ? atlas->GetSpriteFromAtlasType(type, name, true) : nullptr;
}

// Grey is only a look: the effect doesn't stop clicks, so OnClickStart checks the crew for itself.
void SetGrey(const engine::Ref<engine::UIEffect>& effect, bool grey) {
    if (engine::UIEffect* e = effect.Get()) {
        e->SetEnabled(grey);
        e->SetGrayscaleFactor(grey ? 1.0f : 0.0f);
    }
}

}  // namespace

// A pilot without an NFT record gives an empty key. The deployed check and the start request both
// use this form.
std::string ExplorationSlotSetupPopup::SlotFullInfo::NftKey() const { return NftInfo ? std::string(rk::proto::OrDefault(NftInfo->nftId)) : std::string(); }

// ---- marks, cells and places ---------------------------------------------------------------------

void ExplorationPilotMarks::Remap(const engine::CloneMap& map) {
    // The marks are held by value in the candidate cell and the crew place, so their OnCloned
    // methods have to call this; otherwise a clone would draw on the prefab's widgets.
    Thumbnail = map.Remap(Thumbnail);
    LevelText = map.Remap(LevelText);
    AscensionLevelText = map.Remap(AscensionLevelText);
    AscensionLevelGroup = map.Remap(AscensionLevelGroup);
    BuffTime = map.Remap(BuffTime);
    BuffSuccess = map.Remap(BuffSuccess);
    BuffGreat = map.Remap(BuffGreat);
}

// Draws a pilot the same way in the candidate list and in a crew place. It is const because it
// changes only the widgets behind the references.
void ExplorationPilotMarks::Show(const ExplorationSlotSetupPopup::SlotFullInfo& info) const {
    if (engine::Image* i = Thumbnail.Get())
        i->SetSprite(info.Row != nullptr ? AtlasSprite(AtlasManager::eAtlasTypes::UI_UnitSkin, std::string(info.Row->Thumbnail)) : nullptr);
    // The NFT record's level wins over the pilot data, and 0 stands in when neither exists. An NFT
    // record at level 30 shows 30 whatever PilotData holds.
    const std::int32_t level = info.NftInfo ? info.NftInfo->level : info.PilotData ? info.PilotData->Lv : 0;
    if (engine::Text* t = LevelText.Get()) t->SetText(std::to_string(level));
    // Only NFT pilots show an ascension level. For others the group is hidden, so the old number
    // in its text doesn't matter.
    SetActive(AscensionLevelGroup, info.NftInfo.has_value());
    if (info.NftInfo)
        if (engine::Text* t = AscensionLevelText.Get()) t->SetText(std::to_string(info.NftInfo->ascensionLevel));
    // Each badge appears for a bonus above zero; how large the bonus is isn't shown.
    SetActive(BuffTime, info.ExploreTimeBonusValue > 0);
    SetActive(BuffSuccess, info.SuccessRateBonusValue > 0);
    SetActive(BuffGreat, info.GreatRateBonusValue > 0);
}

void ExplorationSlotSetupPopupUnitElement::OnCloned(const engine::CloneMap& map) {
    Button = map.Remap(Button);
    Marks.Remap(map);
    AlreadyDeployed = map.Remap(AlreadyDeployed);
    Selected = map.Remap(Selected);
}

// The flag and the highlight change together here, so callers should not switch the highlight
// directly.
void ExplorationSlotSetupPopupUnitElement::SetIsSelected(bool value) {
    isSelected = value;
    SetActive(Selected, value);
}

// Cells are reused from the pool and may carry an earlier selection, so that is cleared first. The
// index must be the position of this record in slotFullInfoList, as crew places copy it.
void ExplorationSlotSetupPopupUnitElement::Setup(const ExplorationSlotSetupPopup::SlotFullInfo& info, std::int32_t index) {
    SetIsSelected(false);
    ListIndex = index;
    Marks.Show(info);
    // Marked when the cell is set up, while OnClickCandidate asks again at the time of the click.
    SetActive(AlreadyDeployed, info.PilotData && IsDeployed(info.PilotData->Id, info.NftKey()));
}

void ExplorationSelectedPilotSlot::OnCloned(const engine::CloneMap& map) {
    VisibleOnlyWhenActiveGroup = map.Remap(VisibleOnlyWhenActiveGroup);
    Marks.Remap(map);
}

// Passing null, -1 and false empties the place. The old marks are not erased then, but they sit
// beneath the group that is switched off, so they disappear with it.
void ExplorationSelectedPilotSlot::Setup(const ExplorationSlotSetupPopup::SlotFullInfo* info, std::int32_t index, bool isSelected) {
    ListIndex = index;
    IsSelected = isSelected;
    SetActive(VisibleOnlyWhenActiveGroup, isSelected);
    if (info != nullptr) Marks.Show(*info);
}

// ---- the popup -----------------------------------------------------------------------------------

void ExplorationSlotSetupPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    Background = map.Remap(Background);
    Name = map.Remap(Name);
    EstimatedTime = map.Remap(EstimatedTime);
    SuccessRate = map.Remap(SuccessRate);
    LevelRequired = map.Remap(LevelRequired);
    SlotLayout = map.Remap(SlotLayout);
    FirstRow = map.Remap(FirstRow);
    SecondRow = map.Remap(SecondRow);
    UnitListGroup = map.Remap(UnitListGroup);
    StartExplorationButton = map.Remap(StartExplorationButton);
    StartButtonGrey = map.Remap(StartButtonGrey);
}

// Gathers the reward cells once and keeps them for later openings. Inactive ones are included, and
// their order matters: Setup fills them as failure, success and great success.
void ExplorationSlotSetupPopup::CollectRewards() {
    if (!rewardElements.empty()) return;
    for (::ItemReward* reward : GetGameObject().GetComponentsInChildren<::ItemReward>(true)) rewardElements.emplace_back(reward);
}

// Estimates from the crew's summed levels and bonuses. Each missing level costs ReduceValue
// percent: with SuccessValue 100, levels summing to 80, ReduceValue 2 and a bonus of 5, the
// shortfall is 20 and the chance 100 - 40 + 5 = 65.
ExplorationSlotSetupPopup::Estimate ExplorationSlotSetupPopup::EstimateCrew(const ExplorationTableRow& row, std::int32_t levelSum,
                                                                          std::int32_t successBonus, std::int32_t greatBonus,
                                                                          std::int32_t timeBonus) {
    Estimate e;
    // Negative when the crew has more levels than needed; a positive ReduceValue then lifts the
    // raw value above 100, which the clamp below cuts off.
    const float shortfall = static_cast<float>(row.SuccessValue - levelSum);
    // Rounded down, so 99.9 counts as 99 and doesn't open the great chance.
    const float raw = std::floor(100.0f - row.ReduceValue * shortfall + static_cast<float>(successBonus));
    // A value outside the integers (a NaN or huge ReduceValue) reads as no chance.
    const std::int32_t x = std::isfinite(raw) && std::fabs(raw) < 2.0e9f ? static_cast<std::int32_t>(raw) : 0;
    // Keeps the displayed chance within 0 to 100, however large the shortfall or bonus.
    e.successChance = std::clamp(x, 0, 100);
    // A great success is possible only at a full success chance, and then starts at 10: a bonus of
    // 15 gives 25, but at 99 percent it gives 0. The sum is made in 64 bits so that a huge bonus
    // can't overflow.
    const std::int64_t great = x >= 100 ? static_cast<std::int64_t>(greatBonus) + 10 : 0;
    e.greatChance = static_cast<std::int32_t>(std::min<std::int64_t>(great, 100));
    // The bonus is a percentage off the mission time: 3600 seconds with a bonus of 25 become 2700.
    e.seconds = static_cast<float>(row.SendTime) * (1.0f - static_cast<float>(timeBonus) / 100.0f);
    return e;
}

// Adds up the first ascensionLevel rows of the group, in table order. At level 2, rows of +5
// success, +3 great and +10 time yield the first two only. The values are added to what info
// already holds, so it should be called once per fresh record.
void ExplorationSlotSetupPopup::AddAscensionBonuses(SlotFullInfo& info, std::int32_t ascensionGroup, std::int32_t ascensionLevel) {
    const auto& table = Tables::AscensionGroup();
    if (!table) return;
    std::int32_t taken = 0;
    for (const AscensionGroupTableRow& r : table->Rows()) {
        if (r.Group != ascensionGroup) continue;
        // Counts matching rows as they are met, so level 0 takes none. A row whose type is not
        // handled below still uses up one level.
        if (taken++ >= ascensionLevel) break;
        switch (r.AscensionTypeId) {
            case 101: info.SuccessRateBonusValue += r.Value; break;
            case 102: info.GreatRateBonusValue += r.Value; break;
            case 103: info.ExploreTimeBonusValue += r.Value; break;
            default: break;
        }
    }
}

// Prepares the popup for a slot and may run again on the same instance, so places and cells from
// the previous opening go back to the pool before new ones are fetched.
void ExplorationSlotSetupPopup::Setup(const C2G::PExplorationSlot& slotData) {
    const auto& table = Tables::Exploration();
    const ExplorationTableRow* row = table ? table->GetById(slotData.explorationMasterID) : nullptr;
    // Leaves before anything is changed, so the popup stays open with its previous content.
    if (row == nullptr) {
        rk::Log::Warning("[ExplorationSlotSetupPopup.Setup] no exploration row {}", slotData.explorationMasterID);
        return;
    }
    // Kept for the click handlers, which run after the slotData reference has gone.
    slotData_ = slotData;
    if (engine::Text* t = Name.Get()) t->SetText(Strings::Get(row->Name));
    if (engine::Image* i = Background.Get())
        i->SetSprite(AtlasSprite(AtlasManager::eAtlasTypes::UI_Outgame, ExplorationTableExtension::BackgroundSprite(*row)));
    if (engine::Text* t = LevelRequired.Get()) t->SetText(std::to_string(row->SuccessLevel));
    CollectRewards();
    // The order has to match the reward cells from left to right: failure, success, great success.
    const std::array<std::pair<std::int32_t, std::int32_t>, 3> rewards{
        {{row->RewardFail, row->RewardFailAmount}, {row->RewardSuccess, row->RewardSuccessAmount}, {row->RewardGreat, row->RewardGreatAmount}}};
    // Bounded by both lists, so a prefab with fewer reward cells simply shows fewer rewards.
    for (std::size_t k = 0; k < rewards.size() && k < rewardElements.size(); ++k)
        if (::ItemReward* r = rewardElements[k].Get()) r->SetData(rewards[k].first, rewards[k].second);

    // Crew places.
    for (auto& place : selectedPilotSlots)
        if (ExplorationSelectedPilotSlot* p = place.Get()) InstancePool::Release(&p->GetGameObject());
    // The released places must leave the list as well, or the next crew would be counted together
    // with them.
    selectedPilotSlots.clear();
    required_ = row->PilotAmount;
    // The table may ask for more pilots than the popup has room for; the number is then cut, and
    // the crew is complete at MaxSlotCount.
    if (required_ > static_cast<std::int32_t>(MaxSlotCount)) {
        rk::Log::Warning("[ExplorationSlotSetupPopup.Setup] exploration {} asks for {} pilots; {} places are used", row->Id, required_,
                         MaxSlotCount);
        required_ = static_cast<std::int32_t>(MaxSlotCount);
    }
    // A negative amount in the table would otherwise travel on into the row split and the
    // comparisons with the place count.
    if (required_ < 0) required_ = 0;
    SetActive(SecondRow, required_ > 4);
    // Half the places, rounded up: 5 pilots split into 3 and 2, 7 into 4 and 3.
    const std::int32_t firstRowCount = static_cast<std::int32_t>(std::ceil(static_cast<double>(required_) * 0.5));
    for (std::int32_t k = 0; k < required_; ++k) {
        // Up to four places share the first row, because the second is hidden then. For 4 the half
        // would be 2, and without the second test two places would land in the hidden row.
        engine::GameObject* parent = (k < firstRowCount || required_ < 5) ? FirstRow.Get() : SecondRow.Get();
        auto* place = InstancePool::Fetch<ExplorationSelectedPilotSlot>(ExplorationSelectedPilotSlot::ResourcePath,
                                                                       InstancePool::Category::Outgame, parent);
        // Stopping here leaves fewer places than required_, so the start button stays grey and
        // OnClickStart refuses.
        if (place == nullptr) {
            rk::Log::Error("[ExplorationSlotSetupPopup.Setup] no crew place prefab");
            break;
        }
        // Resets the scale, which a reused object may bring along from its earlier use or parent.
        place->GetGameObject().GetTransform().SetLocalScale({1, 1, 1});
        // A place from the pool may still hold the index of an earlier pilot; -1 marks it free.
        place->Setup(nullptr, -1, false);
        selectedPilotSlots.emplace_back(place);
    }
    // Arranges the new places now rather than leaving them to a later layout pass.
    if (engine::GameObject* layout = SlotLayout.Get())
        if (engine::RectTransform* rect = layout->GetRectTransform()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);

    // Candidates: record i belongs to element i of this opening.
    for (auto& element : unitListElements)
        if (ExplorationSlotSetupPopupUnitElement* e = element.Get()) InstancePool::Release(&e->GetGameObject());
    // Cleared together with the records below, because the two lists share their indexes.
    unitListElements.clear();
    slotFullInfoList.clear();
    // No pilot has been chosen yet, so the button starts out grey.
    SetGrey(StartButtonGrey, true);
    SessionData* session = Session();
    const auto& pilots = Tables::Pilot();
    const auto candidates = SortedUnitIdList::GetIncludingNFT(1, SortedUnitIdList::SortType::LevelDesc, false);
    for (const auto& [unitId, nftKey] : candidates) {
        SlotFullInfo info;
        // May be null for a unit without a pilot row; the cell then has no picture and gets no
        // ascension bonuses.
        info.Row = pilots ? pilots->GetByUnitId(unitId) : nullptr;
        // Turns an empty key into an absent one, which is how the pilot lookup below tells
        // ordinary pilots from NFT ones.
        const std::optional<std::string> key = nftKey.empty() ? std::nullopt : std::optional<std::string>(nftKey);
        if (session != nullptr && session->Pilot) {
            info.PilotData = session->Pilot->Get(unitId, key);
            if (key)
                if (const C2G::PNftPilotInfo* nft = session->Pilot->TryGetNftInfo(*key)) info.NftInfo = *nft;
        }
        // Ascension bonuses need both the NFT's level and the group named in the pilot row, so
        // ordinary pilots keep their bonuses as they are.
        if (info.NftInfo && info.Row != nullptr) AddAscensionBonuses(info, info.Row->AscensionGroupId, info.NftInfo->ascensionLevel);
        auto* element = InstancePool::Fetch<ExplorationSlotSetupPopupUnitElement>(ExplorationSlotSetupPopupUnitElement::ResourcePath,
                                                                                 InstancePool::Category::Outgame, UnitListGroup.Get());
        // Leaves before the record is stored, so both lists still have the same length.
        if (element == nullptr) {
            rk::Log::Error("[ExplorationSlotSetupPopup.Setup] no candidate prefab");
            break;
        }
        // Taken before the push, so it is the position the record is about to get.
        const std::size_t index = slotFullInfoList.size();
        slotFullInfoList.push_back(std::move(info));
        // Reads the stored record because info has just been moved from. The reference is used
        // only during this call, as later pushes may move the records in memory.
        element->Setup(slotFullInfoList.back(), static_cast<std::int32_t>(index));
        // The listener captures the index and a checked reference to the popup, since a pooled
        // cell can outlive this opening.
        if (engine::Button* b = element->Button.Get())
            DravoUIExtensions::SetListener(b->onClick, [self = engine::Ref<ExplorationSlotSetupPopup>(this), index] {
                if (ExplorationSlotSetupPopup* p = self.Get()) p->OnClickCandidate(index);
            });
        unitListElements.emplace_back(element);
    }
    if (engine::Button* b = StartExplorationButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self = engine::Ref<ExplorationSlotSetupPopup>(this)] {
            if (ExplorationSlotSetupPopup* p = self.Get()) p->OnClickStart();
        });
    // Shows the values for an empty crew: the full mission time, and no success rate.
    UpdateDynamicValues(slotData);
}

// Toggles a candidate: a selected one leaves its place, an unselected one takes the first free
// place. Afterwards the start button and the estimate are brought up to date, even if nothing
// changed.
void ExplorationSlotSetupPopup::OnClickCandidate(std::size_t listIndex) {
    if (listIndex >= slotFullInfoList.size() || listIndex >= unitListElements.size()) return;
    ExplorationSlotSetupPopupUnitElement* element = unitListElements[listIndex].Get();
    if (element == nullptr) return;
    const SlotFullInfo& info = slotFullInfoList[listIndex];
    // Falls back from the pilot data to the table row and finally to 0, so the deployed check has
    // an id in every case.
    const std::int32_t pilotId = info.PilotData ? info.PilotData->Id : info.Row != nullptr ? info.Row->UnitId : 0;
    // The message says that a unit already sent out can't be registered for another mission. The
    // click changes nothing else.
    if (IsDeployed(pilotId, info.NftKey())) {
        rk::Log::Info("이미 파견된 유닛은 다른 파견 임무에 등록할 수 없습니다.");
        return;
    }
    bool found = false;
    for (std::size_t k = 0; k < selectedPilotSlots.size() && static_cast<std::int32_t>(k) < required_; ++k) {
        ExplorationSelectedPilotSlot* place = selectedPilotSlots[k].Get();
        if (place == nullptr) continue;
        if (element->IsSelected()) {
            // The shared list index identifies the pilot, so only the place holding this very
            // candidate is emptied. The others keep their positions, and a gap may remain in the
            // middle.
            if (place->ListIndex != element->ListIndex) continue;
            place->Setup(nullptr, -1, false);
        } else {
            // Skips occupied places, so a gap left by a removed pilot is filled before later free
            // places.
            if (place->ListIndex >= 0) continue;
            place->Setup(&info, element->ListIndex, true);
        }
        found = true;
        // One click affects one place; going on would put the same pilot into every free place.
        break;
    }
    // Changed only if a place was found. With three places all taken, a click on a fourth
    // candidate leaves its highlight off.
    if (found) element->SetIsSelected(!element->IsSelected());
    // Complete means enough places exist and none is empty; the first test matters when Setup
    // couldn't fetch them all.
    bool full = static_cast<std::int32_t>(selectedPilotSlots.size()) >= required_;
    for (const auto& place : selectedPilotSlots)
        if (place && place->ListIndex < 0) full = false;
    SetGrey(StartButtonGrey, !full);
    UpdateDynamicValues(slotData_);
}

// Sums the crew from the places afresh each time rather than adjusting running totals, so removing
// a pilot needs no special handling.
void ExplorationSlotSetupPopup::UpdateDynamicValues(const C2G::PExplorationSlot& slotData) {
    const auto& table = Tables::Exploration();
    const ExplorationTableRow* row = table ? table->GetById(slotData.explorationMasterID) : nullptr;
    if (row == nullptr) return;
    std::int32_t L = 0, S = 0, G = 0, T = 0;
    for (const auto& ref : selectedPilotSlots) {
        const ExplorationSelectedPilotSlot* place = ref.Get();
        // Empty places contribute nothing, and an index beyond the current records is ignored too.
        if (place == nullptr || place->ListIndex < 0 || static_cast<std::size_t>(place->ListIndex) >= slotFullInfoList.size()) continue;
        const SlotFullInfo& info = slotFullInfoList[static_cast<std::size_t>(place->ListIndex)];
        L += info.PilotData ? info.PilotData->Lv : 0;
        S += info.SuccessRateBonusValue;
        G += info.GreatRateBonusValue;
        T += info.ExploreTimeBonusValue;
    }
    const Estimate e = EstimateCrew(*row, L, S, G, T);
    // The rate stays hidden until the chosen pilots' levels add up to more than zero.
    if (engine::Text* t = SuccessRate.Get()) {
        t->GetGameObject().SetActive(L > 0);
        // One text serves both chances. A great chance exists only when the success chance is
        // already 100, so showing it instead loses nothing.
        t->SetText(e.greatChance >= 1 ? Strings::Format("Exploration_Chance_Big", e.greatChance)
                                      : Strings::Format("Exploration_Chance", e.successChance));
    }
    if (engine::Text* t = EstimatedTime.Get()) t->SetText(TimeFormatter::GetRemainingTimeString(e.seconds, false));
}

// Builds the crew from the places and asks for the exploration to start. It makes its own checks,
// as a grey button can still be clicked.
void ExplorationSlotSetupPopup::OnClickStart() {
    std::vector<C2G::PExplorationPilot> pilots;
    for (std::size_t k = 0; k < selectedPilotSlots.size(); ++k) {
        const ExplorationSelectedPilotSlot* place = selectedPilotSlots[k].Get();
        // A single empty place abandons the whole start; a partial crew is never sent.
        if (place == nullptr || place->ListIndex < 0 || static_cast<std::size_t>(place->ListIndex) >= slotFullInfoList.size()) return;
        const SlotFullInfo& info = slotFullInfoList[static_cast<std::size_t>(place->ListIndex)];
        if (!info.PilotData) continue;
        C2G::PExplorationPilot p;
        p.pilotMasterID = info.PilotData->Id;
        p.nftID = info.NftKey();
        pilots.push_back(std::move(p));
    }
    // Catches the case where fewer places were fetched than the mission needs, which the loop
    // can't notice.
    if (static_cast<std::int32_t>(selectedPilotSlots.size()) < required_) return;
    SessionData* session = Session();
    if (session == nullptr || !session->Exploration) return;
    // The popup stays open until the result is known, and a refusal leaves the chosen crew in
    // place. It may be gone by the time the result arrives, hence the checked reference.
    session->Exploration->StartExploration(slotData_.slotIndex, std::move(pilots), [self = engine::Ref<ExplorationSlotSetupPopup>(this)](bool ok) {
        if (!ok) {
            rk::Log::Warning("[StartExploration] Deploy failed");
            return;
        }
        // The toast comes from the popup manager, so it appears even if this popup no longer
        // exists.
        if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(Strings::Get("Exploration_ToastMsg_Confirm"), 2);
        if (ExplorationSlotSetupPopup* p = self.Get()) p->Close();
    });
}

// ---- prefabs -------------------------------------------------------------------------------------

namespace {

using namespace engine::uibuild;
using engine::Color;

// Creates the pilot marks beneath root, scaled to a square of the given size, and returns
// references to them. For size 96 the thumbnail gets 84 by 72, for size 80 it gets 68 by 56.
ExplorationPilotMarks BuildMarks(engine::GameObject& root, float size) {
    ExplorationPilotMarks m;
    auto& thumb = Picture(root, "Thumbnail", {0, 6}, {size - 12, size - 24});
    thumb.SetPreserveAspect(true);
    m.Thumbnail = RefOf(thumb);
    m.LevelText = RefOf(Label(root, "LevelText", {0, -size / 2 + 10}, 14, {size, 18}));
    engine::GameObject& asc = Box(root, "AscensionLevelGroup", {size / 2 - 12, size / 2 - 12}, {22, 22});
    Fill(asc, Color::FromBytes(160, 90, 220)).SetRaycastTarget(false);
    m.AscensionLevelGroup = RefOf(asc);
    m.AscensionLevelText = RefOf(Label(asc, "AscensionLevelText", {0, 0}, 13, {22, 22}));
    const char* names[3] = {"BuffTime", "BuffSuccess", "BuffGreat"};
    const Color colours[3] = {Color::FromBytes(90, 170, 240), Color::FromBytes(90, 210, 120), Color::FromBytes(240, 190, 60)};
    // Names, colours and references run in parallel, so an entry must be added or moved in all
    // three arrays.
    engine::Ref<engine::GameObject>* refs[3] = {&m.BuffTime, &m.BuffSuccess, &m.BuffGreat};
    for (int k = 0; k < 3; ++k) {
        // Stacks the badges downwards at the left: for size 96 they sit at x -39 and y 39, 23 and
        // 7. They are 14 high and 16 apart, which leaves a gap of 2.
        engine::GameObject& b = Box(root, names[k], {-size / 2 + 9, size / 2 - 9 - 16.0f * static_cast<float>(k)}, {14, 14});
        Fill(b, colours[k]).SetRaycastTarget(false);
        *refs[k] = RefOf(b);
    }
    return m;
}

void BuildElement(engine::GameObject& root) {
    root.MakeRect().SetSizeDelta({96, 96});
    // Tells a layout group the preferred size, which matches the cell's own.
    auto& layout = root.AddComponent<engine::LayoutElement>();
    layout.preferredWidth = 96;
    layout.preferredHeight = 96;
    auto& fill = Fill(root, Color::FromBytes(50, 64, 96));
    auto& element = root.AddComponent<ExplorationSlotSetupPopupUnitElement>();
    auto& button = root.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&fill);
    element.Button = RefOf(button);
    // Built before the two overlays, so that they are later siblings and draw over the picture.
    element.Marks = BuildMarks(root, 96);
    engine::GameObject& deployed = Box(root, "AlreadyDeployed", {0, 0}, {96, 96});
    // The overlays cover the whole cell; as raycast targets they would catch the clicks meant for
    // the button on the root.
    Fill(deployed, Color{0, 0, 0, 0.6f}).SetRaycastTarget(false);
    Label(deployed, "Label", {0, 0}, 14, {90, 30}).SetText(Strings::Get("Exploration_AlreadyDeployed"));
    deployed.SetActive(false);
    element.AlreadyDeployed = RefOf(deployed);
    engine::GameObject& selected = Box(root, "Selected", {0, 0}, {96, 96});
    Fill(selected, Color{1, 0.8f, 0.2f, 0.35f}).SetRaycastTarget(false);
    // Starts hidden like the deployed overlay, until a click selects the cell.
    selected.SetActive(false);
    element.Selected = RefOf(selected);
}

void BuildPlace(engine::GameObject& root) {
    root.MakeRect().SetSizeDelta({80, 80});
    auto& layout = root.AddComponent<engine::LayoutElement>();
    layout.preferredWidth = 80;
    layout.preferredHeight = 80;
    Fill(root, Color::FromBytes(24, 32, 50)).SetRaycastTarget(false);
    auto& place = root.AddComponent<ExplorationSelectedPilotSlot>();
    engine::GameObject& active = Box(root, "VisibleOnlyWhenActiveGroup", {0, 0}, {80, 80});
    place.VisibleOnlyWhenActiveGroup = RefOf(active);
    // The marks are children of the switchable group rather than of the root, so one SetActive
    // hides them while the frame of an empty place stays visible.
    place.Marks = BuildMarks(active, 80);
    active.SetActive(false);
}

// A centred row for crew places. Controlling and expanding the children is switched off so that
// they keep their own 80 by 80 size and stay close together.
engine::GameObject& Row(engine::GameObject& parent, const char* name) {
    engine::GameObject& row = Box(parent, name, {0, 0}, {400, 80});
    auto& layout = row.AddComponent<engine::HorizontalLayoutGroup>();
    layout.spacing = 8;
    layout.childAlignment = engine::TextAnchor::MiddleCenter;
    layout.childControlWidth = false;
    layout.childControlHeight = false;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    return row;
}

void BuildPopup(engine::GameObject& root) {
    root.MakeRect().SetSizeDelta({1000, 600});
    Fill(root, Color::FromBytes(30, 42, 62));
    auto& popup = root.AddComponent<ExplorationSlotSetupPopup>();
    auto& bg = Picture(root, "Background", {-250, 150}, {460, 260});
    bg.SetPreserveAspect(true);
    popup.Background = RefOf(bg);
    popup.Name = RefOf(Label(root, "Name", {-250, 265}, 28, {460, 44}));
    popup.LevelRequired = RefOf(Label(root, "LevelRequired", {-420, 40}, 20, {100, 30}));
    Label(root, "LevelRequiredLabel", {-300, 40}, 18, {160, 30}).SetText(Strings::Get("Exploration_LevelRequired"));
    // Tall enough for both rows: 80 + 8 + 80 makes 168 of the 176 available.
    engine::GameObject& slots = Box(root, "SlotLayout", {-250, -90}, {460, 176});
    auto& v = slots.AddComponent<engine::VerticalLayoutGroup>();
    v.spacing = 8;
    v.childAlignment = engine::TextAnchor::MiddleCenter;
    v.childControlWidth = false;
    v.childControlHeight = false;
    v.childForceExpandWidth = false;
    v.childForceExpandHeight = false;
    popup.SlotLayout = RefOf(slots);
    popup.FirstRow = RefOf(Row(slots, "FirstRow"));
    popup.SecondRow = RefOf(Row(slots, "SecondRow"));
    const float xs[3] = {-380, -250, -120};
    // Created from left to right in the order in which Setup hands out the rewards; rearranging
    // them would show rewards under the wrong outcome.
    for (int k = 0; k < 3; ++k) BuildItemReward(root, "Reward" + std::to_string(k + 1), {xs[k], -230}, 72);
    popup.SuccessRate = RefOf(Label(root, "SuccessRate", {250, -200}, 22, {440, 32}));
    popup.EstimatedTime = RefOf(Label(root, "EstimatedTime", {250, -230}, 20, {440, 30}));
    engine::GameObject& list = Box(root, "UnitListGroup", {250, 70}, {440, 400});
    // The width of 440 holds four cells a line: 4 times 96 plus 3 gaps of 10 makes 414, and a
    // fifth would need 520.
    auto& grid = list.AddComponent<engine::GridLayoutGroup>();
    grid.cellSize = {96, 96};
    grid.spacing = {10, 10};
    popup.UnitListGroup = RefOf(list);
    engine::GameObject& start = Box(root, "StartExplorationButton", {250, -268}, {260, 56});
    auto& startFill = Fill(start, Color::FromBytes(242, 178, 40));
    auto& startButton = start.AddComponent<engine::Button>();
    startButton.targetGraphic = engine::Ref<engine::Graphic>(&startFill);
    Label(start, "Label", {0, 0}, 22, {260, 56}).SetText(Strings::Get("Exploration_Start"));
    popup.StartExplorationButton = RefOf(startButton);
    // The effect sits on the button's own object and is switched through SetGrey as the crew fills
    // or empties.
    popup.StartButtonGrey = RefOf(start.AddComponent<engine::UIEffect>());
    engine::GameObject& close = Box(root, "CloseButton", {470, 270}, {50, 50});
    auto& closeFill = Fill(close, Color::FromBytes(200, 70, 70));
    auto& closeButton = close.AddComponent<engine::Button>();
    closeButton.targetGraphic = engine::Ref<engine::Graphic>(&closeFill);
    Label(close, "X", {0, 0}, 26, {50, 50}).SetText("X");
    close.AddComponent<BackButtonOverrideHandler>();
    popup.CloseButton = RefOf(closeButton);
}

}  // namespace

// The popup is of no use without the other two: Setup fetches its candidate cells and crew places
// by these paths, so all three are registered together.
void RegisterExplorationSlotSetupPopup() {
    engine::RegisterPrefab(ExplorationSlotSetupPopup::ResourcePath, BuildPopup);
    engine::RegisterPrefab(ExplorationSlotSetupPopupUnitElement::ResourcePath, BuildElement);
    engine::RegisterPrefab(ExplorationSelectedPilotSlot::ResourcePath, BuildPlace);
}
