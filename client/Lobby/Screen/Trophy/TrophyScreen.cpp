/*
 * Runs the trophy road page: a list of units, a header with trophy count and fill, and a panel of
 * reward steps with a pin button at either side. A selection in the list reaches
 * TrophyScreen::OnSelectionChanged, which stores the id in the view data and feeds both header and
 * reward panel from it. A negative unit id stands for the player's total road, which has its own
 * entry at the top of the list. The free functions turn session and table data into rows, counts
 * and fill, and give zero or an empty result when that data is absent. List items, toggles and
 * view data all carry the selection, so they have to change together.
 */
#include "client/Lobby/Screen/Trophy/TrophyScreen.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "client/Lobby/LobbyPages.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Popup/SelectableSound.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/User/ItemStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/SessionData.h"
#include "client/User/TrophyStructure.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScrollView.h"
#include "platform/tween/Ease.h"
#include "protocol/records/RecordAccess.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

using session_access::Session;

// Null covers a missing session, missing pilot data and a negative id, so callers may pass -1 for
// the total road without a check of their own. The entry belongs to the session; callers here read
// it at once and do not keep it.
const PilotData* Entry(std::int32_t pilotId) {
    SessionData* session = Session();
    return session != nullptr && session->Pilot && pilotId >= 0 ? session->Pilot->TryGet(pilotId) : nullptr;
}

std::shared_ptr<engine::Sprite> SpriteAt(const std::string& path);
// The picture under its name as written, else the content's file of that name.
std::shared_ptr<engine::Sprite> Sprite(const std::string& path) {
    if (auto sprite = SpriteAt(path)) return sprite;
    return SpriteAt(path + ".png");
}
std::shared_ptr<engine::Sprite> SpriteAt(const std::string& path) {
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    // Asking Has first makes an absent picture an ordinary null result, which is what lets Sprite
    // go on to its second name.
    if (eng == nullptr || path.empty() || !eng->GetResources().Has(path)) return nullptr;
    try {
        return eng->GetResources().Load<engine::Sprite>(path);
    } catch (const engine::ResourceKindError&) {
        // A resource that exists under this path but is of another kind counts as no picture.
        // Other exceptions pass through to the caller.
        return nullptr;
    }
}

// Runs f and turns a standard exception into a logged warning and an empty value of f's own return
// type, which for the sprite lookups here is a null picture. One bad picture then leaves the rest
// of the cell or header to be filled in. The return type must be default constructible.
template <typename F>
auto Guarded(std::string_view where, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const std::exception& e) {
        rk::Log::Warning("[{}] {}", where, e.what());
        return {};
    }
}

}  // namespace

// ---- road values ---------------------------------------------------------------------------------

std::vector<const TrophyLeagueTableRow*> TrophyRoadRows(std::int32_t unitId) {
    // The rows keep the table's order, on which TrophyRoadFill and the step-to-index use in
    // TrophyRewardPanel rely. The result is empty when the table is not loaded or has no rows for
    // the unit, and the pointers are borrowed from the table.
    std::vector<const TrophyLeagueTableRow*> out;
    const auto& table = Tables::TrophyLeague();
    if (const auto* rows = table ? table->GetByUnitId(unitId < 0 ? TrophyLeagueTableExtension::Common : unitId) : nullptr)
        for (const TrophyLeagueTableRow* row : *rows) out.push_back(row);
    return out;
}

std::int32_t TrophyRoadTrophies(std::int32_t unitId) {
    if (unitId < 0) {
        SessionData* session = Session();
        return session != nullptr && session->Trophy ? session->Trophy->TotalTrophy() : 0;
    }
    const PilotData* entry = Entry(unitId);
    return entry != nullptr ? entry->Trophy : 0;
}

// The number is the highest step already claimed: 4 means steps 1 to 4 are taken and step 5 is
// next. No session or no entry counts as 0.
std::int32_t TrophyRoadClaimedSteps(std::int32_t unitId) {
    if (unitId < 0) {
        SessionData* session = Session();
        return session != nullptr && session->Trophy ? session->Trophy->PlayerTrophyRewardStep() : 0;
    }
    const PilotData* entry = Entry(unitId);
    return entry != nullptr ? entry->TrophyRewardStep : 0;
}

