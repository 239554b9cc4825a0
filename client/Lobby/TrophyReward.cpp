/*
 * Draws one cell of the trophy road, claims its reward and builds the cell's prefab. The scroll
 * cell hands an item to UpdateContent, which stores the step, unit and threshold in the component;
 * a later press reads those fields to choose between a hint, a claim request and an info popup. A
 * successful claim runs the shared hooks so that the owner of the road can redraw. The same cell
 * serves the player's road and the pilots' roads, with trophies and claimed steps taken from the
 * session each time.
 */
#include "client/Lobby/TrophyReward.h"

#include <cmath>
#include <exception>
#include <string>

#include <fmt/format.h>

#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/LobbyPopupInterfaces.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/PelkManager.h"
#include "client/System/Popup/PopupBase.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Popup/SelectableSound.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/User/PilotStructure.h"
#include "client/User/SessionData.h"
#include "client/User/TrophyStructure.h"
#include "platform/base/Log.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {

// Created on first use and shared by all cells. Any member may be empty, so callers test each hook
// before running it.
TrophyRoadHooks& Hooks() {
    static TrophyRoadHooks hooks;
    return hooks;
}

using session_access::Session;

constexpr std::string_view RewardUnitPopupPath = "Prefabs/UI/Popup/RewardUnitPopup";
constexpr std::string_view RewardSkinPopupPath = "Prefabs/UI/Popup/RewardSkinPopup";

// A half of length 0 makes the division infinite or NaN. Clamp01 would let NaN through, since both
// of its comparisons are false, so such values become 0 first.
float Finite(double v) { return std::isfinite(v) ? static_cast<float>(v) : 0.0f; }
float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

}  // namespace

// Replaces the whole set: a hook left empty in the argument is gone afterwards, even if it was
// installed before.
void SetTrophyRoadHooks(TrophyRoadHooks hooks) { Hooks() = std::move(hooks); }
const TrophyRoadHooks& GetTrophyRoadHooks() { return Hooks(); }

// Maps claimed steps to consecutive funnel numbers: 1 to 9 become 6 to 14, and the tens 10 to 70
// become 15 to 21. Anything else, such as 15 or 80, gives 0, which the caller takes as nothing to
// report.
std::int32_t TrophyFunnelStep(std::int32_t progress) {
    if (progress >= 1 && progress <= 9) return progress + 5;
    if (progress >= 10 && progress <= 70 && progress % 10 == 0) return progress / 10 + 14;
    return 0;
}

// Each cell draws the line from the midpoint before its threshold to the midpoint after it, so
// neighbouring cells join up. With thresholds 100, 200 and 400 the middle cell covers 150 to 300:
// 175 trophies fill the left half to 0.5, and 250 fill the left fully and the right to 0.5.
TrophyLineFill TrophyLine(const TrophyLeagueTableRow* prev, const TrophyLeagueTableRow& row, const TrophyLeagueTableRow* next,
                          std::int32_t trophies) {
    TrophyLineFill fill;
    const double t = trophies;
    const double T = row.Trophy;
    if (prev == nullptr) {
        // The road's start: only the right half, towards the midpoint of the next threshold.
        if (next != nullptr) {
            // The first row's own threshold plays no part; the bar starts from 0 trophies. With
            // the next threshold at 50 the half is 25, so 10 trophies fill 0.4. A half of 0 is
            // full as soon as there is one trophy.
            const double half = std::trunc(static_cast<float>(next->Trophy) * 0.5f);
            fill.right = half > 0 ? Clamp01(static_cast<float>(t / half)) : (t > 0 ? 1.0f : 0.0f);
        }
        return fill;
    }
    // Halves are whole trophies, rounded down: a gap of 25 gives 12.
    const double hl = std::trunc(static_cast<float>(row.Trophy - prev->Trophy) * 0.5f);
    const double a = T - hl;
    // The last row has no line to its right, so only the left half is worked out.
    if (next == nullptr) {
        fill.left = Clamp01(Finite((t - a) / hl));
        return fill;
    }
    const double hr = std::trunc(static_cast<float>(next->Trophy - row.Trophy) * 0.5f);
    const double z = T + hr;
    if (t < a) return fill;
    if (t < T) {
        fill.left = Clamp01(Finite((t - a) / hl));
        return fill;
    }
    // The threshold is reached, so the left half is full. At or past z the right half is set to
    // full without dividing, which also covers a half of length 0.
    fill.left = 1;
    fill.right = t < z ? Clamp01(Finite((t - T) / hr)) : 1.0f;
    return fill;
}

