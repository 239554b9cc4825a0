/*
 * Fills the list page with one pooled cell per pilot or robot, split into owned, not yet owned and
 * coming soon. OnEnter adapts the page to the unit kind, Setup rebuilds the whole list from
 * session and tables, and a change of order simply runs Setup again. Kind, order and selection
 * live in the view data, and a tapped cell passes on its place in the sorted list. Cells are
 * borrowed from the pool, so ClearList must give them back before each refill and on exit. The
 * "hint" routine locks dragging while it points at the first pilot.
 */
#include "client/Lobby/Screen/UnitSelect/UnitListScreen.h"

#include <fmt/format.h>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/LobbyPages.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Utilities/Constants.h"
#include "client/System/Prefs.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/UI/DravoUIExpansion/ScrollRectEnsureVisible.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StoredSettings.h"
#include "tables/AllTables.h"
#include "tables/Tables.h"

namespace {

using session_access::Session;

void SetListText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* x = t.Get()) x->SetText(text);
}
void ShowListPart(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
template <typename T>
void ShowListOf(const engine::Ref<T>& c, bool on) {
    if (T* x = c.Get()) x->GetGameObject().SetActive(on);
}

}  // namespace

// Turns the exception for view data of a wrong type into a log line and null; each caller here
// then returns without touching the page.
std::shared_ptr<UnitListScreen::Data> UnitListScreen::ListData() {
    try {
        return GetViewData<Data>();
    } catch (const std::bad_cast&) {
        rk::Log::Error("[UnitListScreen] view data of another page");
        return nullptr;
    }
}

// Takes the grids from their groups once, so that OnEnter can change their spacing. A guide
// already set by the prefab is kept; otherwise the children are searched, hidden ones included, as
// the guide may be inactive.
void UnitListScreen::OnCreate() {
    if (ObtainedUnitInfoGroup) ObtainedUnitGrid = engine::Ref<engine::GridLayoutGroup>(ObtainedUnitInfoGroup->GetComponent<engine::GridLayoutGroup>());
    if (NotObtainedUnitInfoGroup)
        NotObtainedUnitGrid = engine::Ref<engine::GridLayoutGroup>(NotObtainedUnitInfoGroup->GetComponent<engine::GridLayoutGroup>());
    if (ComingSoonUnitInfoGroup)
        ComingSoonUnitGrid = engine::Ref<engine::GridLayoutGroup>(ComingSoonUnitInfoGroup->GetComponent<engine::GridLayoutGroup>());
    if (!UnitListScreenGuide)
        if (auto* guide = GetGameObject().GetComponentInChildren<IUnitListScreenGuide>(true))
            UnitListScreenGuide = engine::Ref<IUnitListScreenGuide>(guide);
}

void UnitListScreen::OnEnter() {
    ScreenBase::OnEnter();
    const auto data = ListData();
    if (!data) return;
    const bool pilots = data->unitType == LobbyUnitType::Pilot;
    ShowListOf(UnitAlignButton, pilots);
    const float spacing = pilots ? PilotGridYSpacing : RobotGridYSpacing;
    for (auto* grid : {&ObtainedUnitGrid, &NotObtainedUnitGrid, &ComingSoonUnitGrid})
        if (engine::GridLayoutGroup* g = grid->Get()) g->spacing.y = spacing;
    if (engine::Button* align = UnitAlignButton.Get()) {
        // The click handler holds a reference and checks it instead of keeping a bare pointer, so
        // a late click finds null if the page is gone.
        const engine::Ref<UnitListScreen> self(this);
        DravoUIExtensions::SetListener(align->onClick, [self] {
            if (UnitListScreen* s = self.Get()) s->ChangeSortType();
        });
    }
    Setup();
    // Centring has to follow Setup, because only then do the cells exist and Setup itself scrolls
    // to the top.
    centred_.Reset();
    if (data->selectedId != -1) {
        UnitInfoButton* target = nullptr;
        // Id and NFT id must both match, since one pilot can be listed several times under
        // different keys. Only owned units are searched; for others the target stays null.
        for (const auto& b : obtainedUnitInfoList)
            if (b && b->UnitID() == data->selectedId && b->NftId() == data->selectedNftId) {
                target = b.Get();
                break;
            }
        centred_ = engine::Ref<UnitInfoButton>(target);
        if (engine::ScrollRect* list = UnitList.Get()) {
            if (auto* ensure = list->GetGameObject().GetComponent<ScrollRectEnsureVisible>())
                ensure->CenterOnItem(target != nullptr ? target->GetGameObject().GetRectTransform() : nullptr);
            // Position 1 is the top and 0 the bottom, so this moves the view slightly further
            // down: 0.50 becomes 0.48. At 0.02 or less it is left alone, as 0.01 would turn
            // negative.
            if (list->VerticalNormalizedPosition() > 0.02f) list->SetVerticalNormalizedPosition(list->VerticalNormalizedPosition() - 0.02f);
        }
    }
}