// Gives the filled part, 0 to 1, of the current league's interval. Take league starts (Grade 0) at
// 0, 100 and 300 for leagues 0, 1 and 2, and a last row at 500 in league 2. With 150 trophies the
// next start is 300 and the league before it starts at 100, so the fill is 50 / 200 = 0.25. With
// 400 it is 100 / 200 = 0.5, and from 500 on it is 1.
float TrophyRoadFill(const std::vector<const TrophyLeagueTableRow*>& rows, std::int32_t current) {
    if (rows.empty()) return 0;
    const TrophyLeagueTableRow* top = nullptr;
    const TrophyLeagueTableRow* topLeague = nullptr;
    for (const TrophyLeagueTableRow* row : rows) {
        if (top == nullptr || row->Trophy > top->Trophy) top = row;
        // The strict comparison keeps the first row of the highest league, which is that league's
        // start when rows ascend by trophies.
        if (topLeague == nullptr || row->League > topLeague->League) topLeague = row;
    }
    if (current >= top->Trophy) return 1;
    auto ratio = [current](std::int32_t from, std::int32_t to) {
        // An empty or reversed interval would divide by zero or flip the sign, so it counts as
        // either full or not begun.
        if (to - from <= 0) return current >= to ? 1.0f : 0.0f;
        const float f = static_cast<float>(current - from) / static_cast<float>(to - from);
        return std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f;
    };
    if (current < topLeague->Trophy) {
        const TrophyLeagueTableRow* next = nullptr;
        // Takes the first match, not the smallest, so it finds the nearest league start only if
        // the rows ascend by trophies.
        for (const TrophyLeagueTableRow* row : rows)
            if (row->Trophy > current && row->Grade == 0) {
                next = row;
                break;
            }
        const TrophyLeagueTableRow* start = nullptr;
        if (next != nullptr)
            for (const TrophyLeagueTableRow* row : rows)
                if (row->League == next->League - 1) {
                    start = row;
                    break;
                }
        // Happens, for example, when the count is below the very first league start: that row has
        // no league before it to measure from.
        if (next == nullptr || start == nullptr) {
            rk::Log::Warning("[CurrentTierProgression.UpdateData] no league interval around {} trophies", current);
            return 0;
        }
        return ratio(start->Trophy, next->Trophy);
    }
    // Here the count is at least topLeague's and below top's, so the interval is longer than zero.
    return ratio(topLeague->Trophy, top->Trophy);
}