// Steps are claimed strictly in order, so only the one right after the last claimed can be
// Claimable. With 3 claimed and the threshold reached, step 3 is BeenClaimed, 4 is Claimable and 5
// is Unlocked. Below the threshold, step 4 is Locked and step 3 is Uninitialized.
ItemReward::ClaimableState TrophyClaimState(std::int32_t i, std::int32_t claimed, bool reached) {
    using S = ItemReward::ClaimableState;
    if (reached) return i == claimed + 1 ? S::Claimable : i > claimed + 1 ? S::Unlocked : S::BeenClaimed;
    return i > claimed ? S::Locked : S::Uninitialized;
}

// ---- TrophyReward --------------------------------------------------------------------------------

void TrophyReward::OnCloned(const engine::CloneMap& map) {
    // Each reference has to be remapped, or the clone would keep pointing at the widgets of the
    // object it was copied from. A new widget field needs its line here too.
    Reward = map.Remap(Reward);
    CircleImageBG = map.Remap(CircleImageBG);
    CircleImage = map.Remap(CircleImage);
    TrophyleagueIcon = map.Remap(TrophyleagueIcon);
    TrophyText = map.Remap(TrophyText);
    RewardButton = map.Remap(RewardButton);
    GaugeLeftBG = map.Remap(GaugeLeftBG);
    GaugeRightBG = map.Remap(GaugeRightBG);
    GaugeLeft = map.Remap(GaugeLeft);
    GaugeRight = map.Remap(GaugeRight);
    cell = map.Remap(cell);
}

void TrophyReward::OnCreate() {
    // The callbacks hold a Ref instead of a raw pointer and look the component up on each call, so
    // one that fires after the cell is gone does nothing.
    const engine::Ref<TrophyReward> self(this);
    if (engine::Button* button = RewardButton.Get())
        button->onClick.Subscribe([self] {
            if (TrophyReward* r = self.Get()) r->OnClick_RewardButton();
        });
    if (QelvoScrollRectCellExt* c = cell.Get())
        c->UpdateContentAction.Subscribe(
            [self](QelvoScrollItemData* item) {
                if (TrophyReward* r = self.Get()) r->UpdateContent(item);
            },
            [self] { return !self.IsGone(); });
}

void TrophyReward::OnDisable() {
    // The same hook also runs at the end of UpdateContent, so its listener hears of a cell being
    // hidden as well as redrawn.
    if (const auto& hook = Hooks().UpdatedTrophyReward) hook(*this);
}

// A unitDataId of 0 or more takes precedence over unitId, which counts from 1. Null means no
// session, no pilot data or no record. The pointer belongs to the session, so callers use it at
// once and do not keep it.
const PilotData* TrophyReward::PilotEntry() const {
    SessionData* session = Session();
    if (session == nullptr || !session->Pilot) return nullptr;
    if (unitDataId >= 0) return session->Pilot->TryGet(unitDataId);
    if (unitId >= 1) return session->Pilot->TryGet(unitId);
    return nullptr;
}

std::int32_t TrophyReward::Trophies() const {
    // A cell tied to a pilot reports 0 when the record is missing and does not fall back to the
    // player's total.
    if (unitDataId >= 0 || unitId >= 1) {
        const PilotData* entry = PilotEntry();
        return entry != nullptr ? entry->Trophy : 0;
    }
    SessionData* session = Session();
    return session != nullptr && session->Trophy ? session->Trophy->TotalTrophy() : 0;
}

std::int32_t TrophyReward::ClaimedSteps() const {
    if (unitDataId >= 0 || unitId >= 1) {
        const PilotData* entry = PilotEntry();
        return entry != nullptr ? entry->TrophyRewardStep : 0;
    }
    SessionData* session = Session();
    return session != nullptr && session->Trophy ? session->Trophy->PlayerTrophyRewardStep() : 0;
}

ItemReward::ClaimableState TrophyReward::State() const {
    const ItemReward* reward = Reward.Get();
    return reward != nullptr ? reward->State() : ItemReward::ClaimableState::Uninitialized;
}

void TrophyReward::SetInteractable(bool on) {
    if (engine::Button* button = RewardButton.Get()) button->SetInteractable(on);
}