void UnitListScreen::OnExit() {
    ScreenBase::OnExit();
    // The routine holds a cell, so it must end before ClearList returns that cell to the pool,
    // where it may be handed out for another unit.
    StopRoutine("hint");
    ClearList();
}

// Can be called repeatedly: it drops the old cells, then fetches, fills and sorts in new ones. It
// leaves the list at the top and starts or ends the hint to suit the new content.
void UnitListScreen::Setup() {
    const auto data = ListData();
    if (!data) return;
    SetListText(UnitAlignText, Strings::Get(data->sort == SortedUnitIdList::SortType::LevelDesc ? "UI_Order_Level" : "UI_Order_Notoriety"));
    const bool pilots = data->unitType == LobbyUnitType::Pilot;
    const std::int32_t unitType = pilots ? 1 : 2;
    const auto list = SortedUnitIdList::GetIncludingNFT(unitType, data->sort, true);
    SessionData* session = Session();
    std::int32_t unlocked = 0, total = 0;
    if (pilots) {
        // A pilot can have a record, with collected points, without being unlocked, so the records
        // are tested with Exists and not just counted. The total takes release state 2 only: with
        // 5 unlocked, 12 released and 3 coming soon the page shows 5/12.
        if (session != nullptr && session->Pilot)
            for (const PilotData& p : session->Pilot->Entries) unlocked += session->Pilot->Exists(p.Id) ? 1 : 0;
        if (const auto& rows = Tables::Pilot())
            for (const PilotTableRow& r : rows->Rows()) total += r.ReleaseState == 2 ? 1 : 0;
        SetListText(Title, Strings::Get("Temp_RndUnlock_Pilot"));
        SetListText(NoUnitText, Strings::Get("UI_Unlocked_Rakmoor"));
        SetListText(ComingSoonText, Strings::Get("UI_ComingSoon_Rakmoor"));
    } else {
        // Every robot record counts as unlocked, whatever its level.
        unlocked = session != nullptr && session->Robot ? static_cast<std::int32_t>(session->Robot->Entries.size()) : 0;
        if (const auto& rows = Tables::Robot())
            for (const RobotTableRow& r : rows->Rows()) total += r.ReleaseState == 2 ? 1 : 0;
        SetListText(Title, Strings::Get("Temp_RndUnlock_Robot"));
        SetListText(NoUnitText, Strings::Get("UI_Unlocked_Robot"));
        SetListText(ComingSoonText, Strings::Get("UI_ComingSoon_Robot"));
        if (engine::Engine* eng = engine::Engine::CurrentOrNull()) eng->Settings().SetInt(Prefs::lobbyGuide_NewRobotEarned, 1);
    }
    SetListText(UnitCountText, fmt::format("{}/{}", unlocked, total));
    ClearList();
    // A target from the former fill would point the hint at a cell that may now show another unit.
    hintTarget_.Reset();
    // The groups are shown while they are filled (a hidden parent would clear a cell's selection).
    ShowListPart(NotObtainedUnitInfoGroup, true);
    ShowListPart(ComingSoonUnitInfoGroup, true);
    const engine::Ref<UnitListScreen> self(this);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& [unitId, key] = list[i];
        auto* button = InstancePool::Fetch<UnitInfoButton>(UnitInfoButton::ResourcePath, InstancePool::Category::Outgame);
        if (button == nullptr) {
            rk::Log::Error("[UnitListScreen.Setup] no cell at {}", UnitInfoButton::ResourcePath);
            return;
        }
        // The place of the first equal entry, which is i unless a pair of id and key is repeated:
        // with equal entries at 2 and 5, both cells open number 2.
        const std::int32_t index = static_cast<std::int32_t>(std::find(list.begin(), list.end(), list[i]) - list.begin());
        button->UpdateUI(unitId, key);
        if (engine::Button* b = button->Button.Get())
            DravoUIExtensions::SetListener(b->onClick, [self, index] {
                if (UnitListScreen* s = self.Get()) s->OpenInfo(index);
            });
        // A pilot needs matching id and key, so of several cells for one pilot only the chosen one
        // is marked; a robot needs the id alone. Both tests run on either page, which relies on
        // pilot and robot ids being distinct.
        const bool selected = session != nullptr && ((session->Pilot && unitId == session->Pilot->SelectedID &&
                                                       key == session->Pilot->SelectedNftId.value_or("")) ||
                                                      (session->Robot && unitId == session->Robot->SelectedID));
        button->SetIsSelected(selected);
        const bool has = session != nullptr && (pilots ? session->Pilot && session->Pilot->Has(unitId, key)
                                                       : session->Robot && session->Robot->Exists(unitId));
        engine::GameObject* parent = nullptr;
        if (has) {
            parent = ObtainedUnitInfoGroup.Get();
            obtainedUnitInfoList.emplace_back(button);
        } else {
            // If the lookup throws, the unit keeps state 2 and is listed as not obtained instead
            // of vanishing. Ownership was tested first, so an owned unit stays in the first group
            // whatever its release state.
            std::int32_t release = 2;
            try {
                release = Utilities::Unit::GetUnitReleaseState(unitId);
            } catch (const std::exception&) {
            }
            if (release == 1) {
                parent = ComingSoonUnitInfoGroup.Get();
                comingSoonUnitInfoList.emplace_back(button);
            } else {
                parent = NotObtainedUnitInfoGroup.Get();
                notObtainedUnitInfoList.emplace_back(button);
                // The hint is for a player who can unlock the first pilot but hasn't yet: the
                // record must hold at least the pieces asked for. At a price of 10, 10 points
                // qualify and 9 do not.
                if (unitId == Constants::FirstRakmoorId && session != nullptr && session->Pilot && !session->Pilot->Exists(unitId)) {
                    const PilotData* starter = session->Pilot->TryGet(unitId);
                    const PilotTableRow* row = Tables::Pilot() ? Tables::Pilot()->GetByUnitId(unitId) : nullptr;
                    if (starter != nullptr && row != nullptr && starter->Point >= row->AcquirePiecesPilot)
                        hintTarget_ = engine::Ref<UnitInfoButton>(button);
                }
            }
        }
        // With false the cell keeps its local values under the new parent; the scale is then set
        // to 1 because a pooled cell may bring another one from its last use.
        if (parent != nullptr) button->GetGameObject().SetParent(parent, false);
        button->GetGameObject().GetTransform().SetLocalScale({1, 1, 1});
    }
    if (engine::ScrollRect* scroll = UnitList.Get()) scroll->SetVerticalNormalizedPosition(1);
    const bool notObtained = !notObtainedUnitInfoList.empty(), comingSoon = !comingSoonUnitInfoList.empty();
    ShowListPart(NoUnitCutline, notObtained);
    ShowListOf(NoUnitText, notObtained);
    ShowListPart(NotObtainedUnitInfoGroup, notObtained);
    ShowListPart(ComingSoonCutine, comingSoon);
    ShowListOf(ComingSoonText, comingSoon);
    ShowListPart(ComingSoonUnitInfoGroup, comingSoon);
    // A hint from an earlier fill may still be waiting for its frame, so it is stopped before a
    // new one starts or the page goes without.
    StopRoutine("hint");
    if (hintTarget_) {
        StartRoutine(HintRoutine(hintTarget_), "hint");
    } else {
        // Also undoes an earlier hint: a routine stopped midway can have left the scroll view
        // disabled.
        if (IUnitListScreenGuide* guide = UnitListScreenGuide.Get()) guide->Hide();
        if (engine::ScrollRect* scroll = UnitListScroll.Get()) scroll->SetEnabled(true);
    }
}