// Puts owned pilots first, by trophies from high to low, then released pilots not yet owned in
// table order. Owned pilots 3, 1 and 2 with 50, 80 and 50 trophies come out as 1, 2, 3, because
// equal counts fall back to the lower id. Without a session every released pilot lands in the
// second group.
std::vector<std::int32_t> TrophyRoadPilotOrder() {
    std::vector<std::int32_t> owned, rest;
    SessionData* session = Session();
    const auto& pilots = Tables::Pilot();
    if (!pilots) return owned;
    std::vector<std::pair<std::int32_t, std::int32_t>> ranked;  // (trophies, id)
    for (const PilotTableRow& row : *pilots) {
        const PilotData* entry = session != nullptr && session->Pilot ? session->Pilot->TryGet(row.UnitId) : nullptr;
        // An entry at level 0 counts as not owned. ReleaseState is checked just for pilots not
        // owned, so an owned one stays listed even when its state is 0.
        if (entry != nullptr && entry->Lv > 0)
            ranked.emplace_back(entry->Trophy, row.UnitId);
        else if (row.ReleaseState != 0)
            rest.push_back(row.UnitId);
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    for (const auto& [trophies, id] : ranked) owned.push_back(id);
    owned.insert(owned.end(), rest.begin(), rest.end());
    return owned;
}

// ---- TrophyUnitCell ------------------------------------------------------------------------------

void TrophyUnitCell::OnCloned(const engine::CloneMap& map) {
    TrophyImage = map.Remap(TrophyImage);
    UnitThumnail = map.Remap(UnitThumnail);
    TierImage = map.Remap(TierImage);
    toggle = map.Remap(toggle);
    cell = map.Remap(cell);
    NoticeDot = map.Remap(NoticeDot);
}

void TrophyUnitCell::OnCreate() {
    // The callbacks hold this handle instead of a plain this, because the action they are attached
    // to may still fire after the cell is gone. The second function reports whether the
    // subscription is still wanted.
    const engine::Ref<TrophyUnitCell> self(this);
    if (QelvoScrollRectCellExt* c = cell.Get())
        c->UpdateContentAction.Subscribe(
            [self](QelvoScrollItemData* item) {
                if (TrophyUnitCell* u = self.Get()) u->UpdateContent(item);
            },
            [self] { return !self.IsGone(); });
    // A cell made after the list's last rebuild joins the page's group as the rebuild would have.
    if (engine::Toggle* t = toggle.Get())
        if (auto* group = GetGameObject().GetComponentInParent<RadioButtonGroup>(true); group != nullptr && !group->IsRegistered(*t)) {
            const engine::Ref<engine::Toggle> ref(t);
            // A toggle that goes on stops taking input, so the selected entry cannot be tapped off
            // again; going off opens it again. ClearInteraction attaches the same handler to the
            // cells it finds, and the IsRegistered test above keeps such a cell from getting it
            // twice.
            t->onValueChanged.Subscribe([ref](bool on) {
                if (engine::Toggle* tt = ref.Get()) tt->SetInteractable(!on);
            });
            group->RegisterToggle(*t);
        }
}

// Cells are reused as the list scrolls, so each part a previous item may have changed has to be
// set again here, both the shown and the hidden ones.
void TrophyUnitCell::UpdateContent(QelvoScrollItemData* item) {
    auto* data = dynamic_cast<TrophyScreen::TrophyUnitItemData*>(item);
    if (data == nullptr) return;
    // Set before the calls below, since UpdateRewardCount and SetActiveLook read UnitId rather
    // than the item.
    UnitId = data->UnitId;
    if (engine::Toggle* t = toggle.Get()) {
        // Binding a cell while scrolling is not a selection; a notifying call would run the
        // listeners as though the user had picked it.
        t->SetIsOnWithoutNotify(data->IsOn);
        t->SetInteractable(!data->IsOn);
    }
    // The total entry shows the trophy picture in place of a thumbnail. Its tier picture is hidden
    // by SetActiveLook, which checks for -1.
    if (UnitId < 0) {
        if (engine::Image* i = UnitThumnail.Get()) i->GetGameObject().SetActive(false);
        if (engine::Image* i = TrophyImage.Get()) i->GetGameObject().SetActive(true);
        UpdateRewardCount();
        SetActiveLook(true);
        return;
    }
    if (engine::Image* i = UnitThumnail.Get()) {
        i->GetGameObject().SetActive(true);
        i->SetSprite(Guarded("TrophyUnitCell.UpdateContent", [&] { return Utilities::Unit::GetUnitIconThumnail(UnitId); }));
    }
    if (engine::Image* i = TrophyImage.Get()) i->GetGameObject().SetActive(false);
    if (engine::Image* i = TierImage.Get())
        i->SetSprite(Guarded("TrophyUnitCell.UpdateContent", [&] { return Utilities::Unit::GetUnitTierImage(UnitId); }));
    UpdateRewardCount();
    SessionData* session = Session();
    SetActiveLook(session != nullptr && session->Pilot && session->Pilot->Exists(UnitId));
}

// Without a session the count is 0 and the dot goes dark. The id is passed on as it is, -1
// included, so the total entry gets a count of its own.
void TrophyUnitCell::UpdateRewardCount() {
    SessionData* session = Session();
    const std::int32_t remaining = session != nullptr && session->Trophy ? session->Trophy->CountRemainingTrophyRewards(UnitId) : 0;
    if (engine::GameObject* dot = NoticeDot.Get()) dot->SetActive(remaining > 0);
}

// Pilots the player lacks are drawn at half opacity and without a tier picture. The total entry is
// passed as active, yet has no tier to show, hence the extra test on the id.
void TrophyUnitCell::SetActiveLook(bool active) {
    active_ = active;
    if (engine::Image* i = UnitThumnail.Get()) i->SetColor(active ? engine::Color{1, 1, 1, 1} : engine::Color{1, 1, 1, 0.5f});
    if (engine::Image* i = TierImage.Get()) i->GetGameObject().SetActive(active && UnitId != -1);
}

// ---- CurrentTierProgression ----------------------------------------------------------------------

void CurrentTierProgression::OnCloned(const engine::CloneMap& map) {
    AllTrophyThumnail = map.Remap(AllTrophyThumnail);
    UnitThumbnail = map.Remap(UnitThumbnail);
    CurrentUnitTierImage = map.Remap(CurrentUnitTierImage);
    // The bars are plain structs inside the component, so their references are remapped here one
    // by one.
    for (TierProgressBar* bar : {&TotalTierProgressBar, &UnitTierProgressBar}) {
        bar->Group = map.Remap(bar->Group);
        bar->ValueText = map.Remap(bar->ValueText);
        bar->FillImage = map.Remap(bar->FillImage);
    }
}

// Switches the header between total and single-unit look, then writes count and fill to the bar of
// the look now shown. For the total the unit thumbnail keeps its old sprite, which does no harm as
// it is hidden.
void CurrentTierProgression::UpdateData(std::int32_t unitId) {
    unitId_ = unitId;
    const bool total = unitId < 0;
    if (!total)
        if (engine::Image* image = UnitThumbnail.Get()) {
            const auto& pilots = Tables::Pilot();
            const PilotTableRow* row = nullptr;
            std::shared_ptr<engine::Sprite> picture;
            if (pilots && pilots->TryGetByUnitId(unitId, row) && row != nullptr)
                picture = Sprite("Sprites/" + std::string(row->FullThumbnail));
            else
                rk::Log::Warning("[CurrentTierProgression.UpdateData] no pilot row for {}", unitId);
            // Content without the full picture shows the unit's icon instead of a blank.
            if (picture == nullptr)
                picture = Guarded("CurrentTierProgression.UpdateData", [&] { return Utilities::Unit::GetUnitIconThumnail(unitId); });
            image->SetSprite(picture);
        }
    if (engine::Image* image = UnitThumbnail.Get()) image->GetGameObject().SetActive(!total);
    if (engine::GameObject* g = UnitTierProgressBar.Group.Get()) g->SetActive(!total);
    if (engine::GameObject* g = AllTrophyThumnail.Get()) g->SetActive(total);
    if (engine::GameObject* g = TotalTierProgressBar.Group.Get()) g->SetActive(total);
    const std::int32_t current = TrophyRoadTrophies(unitId);
    const float fill = TrophyRoadFill(TrophyRoadRows(unitId), current);
    TierProgressBar& bar = total ? TotalTierProgressBar : UnitTierProgressBar;
    if (engine::Text* t = bar.ValueText.Get()) t->SetText(std::to_string(current));
    if (engine::Image* i = bar.FillImage.Get()) i->SetFillAmount(fill);
    if (engine::Image* tier = CurrentUnitTierImage.Get()) {
        // Also runs for the total road: a lookup that throws on a negative id is caught by
        // Guarded, and the next line hides the picture anyway.
        tier->SetSprite(Guarded("CurrentTierProgression.UpdateData", [&] { return Utilities::Unit::GetUnitTierImage(unitId); }));
        tier->GetGameObject().SetActive(!total);
    }
}

// ---- TrophyRewardPanel ---------------------------------------------------------------------------

void TrophyRewardPanel::OnCloned(const engine::CloneMap& map) {
    ScrollView = map.Remap(ScrollView);
    Scroller = map.Remap(Scroller);
    TrophyScreenGuide = map.Remap(TrophyScreenGuide);
    for (Pin* pin : {&LeftPinButton, &RightPinButton}) {
        pin->button = map.Remap(pin->button);
        pin->ClaimableNotice = map.Remap(pin->ClaimableNotice);
        pin->UnlockedNotice = map.Remap(pin->UnlockedNotice);
        pin->RewardImage = map.Remap(pin->RewardImage);
    }
}

void TrophyRewardPanel::OnCreate() {
    SceneBehaviour::OnCreate();
    const engine::Ref<TrophyRewardPanel> self(this);
    // Each handler reads its pin's state when clicked, not when subscribed, so one subscription
    // serves however often the pins change. The capture isLeft = isLeft makes a real variable,
    // because a structured binding cannot be captured by its plain name before C++20.
    for (auto [pin, isLeft] : {std::pair{&LeftPinButton, true}, std::pair{&RightPinButton, false}})
        if (engine::Button* b = pin->button.Get())
            b->onClick.Subscribe([self, isLeft = isLeft] {
                if (TrophyRewardPanel* p = self.Get()) {
                    const PinState state = isLeft ? p->left_ : p->right_;
                    // The stored step doubles as the row index to centre on; a hidden pin has no
                    // target.
                    if (state.role != PinRole::Hidden) p->SetCenterOnItem(state.step);
                }
            });
}

void TrophyRewardPanel::OnEnable() {
    // Tied to being enabled, so a hidden panel does not react to pilot changes. OnDisable has to
    // name the same message and method to undo it.
    if (NetworkManager* net = NetworkManager::Instance())
        net->Subscribe<C2G::ChangePilotInfoSig>(this, &TrophyRewardPanel::OnChangePilotInfoSig);
}

void TrophyRewardPanel::OnDisable() {
    if (NetworkManager* net = NetworkManager::Instance())
        net->Unsubscribe<C2G::ChangePilotInfoSig>(this, &TrophyRewardPanel::OnChangePilotInfoSig);
}

void TrophyRewardPanel::OnChangePilotInfoSig(const C2G::ChangePilotInfoSig&) { Refresh(); }

// The step to centre on is the one after the last claimed. It can lie one past the end: on a road
// with steps 0 to 9 and 9 claimed this gives 10, which JumpTo clamps back to 9.
std::int32_t TrophyRewardPanel::CurrentReward() const {
    if (unitId_ >= 0 && Entry(unitId_) == nullptr) return 0;  // a pilot without an entry opens at the start
    return TrophyRoadClaimedSteps(unitId_) + 1;
}

// Rebuilds the road for one unit and centres it. Any negative id becomes -1, which the shortcut
// test further down compares against.
void TrophyRewardPanel::CreateSlots(std::int32_t pilotId, std::int32_t shortCutTrophy) {
    unitId_ = pilotId < 0 ? -1 : pilotId;
    leagues = TrophyRoadRows(unitId_);
    // A pilot without an entry still shows its own rows, but its items carry -1 as the unit id.
    const std::int32_t unitData = unitId_ >= 0 && Entry(unitId_) != nullptr ? unitId_ : -1;
    // Has to follow the assignment to leagues, which it reads, and precede SetScrollItems, since
    // cells shown from then on report to UpdatedTrophyReward, which picks the pins from these
    // lists.
    SetPinButtonDatas();
    QelvoScrollItems items;
    for (std::size_t i = 0; i < leagues.size(); ++i) {
        auto item = std::make_shared<TrophyScrollItemData>();
        item->leagueDatas = leagues;
        item->leagueData = leagues[i];
        item->unitDataId = unitData;
        item->stepIndex = static_cast<std::int32_t>(i);
        items.push_back(std::move(item));
    }
    if (leagues.empty()) rk::Log::Warning("[TrophyRewardPanel.CreateSlots] unit {} has no trophy road rows", unitId_);
    // The remembered cells belong to the former road; new ones join again as they report in.
    trophyRewardList.clear();
    if (QelvoScrollRectExt* view = ScrollView.Get()) view->SetScrollItems(std::move(items));
    // A shortcut applies to the total road and needs a row with exactly that trophy count. With
    // rows at 100 and 200, a shortcut of 150 matches nothing and the panel opens at the next
    // reward instead.
    if (unitId_ == -1 && shortCutTrophy > 0) {
        for (const TrophyLeagueTableRow* row : leagues)
            if (row->Trophy == shortCutTrophy) {
                JumpTo(row->Step);
                return;
            }
    }
    Refresh();
}

// Takes a step and uses it as a list index, which holds as long as row i of the road has step i.
void TrophyRewardPanel::JumpTo(std::int32_t step) {
    QelvoScrollRectExt* view = ScrollView.Get();
    engine::RecycledScrollView* recycled = view != nullptr ? view->View() : nullptr;
    if (recycled == nullptr) return;
    if (leagues.empty()) {
        lastCentred_ = 0;
        // With no rows there are no cells to report in, and thus nothing else that would take down
        // pins left from the previous road.
        left_ = right_ = {};
        for (Pin* pin : {&LeftPinButton, &RightPinButton})
            if (engine::Button* b = pin->button.Get()) b->GetGameObject().SetActive(false);
        return;
    }
    // The empty case has to be gone by now: its upper bound would be -1, below the lower bound,
    // and std::clamp is undefined for that.
    const std::int32_t index = std::clamp(step, 0, static_cast<std::int32_t>(leagues.size()) - 1);
    lastCentred_ = index;
    // Reload first, so the jump lands among cells bound to the current items.
    recycled->ReloadData();
    recycled->JumpTo(index, CenterAlignmentValue);
}

void TrophyRewardPanel::Refresh() { JumpTo(CurrentReward()); }

// The animated counterpart of JumpTo, used by the pins: it keeps the cells as they are, and the
// curve starts fast and slows towards the target.
void TrophyRewardPanel::SetCenterOnItem(std::int32_t step) {
    QelvoScrollRectExt* view = ScrollView.Get();
    engine::RecycledScrollView* recycled = view != nullptr ? view->View() : nullptr;
    if (recycled == nullptr || leagues.empty()) return;
    const std::int32_t index = std::clamp(step, 0, static_cast<std::int32_t>(leagues.size()) - 1);
    lastCentred_ = index;
    recycled->ScrollTo(index, 0.35f, [](float t) { return tween::Evaluate(tween::Ease::OutCubic, t); }, CenterAlignmentValue);
}

// Sorts the road's steps into the lists the pins are chosen from. With steps 0 to 4 at 0, 100,
// 200, 300 and 400 trophies, 250 trophies and step 1 claimed, steps 1 and 2 are unlocked and step
// 2 is still to be claimed.
void TrophyRewardPanel::SetPinButtonDatas() {
    unlockedRewardSteps.clear();
    inreceivedRewardSteps.clear();
    bookmarkedRewardSteps.clear();
    if (leagues.empty()) return;
    // The unit is read back from the rows; an id below 1 there marks the common road, for which
    // the total count applies.
    const std::int32_t unit = leagues.front()->UnitId < 1 ? -1 : leagues.front()->UnitId;
    const std::int32_t trophies = TrophyRoadTrophies(unit);
    const std::int32_t claimed = TrophyRoadClaimedSteps(unit);
    std::vector<const TrophyLeagueTableRow*> rows = TrophyRoadRows(unit);
    // UpdatedTrophyReward takes the front of the unclaimed list as the lowest step and the back of
    // the unlocked list as the highest, so the order matters.
    std::stable_sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) { return a->Step < b->Step; });
    for (const TrophyLeagueTableRow* row : rows) {
        // Step 0 is the start of the road and is left out, even though its trophy count is usually
        // reached.
        if (row->Step >= 1 && row->Trophy <= trophies) {
            unlockedRewardSteps.push_back(row);
            if (row->Step > claimed) inreceivedRewardSteps.push_back(row);
        }
        // Bookmarks are collected whether or not their trophies are reached.
        if (!std::string_view(row->Bookmark).empty()) bookmarkedRewardSteps.push_back(row);
    }
}