void TrophyReward::UpdateContent(QelvoScrollItemData* item) {
    // The scroll list passes its base item type. An item of another type, or one without a row,
    // leaves the cell as it was and does not run the hook.
    auto* data = dynamic_cast<TrophyScrollItemData*>(item);
    if (data == nullptr || data->leagueData == nullptr) {
        rk::Log::Warning("[TrophyReward.UpdateContent] an item without a road row");
        return;
    }
    const auto& rows = data->leagueDatas;
    // The neighbours are found by index while the row itself comes from the item, so stepIndex
    // must be the position of leagueData in leagueDatas. A negative index is treated as the start.
    const std::size_t i = static_cast<std::size_t>(std::max(0, data->stepIndex));
    const TrophyLeagueTableRow* prev = i > 0 && i - 1 < rows.size() ? rows[i - 1] : nullptr;
    const TrophyLeagueTableRow* next = i + 1 < rows.size() ? rows[i + 1] : nullptr;
    const TrophyLeagueTableRow& row = *data->leagueData;
    // The previous item may have left the button disabled by a press, or parts hidden because it
    // was an end row. Everything is switched on again before this item hides what it does not
    // need.
    SetInteractable(true);
    unitDataId = data->unitDataId;
    StepIndex = data->stepIndex;
    ItemId = row.ItemID;
    unitId = row.UnitId;
    leagueDataTrophy = row.Trophy;
    // Must follow the assignments above: Trophies reads unitDataId and unitId to decide whose
    // trophies to return.
    const std::int32_t t = Trophies();
    if (engine::Text* text = TrophyText.Get()) text->SetText(std::to_string(leagueDataTrophy));
    for (const auto& go : {GaugeLeftBG, GaugeRightBG})
        if (engine::GameObject* g = go.Get()) g->SetActive(true);
    if (engine::Image* g = GaugeLeft.Get()) g->GetGameObject().SetActive(true);
    if (engine::Image* g = GaugeRight.Get()) g->GetGameObject().SetActive(true);
    ItemReward* reward = Reward.Get();
    if (reward != nullptr) reward->GetGameObject().SetActive(true);

    const TrophyLineFill fill = TrophyLine(prev, row, next, t);
    if (next == nullptr)
        if (engine::GameObject* g = GaugeRightBG.Get()) g->SetActive(false);
    // The start row grants nothing, so its reward widget is hidden along with the left half of the
    // line.
    if (prev == nullptr) {
        if (reward != nullptr) reward->GetGameObject().SetActive(false);
        if (engine::GameObject* g = GaugeLeftBG.Get()) g->SetActive(false);
    }
    if (engine::Image* g = GaugeLeft.Get()) g->SetFillAmount(fill.left);
    if (engine::Image* g = GaugeRight.Get()) g->SetFillAmount(fill.right);
    if (prev != nullptr && reward != nullptr) {
        // An item that cannot be shown must not stop the rest of the cell from being drawn, so the
        // failure is only logged.
        try {
            reward->SetData(row.ItemID, row.ItemCount);
        } catch (const std::exception& e) {
            rk::Log::Error("[TrophyReward.UpdateContent] reward item {} cannot be shown: {}", row.ItemID, e.what());
        }
    }

    const bool pilotTrack = unitDataId >= 0 || unitId >= 0;
    const PilotData* entry = PilotEntry();
    // A pilot without a record never counts as having reached a row, not even one with threshold
    // 0.
    const bool reached = pilotTrack ? entry != nullptr && entry->Trophy >= leagueDataTrophy : t >= leagueDataTrophy;
    if (reward != nullptr) {
        reward->SetState(ItemReward::ClaimableState::Uninitialized);
        reward->SetState(TrophyClaimState(StepIndex, ClaimedSteps(), reached));
    }

    SessionData* session = Session();
    const std::int32_t total = session != nullptr && session->Trophy ? session->Trophy->TotalTrophy() : 0;
    // Lit by the player's total trophies. This holds for the player's road only; the pilot branch
    // below hides the circle again and shows the league icon in its place.
    if (engine::Image* circle = CircleImage.Get()) circle->GetGameObject().SetActive(total >= leagueDataTrophy);
    if (pilotTrack) {
        if (engine::Image* circle = CircleImage.Get()) circle->GetGameObject().SetActive(false);
        if (engine::GameObject* bg = CircleImageBG.Get()) bg->SetActive(false);
        if (engine::Image* icon = TrophyleagueIcon.Get()) {
            icon->GetGameObject().SetActive(true);
            // If the icon lookup fails, the icon keeps its former sprite and still receives the
            // right tint below.
            try {
                icon->SetSprite(Utilities::Unit::GetLeagueIcon(row.League, unitId, false));
            } catch (const std::exception& e) {
                rk::Log::Warning("[TrophyReward.UpdateContent] no league icon {} for unit {}: {}", row.League, unitId, e.what());
            }
            const bool dim = entry == nullptr || entry->Trophy < leagueDataTrophy;
            icon->SetColor(dim ? engine::Color{0.5f, 0.5f, 0.5f, 1} : engine::Color{1, 1, 1, 1});
        }
    } else {
        if (engine::GameObject* bg = CircleImageBG.Get()) bg->SetActive(true);
        if (engine::Image* icon = TrophyleagueIcon.Get()) icon->GetGameObject().SetActive(false);
    }
    // Runs last so that the listener sees the finished cell, with its fields, fills and reward
    // state in place.
    if (const auto& hook = Hooks().UpdatedTrophyReward) hook(*this);
}