// Dragging is locked before the wait, so the list can't be moved away meanwhile. The one frame
// gives the layout time to place the new cells; centring at once would use their old positions.
// The target is a reference, read only after the wait, in case the cell has gone.
engine::Routine UnitListScreen::HintRoutine(engine::Ref<UnitInfoButton> target) {
    if (engine::ScrollRect* scroll = UnitListScroll.Get()) scroll->SetEnabled(false);
    co_await engine::NextFrame{};
    UnitInfoButton* button = target.Get();
    if (engine::ScrollRect* list = UnitList.Get())
        if (auto* ensure = list->GetGameObject().GetComponent<ScrollRectEnsureVisible>())
            ensure->CenterOnItem(button != nullptr ? button->GetGameObject().GetRectTransform() : nullptr);
    const engine::Ref<UnitListScreen> self(this);
    // Handed to the guide, which calls it to free the list again; until then dragging stays off.
    auto enableDrag = [self] {
        if (UnitListScreen* s = self.Get())
            if (engine::ScrollRect* scroll = s->UnitListScroll.Get()) scroll->SetEnabled(true);
    };
    if (IUnitListScreenGuide* guide = UnitListScreenGuide.Get()) {
        guide->Refresh(button != nullptr ? button->GetGameObject().GetRectTransform() : nullptr, {}, enableDrag);
    } else {
        // No hint overlay on this page: nothing would ever end the hint, so the list stays draggable.
        rk::Log::Info("[UnitListScreen] no hint overlay; the list stays draggable");
        enableDrag();
    }
}