std::vector<TrophyReward*> TrophyRewardPanel::VisibleCells() const {
    std::vector<TrophyReward*> out;
    QelvoScrollRectExt* view = ScrollView.Get();
    if (engine::RecycledScrollView* recycled = view != nullptr ? view->View() : nullptr)
        for (const auto& [index, go] : recycled->VisibleCells())
            if (auto* cell = go->GetComponent<TrophyReward>()) out.push_back(cell);
    return out;
}

// Records the pin's target for the click handler and sets its look. The state is written even if
// the button is missing, and a null row clears it, so a click cannot go to an earlier target.
void TrophyRewardPanel::ShowPin(Pin& pin, PinState& state, const TrophyLeagueTableRow* row, PinRole role) {
    engine::Button* button = pin.button.Get();
    state = row == nullptr ? PinState{} : PinState{role, row->Step};
    if (button != nullptr) button->GetGameObject().SetActive(row != nullptr);
    if (row == nullptr) return;
    if (engine::GameObject* g = pin.ClaimableNotice.Get()) g->SetActive(role == PinRole::Claimable);
    if (engine::GameObject* g = pin.UnlockedNotice.Get()) g->SetActive(role == PinRole::LastUnlocked);
    if (engine::Image* image = pin.RewardImage.Get()) {
        // The picture belongs to the bookmark look alone, so the other roles hide it instead of
        // showing one left from before.
        image->GetGameObject().SetActive(role == PinRole::Bookmark);
        if (role == PinRole::Bookmark) image->SetSprite(Sprite("Sprites/" + std::string(row->Bookmark)));
    }
}