void TrophyReward::PlayClickSound() {
    // Passing true includes inactive children in the search, so the sound is found even on a
    // hidden object.
    if (auto* sound = GetGameObject().GetComponentInChildren<SelectableSound>(true)) sound->Play();
}

engine::Routine TrophyReward::ReenableLater() {
    co_await engine::WaitForSeconds{1.0f};
    SetInteractable(true);
}

void TrophyReward::OnClick_RewardButton() {
    // Blocks a second press while the first is being handled. Every path below has to enable the
    // button again: after a second for the hint, with the reply for a claim, and when the popup
    // closes or fails to open otherwise.
    SetInteractable(false);
    SessionData* session = Session();
    const PilotData* entry = unitDataId >= 0 ? PilotEntry() : nullptr;
    const std::int32_t claimed =
        entry != nullptr ? entry->TrophyRewardStep : session != nullptr && session->Trophy ? session->Trophy->PlayerTrophyRewardStep() : 0;
    const std::int32_t progress = claimed + 1;
    const ItemReward::ClaimableState state = State();
    // The threshold is reached, but an earlier reward is still waiting. The player gets a hint,
    // and the road is asked to centre on the next step to claim, not on the pressed one.
    if (state == ItemReward::ClaimableState::Unlocked) {
        if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(Strings::Get("TextTrophyRewardDesc"), 2);
        if (const auto& hook = Hooks().SetCenterOnItem) hook(progress);
        // UpdateContent may have enabled the button while an earlier wait was still running.
        // Stopping that wait keeps it from cutting the new one short.
        StopRoutine("Reenable");
        StartRoutine(ReenableLater(), "Reenable");
    } else if (state == ItemReward::ClaimableState::Claimable) {
        NetworkManager* net = NetworkManager::Instance();
        const engine::Ref<TrophyReward> self(this);
        if (net == nullptr) {
            SetInteractable(true);
        } else if (entry != nullptr) {
            C2G::TrophyRewardPilotReq req;
            req.pilotMasterID = entry->Id;
            req.step = progress;
            // The step is captured by value because the cell may show another item by the time the
            // reply arrives, and StepIndex would then name the wrong step.
            NetworkManagerExtensions::SendWithBlocking<C2G::TrophyRewardPilotRes>(*net, req, [self, progress](const C2G::TrophyRewardPilotRes& res) {
                if (TrophyReward* r = self.Get()) r->GetRewardResponse(res.errorCode, progress, false);
            });
        } else {
            C2G::TrophyRewardPlayerReq req;
            req.step = progress;
            NetworkManagerExtensions::SendWithBlocking<C2G::TrophyRewardPlayerRes>(*net, req, [self, progress](const C2G::TrophyRewardPlayerRes& res) {
                if (TrophyReward* r = self.Get()) r->GetRewardResponse(res.errorCode, progress, true);
            });
        }
    } else {
        // Locked, claimed and uninitialized rewards only show what the item is. If the lookup
        // throws or the item has no info popup, the path stays empty and nothing opens.
        std::shared_ptr<const Utilities::Item::ItemUIDisplayData> display;
        if (ItemId >= 0) {
            try {
                display = Utilities::Item::ItemUIDisplayData::Get(ItemId, 1);
            } catch (const std::exception& e) {
                rk::Log::Error("[TrophyReward.OnClick_RewardButton] item {} cannot be shown: {}", ItemId, e.what());
            }
        }
        std::string_view path;
        if (display != nullptr && display->InfoPopupCompatibility) {
            switch (display->RewardType) {
                case RewardType::Pilot:
                case RewardType::Robot: path = RewardUnitPopupPath; break;
                case RewardType::Skin: path = RewardSkinPopupPath; break;
                case RewardType::Item: path = RewardItemPopupPath; break;
                default: break;
            }
        }
        PopupBase* popup = path.empty() ? nullptr : LobbyPages::OpenPopup(path);
        // The cast gives null both when no popup opened and when it lacks the interface. In the
        // second case the popup is closed again, since it could not be filled.
        if (auto* info = dynamic_cast<IRewardItemPopup*>(popup)) {
            info->SetData(ItemId);
            const engine::Ref<TrophyReward> self(this);
            // The button stays disabled while the popup is open. The popup may outlive the cell,
            // hence the Ref.
            popup->OnClosed = [self] {
                if (TrophyReward* r = self.Get()) r->SetInteractable(true);
            };
        } else {
            if (popup != nullptr) popup->Close();
            SetInteractable(true);
        }
    }
    // A button still disabled here means the press had an effect: a hint, a pending claim or an
    // open popup. A press that came to nothing has enabled it again and stays silent.
    if (engine::Button* button = RewardButton.Get(); button != nullptr && !button->Interactable()) PlayClickSound();
}