void UnitListScreen::ChangeSortType() {
    const auto data = ListData();
    if (!data) return;
    // The order is changed in the view data itself, where both Setup and OpenInfo read it, so the
    // detail page gets the same order as the list.
    data->sort = data->sort == SortedUnitIdList::SortType::LevelDesc ? SortedUnitIdList::SortType::TrophyDesc
                                                                      : SortedUnitIdList::SortType::LevelDesc;
    Setup();
}

// Cells go back to the pool and are not destroyed; references that have become null are skipped.
// Emptying the lists afterwards makes a second call harmless, as when OnExit is followed by Setup
// on the next visit.
void UnitListScreen::ClearList() {
    for (auto* list : {&obtainedUnitInfoList, &notObtainedUnitInfoList, &comingSoonUnitInfoList}) {
        for (auto& b : *list)
            if (UnitInfoButton* button = b.Get()) InstancePool::Release(&button->GetGameObject());
        list->clear();
    }
}

// The index has a meaning only together with kind and order, so all three are passed on.
void UnitListScreen::OpenInfo(std::int32_t index) {
    const auto data = ListData();
    if (!data) return;
    auto info = std::make_shared<UnitInfoScreenData>();
    info->index = index;
    info->unitType = data->unitType;
    info->sort = data->sort;
    LobbyPages::OpenScreen(LobbyScreenPaths::UnitInfo, info);
}

// A copied page still refers to the parts of its source until each reference is remapped, so a new
// reference field must be added here too. The three grids are missing on purpose of no remapping:
// OnCreate takes them from the groups.
void UnitListScreen::OnCloned(const engine::CloneMap& map) {
    ScreenBase::OnCloned(map);
    for (auto* t : {&Title, &UnitCountText, &UnitAlignText, &NoUnitText, &ComingSoonText}) *t = map.Remap(*t);
    UnitAlignButton = map.Remap(UnitAlignButton);
    for (auto* g : {&ObtainedUnitInfoGroup, &NotObtainedUnitInfoGroup, &ComingSoonUnitInfoGroup, &NoUnitCutline, &ComingSoonCutine})
        *g = map.Remap(*g);
    UnitList = map.Remap(UnitList);
    UnitListScroll = map.Remap(UnitListScroll);
    UnitListScreenGuide = map.Remap(UnitListScreenGuide);
}