// Takes a cell's report that it changed, remembers the cell, places the guide and works out both
// pins again from the cells now showing.
void TrophyRewardPanel::UpdatedTrophyReward(TrophyReward& cell) {
    // Cells going away with a hidden page (the panel is disabled first) change nothing; the page's
    // next entry recomputes the pins, and the stored rows may belong to tables gone by then.
    if (!IsActiveAndEnabled()) return;
    QelvoScrollRectExt* view = ScrollView.Get();
    engine::RecycledScrollView* recycled = view != nullptr ? view->View() : nullptr;
    const std::size_t cells = recycled != nullptr ? recycled->CreatedCount() : 0;
    const bool known = std::any_of(trophyRewardList.begin(), trophyRewardList.end(), [&](const auto& r) { return r.Get() == &cell; });
    // A cell is added once, and no more are kept than the view has created, so repeated reports
    // while scrolling do not make the list grow.
    if (!known && trophyRewardList.size() < cells) trophyRewardList.emplace_back(&cell);
    // The first reward's pointer, at the claim button of the second active cell in child order.
    std::vector<TrophyReward*> active;
    if (engine::ScrollRect* scroller = Scroller.Get())
        if (engine::RectTransform* content = scroller->content.Get())
            for (engine::GameObject* child : content->GetGameObject().Children())
                if (auto* r = child->GetComponent<TrophyReward>(); r != nullptr && child->ActiveInHierarchy()) active.push_back(r);
    if (active.size() > 1)
        if (::TrophyScreenGuide* guide = TrophyScreenGuide.Get()) {
            engine::Button* claim = active[1]->RewardButton.Get();
            const engine::Ref<TrophyRewardPanel> self(this);
            // The first callback locks scrolling and the second hides the guide and unlocks it.
            // The two belong together: without the second the road would stay locked.
            guide->Refresh(
                claim != nullptr ? claim->GetGameObject().GetRectTransform() : nullptr,
                [self] {
                    if (TrophyRewardPanel* p = self.Get())
                        if (engine::ScrollRect* s = p->Scroller.Get()) s->SetEnabled(false);
                },
                [self] {
                    if (TrophyRewardPanel* p = self.Get()) {
                        if (::TrophyScreenGuide* g = p->TrophyScreenGuide.Get()) g->Hide();
                        if (engine::ScrollRect* s = p->Scroller.Get()) s->SetEnabled(true);
                    }
                });
        }
    std::vector<TrophyReward*> visible;
    // Remembered cells may be destroyed or inactive by now; counting those would stretch the
    // visible range and hide a pin that is needed.
    for (const auto& ref : trophyRewardList)
        if (TrophyReward* r = ref.Get(); r != nullptr && r->GetGameObject().ActiveInHierarchy()) visible.push_back(r);
    // Without a visible cell there is no range to compare with, so the pins stay as they were.
    if (visible.empty()) return;
    // The range comes from list positions and is compared with row steps below, which again relies
    // on row i having step i.
    std::int32_t leftEdge = visible.front()->StepIndex, rightEdge = leftEdge;
    for (TrophyReward* r : visible) {
        leftEdge = std::min(leftEdge, r->StepIndex);
        rightEdge = std::max(rightEdge, r->StepIndex);
    }
    const TrophyLeagueTableRow* claimable = inreceivedRewardSteps.empty() ? nullptr : inreceivedRewardSteps.front();
    const TrophyLeagueTableRow* lastUnlocked = unlockedRewardSteps.empty() ? nullptr : unlockedRewardSteps.back();
    const TrophyLeagueTableRow* bookmark = nullptr;
    // The list ascends by step, so the first hit is the nearest bookmark beyond the right edge.
    for (const TrophyLeagueTableRow* row : bookmarkedRewardSteps)
        if (row->Step > rightEdge) {
            bookmark = row;
            break;
        }
    const std::pair<const TrophyLeagueTableRow*, PinRole> candidates[] = {
        {claimable, PinRole::Claimable}, {lastUnlocked, PinRole::LastUnlocked}, {bookmark, PinRole::Bookmark}};
    // Left: the candidate nearest below the visible cells; right: the nearest above them. On a
    // tie the earlier role (claimable, then last unlocked, then bookmark) wins.
    const TrophyLeagueTableRow* leftRow = nullptr;
    PinRole leftRole = PinRole::Hidden;
    const TrophyLeagueTableRow* rightRow = nullptr;
    PinRole rightRole = PinRole::Hidden;
    // With steps 4 to 7 visible, claimable 2, last unlocked 9 and bookmark 12, the left pin leads
    // to 2 and the right one to 9, as 9 is nearer than 12. If step 9 is both the claimable and the
    // last unlocked one, the strict comparison keeps the first, claimable. A candidate inside 4 to
    // 7 needs no pin.
    for (const auto& [row, role] : candidates) {
        if (row == nullptr) continue;
        if (row->Step < leftEdge && (leftRow == nullptr || row->Step > leftRow->Step)) {
            leftRow = row;
            leftRole = role;
        }
        if (row->Step > rightEdge && (rightRow == nullptr || row->Step < rightRow->Step)) {
            rightRow = row;
            rightRole = role;
        }
    }
    // The left pin has no picture: a bookmark there shows the last-unlocked look.
    if (leftRole == PinRole::Bookmark) leftRole = PinRole::LastUnlocked;
    ShowPin(LeftPinButton, left_, leftRow, leftRole);
    ShowPin(RightPinButton, right_, rightRow, rightRole);
}