void TrophyReward::GetRewardResponse(MsgErrorCode code, std::int32_t progress, bool playerTrack) {
    // Comes before the error check so that a failed claim can be tried again.
    SetInteractable(true);
    if (code != MsgErrorCode::Success) return;
    // Milestone events and funnel steps belong to the player's road; claims on a pilot's road are
    // not reported. Claiming step 20, for instance, logs funnel step 16.
    if (playerTrack) {
        if (PelkManager* pelk = PelkManager::Instance()) {
            if (TrophyMilestones.count(progress) != 0) pelk->SendEvent(fmt::format("trophy_{}", progress));
            if (const std::int32_t step = TrophyFunnelStep(progress); step != 0)
                pelk->SendAnalyticsLog(
                    {{"category", std::string("rakm_client_beginner")}, {"event_name", std::string("Trophy")}, {"step", step}});
        }
    }
    // Both roads end here after a successful claim. Refresh is called last, after the unit list
    // and pin button hooks have run.
    const TrophyRoadHooks& hooks = Hooks();
    if (hooks.SetUnitTrophyList) hooks.SetUnitTrophyList();
    if (hooks.SetPinButtonDatas) hooks.SetPinButtonDatas();
    if (hooks.Refresh) hooks.Refresh();
}

// ---- prefab ----------------------------------------------------------------------------------------

namespace {

// The reward widget: background, the thumbnail groups by reward type, count, check and marks.
ItemReward& RewardSlot(engine::GameObject& parent, const std::string& name, engine::Vector2 at, float size) {
    using namespace engine::uibuild;
    using engine::Color;
    engine::GameObject& root = Box(parent, name, at, {size, size});
    auto& background = Fill(root, Color::FromBytes(50, 60, 90));
    background.SetRaycastTarget(false);
    // All parts scale with the slot: a size of 130 gives an inner box of 104 and a thumbnail of
    // about 83.
    const float inner = size * 0.8f;
    engine::GameObject& thumbs = Box(root, "Thumbnails", {0, 8}, {inner, inner});
    // One group per kind of reward, all built alike under the same parent, which ItemReward
    // receives as ItemThumbnailTransform.
    for (const char* type : {"Currency", "Pilot", "Robot", "Default"}) {
        engine::GameObject& group = Box(thumbs, type, {0, 0}, {inner, inner});
        Box(group, "Background", {0, 0}, {inner, inner}).AddComponent<engine::Image>().SetColor(Color{0, 0, 0, 0});
        auto& thumb = Box(group, "Thumbnail", {0, 0}, {inner * 0.8f, inner * 0.8f}).AddComponent<engine::Image>();
        thumb.SetPreserveAspect(true);
        thumb.SetRaycastTarget(false);
        Box(group, "Frame", {0, 0}, {inner, inner}).AddComponent<engine::Image>().SetColor(Color{0, 0, 0, 0});
    }
    auto& reward = root.AddComponent<ItemReward>();
    reward.RewardBackground = RefOf(background);
    reward.ItemThumbnailTransform = RefOf(thumbs);
    reward.RewardCountText = RefOf(Label(root, "Count", {0, -size * 0.38f}, 20, {size, 24}));
    engine::GameObject& check = Box(root, "Check", {size * 0.32f, size * 0.32f}, {30, 30});
    Fill(check, Color::FromBytes(80, 220, 120)).SetRaycastTarget(false);
    Label(check, "V", {0, 0}, 18, {30, 30}).SetText("V");
    // The check and the glow layer start hidden, so a slot shows neither mark before a state is
    // set.
    check.SetActive(false);
    reward.Check = RefOf(check);
    engine::GameObject& layer = Box(root, "ClaimableEffectLayer", {0, 0}, {size + 8, size + 8});
    Fill(layer, Color{1, 0.85f, 0.2f, 0.35f}).SetRaycastTarget(false);
    layer.SetActive(false);
    reward.ClaimableEffectLayer = RefOf(layer);
    return reward;
}

}  // namespace

void RegisterTrophyReward() {
    // The static initializer runs once, so repeated calls register the prefab a single time.
    static const bool registered = [] {
        engine::RegisterPrefab(TrophyReward::ResourcePath, [](engine::GameObject& root) {
            using namespace engine::uibuild;
            using engine::Color;
            root.MakeRect().SetSizeDelta({180, 300});
            auto& cell = root.AddComponent<QelvoScrollRectCellExt>();
            auto& reward = root.AddComponent<TrophyReward>();
            reward.cell = RefOf(cell);
            // The line across the cell at the icon's height: two halves, each a filled bar.
            auto half = [&](const char* bg, const char* fill, float x) -> std::pair<engine::GameObject*, engine::Image*> {
                // Two bars 90 wide, centred at -45 and 45, exactly span the 180 wide cell, so the
                // lines of adjacent cells can meet without a gap.
                engine::GameObject& back = Box(root, bg, {x, 40}, {90, 14});
                Fill(back, Color::FromBytes(20, 28, 42)).SetRaycastTarget(false);
                auto& image = Fill(Box(back, fill, {0, 0}, {90, 14}), Color::FromBytes(240, 190, 40));
                image.SetRaycastTarget(false);
                // SetFillAmount shows part of the bar only for the Filled type; the horizontal
                // method makes it grow along the road.
                image.SetType(engine::Image::Type::Filled);
                image.SetFillMethod(engine::Image::FillMethod::Horizontal);
                image.SetFillAmount(0);
                return {&back, &image};
            };
            auto [leftBg, left] = half("GaugeLeftBG", "GaugeLeft", -45);
            auto [rightBg, right] = half("GaugeRightBG", "GaugeRight", 45);
            engine::GameObject& circleBg = Box(root, "CircleImageBG", {0, 40}, {56, 56});
            Fill(circleBg, Color::FromBytes(30, 40, 58)).SetRaycastTarget(false);
            auto& circle = Fill(Box(circleBg, "CircleImage", {0, 0}, {44, 44}), Color::FromBytes(240, 190, 40));
            circle.SetRaycastTarget(false);
            auto& league = Picture(root, "TrophyleagueIcon", {0, 40}, {64, 64});
            auto& threshold = Label(root, "TrophyText", {0, 90}, 22, {170, 30});
            engine::GameObject& buttonGo = Box(root, "RewardButton", {0, -70}, {150, 150});
            auto& button = buttonGo.AddComponent<engine::Button>();
            button.targetGraphic = engine::Ref<engine::Graphic>(&Fill(buttonGo, Color{0, 0, 0, 0}));  // the reward draws the slot
            // Sits on the button's object, below the root, where PlayClickSound finds it by
            // searching the children.
            auto& sound = buttonGo.AddComponent<SelectableSound>();
            (void)sound;
            ItemReward& slot = RewardSlot(buttonGo, "Reward", {0, 0}, 130);
            // These references connect the built widgets to the component. OnCloned carries the
            // same set over to each copy, so the two lists have to stay in step.
            reward.Reward = RefOf(slot);
            reward.RewardButton = RefOf(button);
            reward.GaugeLeftBG = RefOf(*leftBg);
            reward.GaugeRightBG = RefOf(*rightBg);
            reward.GaugeLeft = RefOf(*left);
            reward.GaugeRight = RefOf(*right);
            reward.CircleImageBG = RefOf(circleBg);
            reward.CircleImage = RefOf(circle);
            reward.TrophyleagueIcon = RefOf(league);
            reward.TrophyText = RefOf(threshold);
        });
        return true;
    }();
    (void)registered;
}