// ---- TrophyScreen --------------------------------------------------------------------------------

void TrophyScreen::OnCloned(const engine::CloneMap& map) {
    ScreenBase::OnCloned(map);
    RewardPanel = map.Remap(RewardPanel);
    TierProgression = map.Remap(TierProgression);
    ScrollView = map.Remap(ScrollView);
    Scroller = map.Remap(Scroller);
    radioButtonGroup = map.Remap(radioButtonGroup);
}

void TrophyScreen::OnCreate() {
    if (RadioButtonGroup* group = radioButtonGroup.Get()) {
        const engine::Ref<TrophyScreen> self(this);
        // This subscription lasts as long as the page, unlike the sound's, which is made on entry
        // and dropped on exit.
        selectionToken_ = group->onSelectionChanged.Subscribe([self](engine::Toggle* t) {
            if (TrophyScreen* s = self.Get()) s->OnSelectionChanged(t);
        });
    }
}

void TrophyScreen::OnDestroy() {
    if (RadioButtonGroup* group = radioButtonGroup.Get()) {
        group->onSelectionChanged.Unsubscribe(selectionToken_);
        // Covers a page destroyed while still open, when OnExit has not yet dropped the sound
        // handler.
        group->onSelectionChanged.Unsubscribe(soundToken_);
    }
}

std::vector<TrophyUnitCell*> TrophyScreen::UnitCells() const {
    std::vector<TrophyUnitCell*> out;
    QelvoScrollRectExt* view = ScrollView.Get();
    if (engine::RecycledScrollView* recycled = view != nullptr ? view->View() : nullptr)
        for (const auto& [index, go] : recycled->VisibleCells())
            if (auto* cell = go->GetComponent<TrophyUnitCell>()) out.push_back(cell);
    return out;
}

// Builds the list with the total entry at index 0, then the pilots in road order. The index
// matters: ClearInteraction looks up a cell's item by its position in this list.
void TrophyScreen::SetUnitTrophyList() {
    qelvoScrollItemDataList.clear();
    auto total = std::make_shared<TrophyUnitItemData>();
    total->UnitId = -1;
    qelvoScrollItemDataList.push_back(total);
    for (std::int32_t id : TrophyRoadPilotOrder()) {
        auto item = std::make_shared<TrophyUnitItemData>();
        item->UnitId = id;
        qelvoScrollItemDataList.push_back(std::move(item));
    }
    // A rebuild keeps the selection's mark on its item.
    const auto data = std::dynamic_pointer_cast<Data>(ViewData());
    if (data != nullptr)
        for (auto& item : qelvoScrollItemDataList) item->IsOn = item->UnitId == data->selectedId;
    // The view gets the same item objects, not copies, so a later change to IsOn shows when a cell
    // is next bound.
    if (QelvoScrollRectExt* view = ScrollView.Get())
        view->SetScrollItems(QelvoScrollItems(qelvoScrollItemDataList.begin(), qelvoScrollItemDataList.end()));
    ClearInteraction();
}

// Registers the toggles of all existing cells afresh, inactive ones included, and restores the
// selection without telling the listeners.
void TrophyScreen::ClearInteraction() {
    RadioButtonGroup* group = radioButtonGroup.Get();
    if (group == nullptr) return;
    group->UnregisterAll();
    QelvoScrollRectExt* view = ScrollView.Get();
    if (view == nullptr) return;
    for (TrophyUnitCell* cell : view->GetGameObject().GetComponentsInChildren<TrophyUnitCell>(true)) {
        engine::Toggle* t = cell->toggle.Get();
        if (t == nullptr) continue;
        t->SetInteractable(true);
        // Clearing keeps handlers from piling up with each rebuild. It comes before the
        // subscription and the registration, so whatever those two add stays in place. It also
        // drops any other listener on this toggle.
        t->onValueChanged.Clear();
        const engine::Ref<engine::Toggle> ref(t);
        t->onValueChanged.Subscribe([ref](bool on) {
            if (engine::Toggle* tt = ref.Get()) tt->SetInteractable(!on);
        });
        group->RegisterToggle(*t);
        // Registering switches a toggle off; the cell's item says whether it is the selected one.
        if (QelvoScrollRectCellExt* c = cell->cell.Get())
            if (c->Index() >= 0 && c->Index() < static_cast<int>(qelvoScrollItemDataList.size())) {
                // The index is checked first because a cell may not be bound to an item of this
                // list.
                const bool on = qelvoScrollItemDataList[static_cast<std::size_t>(c->Index())]->IsOn;
                // The silent form is needed: a notifying one would reload header and rewards on
                // every rebuild.
                if (on) group->SelectWithoutNotify(t);
                t->SetInteractable(!on);
            }
    }
}

void TrophyScreen::OnEnter() {
    // Entry does not fire the page's "Show" trigger.
    SetUnitTrophyList();
    const auto data = GetViewData<Data>();
    // A pilot the player has no entry for cannot be opened directly; the page falls back to the
    // total road. Marks set from the old id are corrected by OnSelectionChanged below.
    if (data->selectedId < 0 || Entry(data->selectedId) == nullptr) data->selectedId = -1;
    std::int32_t index = 0;
    for (std::size_t i = 0; i < qelvoScrollItemDataList.size(); ++i)
        if (qelvoScrollItemDataList[i]->UnitId == data->selectedId) {
            index = static_cast<std::int32_t>(i);
            break;
        }
    QelvoScrollRectExt* view = ScrollView.Get();
    if (engine::RecycledScrollView* recycled = view != nullptr ? view->View() : nullptr) {
        // The view holds cells just for what is near the visible area, so the wanted entry has to
        // be scrolled in before its toggle can be looked for.
        recycled->ReloadData();
        recycled->JumpTo(index, 0.5f);
    }
    // Runs again after the jump, because that may have bound cells differently or made new ones
    // since the list was built.
    ClearInteraction();
    const std::int32_t wanted = data->selectedId;
    engine::Toggle* target = nullptr;
    for (TrophyUnitCell* cell : UnitCells())
        if (wanted < 1 ? cell->UnitId < 0 : cell->UnitId == wanted) target = cell->toggle.Get();
    if (RadioButtonGroup* group = radioButtonGroup.Get(); group != nullptr && target != nullptr) {
        // Binding may already have switched this toggle on. Switching it off silently makes the
        // following Select a real change, which fires OnSelectionChanged and so fills the header
        // and rewards.
        target->SetIsOnWithoutNotify(false);
        group->Select(target);
    } else {
        rk::Log::Warning("[TrophyScreen.OnEnter] no cell for unit {}; showing its road without a list selection", wanted);
        // With a null toggle the handler takes the id from the view data, so the road is still
        // shown.
        OnSelectionChanged(nullptr);
    }
    if (RadioButtonGroup* group = radioButtonGroup.Get()) {
        // The sound joins after the first selection, so opening the page stays silent. Dropping
        // the old token first keeps a repeated entry from playing it twice.
        group->onSelectionChanged.Unsubscribe(soundToken_);
        const engine::Ref<TrophyScreen> self(this);
        soundToken_ = group->onSelectionChanged.Subscribe([self](engine::Toggle* t) {
            if (TrophyScreen* s = self.Get()) s->OnSelectionChanged_PlaySelectionSound(t);
        });
    }
    if (NetworkManager* net = NetworkManager::Instance()) {
        // Replies are taken while the page is open; OnExit has to undo both with the same methods.
        net->Subscribe<C2G::TrophyRewardPlayerRes>(this, &TrophyScreen::ReceivePlayerTrophyReward);
        net->Subscribe<C2G::TrophyRewardPilotRes>(this, &TrophyScreen::ReceivePilotTrophyReward);
    }
}

void TrophyScreen::OnExit() {
    ScreenBase::OnExit();
    if (RadioButtonGroup* group = radioButtonGroup.Get()) group->onSelectionChanged.Unsubscribe(soundToken_);
    soundToken_ = 0;
    if (NetworkManager* net = NetworkManager::Instance()) {
        net->Unsubscribe<C2G::TrophyRewardPlayerRes>(this, &TrophyScreen::ReceivePlayerTrophyReward);
        net->Unsubscribe<C2G::TrophyRewardPilotRes>(this, &TrophyScreen::ReceivePilotTrophyReward);
    }
}

// Makes one id current everywhere: list items, view data, header and reward panel. A toggle
// outside a unit cell is ignored, and a null toggle means the id already stored.
void TrophyScreen::OnSelectionChanged(engine::Toggle* toggle) {
    std::int32_t id = -1;
    if (toggle != nullptr) {
        auto* cell = toggle->GetGameObject().GetComponentInParent<TrophyUnitCell>(true);
        if (cell == nullptr) return;
        id = cell->UnitId;
        // The sound handler treats a toggle that takes no input as the selected one, so this has
        // to happen before it runs.
        toggle->SetInteractable(false);
    } else if (const auto data = std::dynamic_pointer_cast<Data>(ViewData())) {
        id = data->selectedId;
    }
    // Cells scrolled out of view pick the mark up from their item when they are bound again.
    for (auto& item : qelvoScrollItemDataList) item->IsOn = item->UnitId == id;
    const auto data = GetViewData<Data>();
    data->selectedId = id;
    if (CurrentTierProgression* header = TierProgression.Get()) header->UpdateData(id);
    if (TrophyRewardPanel* panel = RewardPanel.Get()) panel->CreateSlots(id, data->shortCutTrophy);
    // The shortcut is used once; left in place, it would pull the total road back to that reward
    // on each later selection.
    data->shortCutTrophy = 0;
}

void TrophyScreen::OnSelectionChanged_PlaySelectionSound(engine::Toggle* toggle) {
    // A toggle that still takes input is not the selected one, so no sound is due.
    if (toggle == nullptr || toggle->Interactable()) return;
    if (auto* sound = GetGameObject().GetComponentInChildren<SelectableSound>(true)) sound->Play();
}

// Plays the gains listed in the reply. A failed reply is logged and changes nothing on the page.
void TrophyScreen::ReceivePlayerTrophyReward(const C2G::TrophyRewardPlayerRes& res) {
    if (res.errorCode != MsgErrorCode::Success) {
        rk::Log::Error("Network Error : {}", rk::EnumToString(res.errorCode));
        return;
    }
    rk::Log::Info("TrophyRewardPlayerRes Success");
    SessionData::ItemStructure::PlayRewardReceivingSequence(rk::proto::OrDefault(res.finalDeltas));
}

// Same handling for a single pilot's road. The road itself is recentred separately, when
// ChangePilotInfoSig reaches the reward panel.
void TrophyScreen::ReceivePilotTrophyReward(const C2G::TrophyRewardPilotRes& res) {
    if (res.errorCode != MsgErrorCode::Success) {
        rk::Log::Error("Network Error : {}", rk::EnumToString(res.errorCode));
        return;
    }
    rk::Log::Info("TrophyRewardPilotRes Success");
    SessionData::ItemStructure::PlayRewardReceivingSequence(rk::proto::OrDefault(res.finalDeltas));
}
