/*
 * Shows the exploration page, a row of slots rebuilt from the session's slot records on entry and
 * again whenever those records are synced. A slot is found by its index: without a record it stays
 * locked, and with one it draws the mission row, the crew, the time and the rewards. While a
 * mission runs, the frame update counts the time down and switches the slot to its complete look,
 * and a click opens either the setup or the result popup. Slots come from a pool, so setting one
 * up first undoes what its last use left behind. The prefab builders at the end create the
 * objects, names and order that the slot code relies on.
 */
#include "client/Lobby/Screen/Exploration/ExplorationScreen.h"

#include <cmath>
#include <fmt/format.h>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/LobbyPageFrame.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/LobbyWidgets.h"
#include "client/Lobby/Popup/ExplorationResult/ExplorationResultPopup.h"
#include "client/Lobby/Popup/ExplorationSlotSetup/ExplorationSlotSetupPopup.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/System/TimeFormatter.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/User/ExplorationStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/SessionData.h"
#include "client/User/TimeStructure.h"
#include "platform/base/Log.h"
#include "protocol/records/RecordAccess.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "tables/ConfigTable.h"
#include "tables/ExplorationTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

using session_access::Session;

// Null when there is no session or it has no exploration part; the callers check for that instead
// of assuming a logged-in state.
SessionData::ExplorationStructure* Exploration() {
    SessionData* session = Session();
    return session != nullptr ? session->Exploration.get() : nullptr;
}

// The pointer leads into the session's own slot list, so it is good just until that list changes.
// Nothing in this code stores it; each use looks it up again by index.
const C2G::PExplorationSlot* SlotRecord(std::int32_t index) {
    SessionData::ExplorationStructure* e = Exploration();
    if (e == nullptr || index < 0 || static_cast<std::size_t>(index) >= e->ExplorationSlots.size()) return nullptr;
    return &e->ExplorationSlots[static_cast<std::size_t>(index)];
}

const ExplorationTableRow* MissionRow(std::int32_t id) {
    const auto& table = Tables::Exploration();
    return table ? table->GetById(id) : nullptr;
}

// Without a session clock this gives 0, which lies before any positive end time: a dispatched slot
// then goes on looking unfinished, and its result cannot be opened.
std::int64_t NowTicks() {
    SessionData* session = Session();
    return session != nullptr && session->Time ? session->Time->UtcNow().UtcTicks() : 0;
}

std::shared_ptr<engine::Sprite> AtlasSprite(AtlasManager::eAtlasTypes type, const std::string& name) {
    AtlasManager* atlas = AtlasManager::Instance();
    return atlas != nullptr ? atlas->GetSpriteFromAtlasType(type, name, true) : nullptr;
}

// Does nothing when the image is gone. A null sprite is passed on, so a picture that was not found
// replaces the old one instead of leaving it.
void SetSprite(const engine::Ref<engine::Image>& image, const std::shared_ptr<engine::Sprite>& sprite) {
    if (engine::Image* i = image.Get()) i->SetSprite(sprite);
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.Get()) g->SetActive(active);
}

}  // namespace

// ---- ExplorationSlot ----------------------------------------------------------------------------

void ExplorationSlot::OnCloned(const engine::CloneMap& map) {
    SlotButton = map.Remap(SlotButton);
    for (auto* r : {&Name, &LockDescriptionText, &EstimatedTime, &RemainingTime, &RequiredRakmoorCount}) *r = map.Remap(*r);
    for (auto* r : {&LockObject, &CompleteObject, &EstimatedTimeGroup, &RemainingTimeGroup, &VisibleWhenActiveOnlyGroup,
                    &AssignedRakmoorsParent, &FirstRow, &SecondRow})
        *r = map.Remap(*r);
    for (auto* r : {&Frame, &CountFrame, &RemainingTimeGauge, &Background}) *r = map.Remap(*r);
    for (auto& t : rewardTexts) t = map.Remap(t);
}

void ExplorationSlot::Collect() {
    // What a slot collects once, when it is first set up.
    collected_ = true;
    assignedRakmoors.clear();
    if (engine::GameObject* parent = AssignedRakmoorsParent.Get())
        for (engine::Image* icon : parent->GetComponentsInChildren<engine::Image>(true))
            if (icon->GetGameObject().Name() == "Rakmoor") assignedRakmoors.emplace_back(icon);
    std::size_t k = 0;
    // Taken in the order they are found, which BuildSlot makes fail, success, great. Setup pairs
    // them with the reward data and texts by that same index. Rewards beyond the array are
    // ignored.
    for (::ItemReward* reward : GetGameObject().GetComponentsInChildren<::ItemReward>(true))
        if (k < rewardElements.size()) rewardElements[k++] = engine::Ref<::ItemReward>(reward);
    // The first text's width serves as the base for the three of them. It is measured once, so
    // that Setup scales from a fixed number and reuse of the slot does not widen the texts
    // further.
    if (engine::Text* t = rewardTexts[0].Get())
        if (engine::RectTransform* rect = t->GetGameObject().GetRectTransform()) originalTextRectWidth = rect->SizeDelta().x;
}

// Puts the slot into its locked look first and opens it up step by step, so an early return for a
// missing record or mission row leaves a locked slot. It is called again on slots taken back from
// the pool.
void ExplorationSlot::Setup(std::int32_t slotIndex) {
    if (!collected_) Collect();
    slotIndex_ = slotIndex;
    SetActive(VisibleWhenActiveOnlyGroup, false);
    if (engine::Image* f = Frame.Get()) f->GetGameObject().SetActive(false);
    SetActive(CompleteObject, false);
    SetActive(LockObject, true);
    // A reused slot may still carry the listener of its last use, which would make a locked slot
    // react to clicks.
    if (engine::Button* b = SlotButton.Get()) b->onClick.Clear();
    // Keeps OnUpdate from counting until a running mission sets a real duration.
    requiredTime = -1;
    const C2G::PExplorationSlot* record = SlotRecord(slotIndex);
    if (record == nullptr) {
        // The config key counts from 1: slot index 2 reads ExplorationSlotLimitPilotCount3. A
        // missing config or key gives 0, and then no unlock text is written.
        const auto& config = Tables::Config();
        const std::int32_t limit =
            config ? ConfigTableExtension::GetIntValue(*config, fmt::format("ExplorationSlotLimitPilotCount{}", slotIndex + 1), 0) : 0;
        if (limit >= 1)
            if (engine::Text* t = LockDescriptionText.Get()) t->SetText(Strings::Format("Exploration_Unlock", limit));
        return;
    }
    const ExplorationTableRow* row = MissionRow(record->explorationMasterID);
    if (row == nullptr) {
        rk::Log::Warning("[ExplorationSlot.Setup] slot {} names exploration {}, which has no row", slotIndex, record->explorationMasterID);
        return;
    }
    SetSprite(Background, AtlasSprite(AtlasManager::eAtlasTypes::UI_Outgame, std::string(row->Thumbnail)));
    if (engine::Text* t = Name.Get()) t->SetText(Strings::Get(row->Name));
    if (engine::Text* t = RequiredRakmoorCount.Get()) t->SetText(std::to_string(row->PilotAmount));
    // Both time groups start hidden. A ready slot shows the estimate; for a running one
    // UpdateRemainingTime decides, as the remaining time must not appear once it has run out.
    SetActive(EstimatedTimeGroup, false);
    SetActive(RemainingTimeGroup, false);
    if (record->state != 0) {
        endTime = record->endTime;
        requiredTime = static_cast<float>(row->SendTime);
        // The in-process frame has to be set before the time is updated. UpdateRemainingTime takes
        // the complete frame as a sign that its work is done, so a reused slot still wearing it
        // would return early and leave the complete label hidden.
        SetSprite(Frame, FrameInProcess);
        SetSprite(CountFrame, CountInProcess);
        UpdateRemainingTime();
    } else {
        SetActive(EstimatedTimeGroup, true);
        if (engine::Text* t = EstimatedTime.Get()) t->SetText(TimeFormatter::GetRemainingTimeString(row->SendTime, true));
        SetSprite(Frame, FrameReady);
        SetSprite(CountFrame, CountReady);
    }
    SessionData* session = Session();
    const std::int32_t obtained = session != nullptr && session->Pilot ? session->Pilot->ObtainedPilotCount() : 0;
    // With a mission that needs 5 pilots, an account holding 4 finds the slot locked and one
    // holding 5 finds it open. Here the record exists, so the mission is still drawn under the
    // lock cover.
    const bool locked = obtained < row->PilotAmount;
    SetActive(LockObject, locked);
    if (engine::Image* f = Frame.Get()) f->GetGameObject().SetActive(!locked);
    if (engine::Button* b = SlotButton.Get()) b->SetInteractable(!locked);
    SetActive(VisibleWhenActiveOnlyGroup, true);

    // Crew icons: up to four in one row, else the first half (rounded up) above the rest.
    const auto& pilots = rk::proto::OrDefault(record->pilots);
    const std::size_t n = pilots.size();
    // Five pilots split as 3 and 2, since 2.5 rounds up, and seven as 4 and 3. With four or fewer
    // the split is not used and they stay in the first row.
    const std::size_t firstRowCount = static_cast<std::size_t>(std::ceil(static_cast<double>(n) * 0.5));
    const auto& pilotTable = Tables::Pilot();
    // Runs over the icons and not over the pilots, so a crew larger than the number of icons is
    // cut off, and icons left over are hidden.
    for (std::size_t j = 0; j < assignedRakmoors.size(); ++j) {
        engine::Image* icon = assignedRakmoors[j].Get();
        if (icon == nullptr) continue;
        icon->GetGameObject().SetActive(j < n);
        engine::GameObject* rowObject = (j < firstRowCount || n < 5) ? FirstRow.Get() : SecondRow.Get();
        if (rowObject != nullptr) icon->GetGameObject().SetParent(rowObject, false);
        if (j >= n) continue;
        // A null entry or a pilot without a row still takes up its place, with no sprite.
        const PilotTableRow* pilotRow = pilots[j] && pilotTable ? pilotTable->GetByUnitId(pilots[j]->pilotMasterID) : nullptr;
        icon->SetSprite(pilotRow != nullptr ? AtlasSprite(AtlasManager::eAtlasTypes::UI_UnitSkin, std::string(pilotRow->Icon)) : nullptr);
    }
    SetActive(SecondRow, n > 4);
    // Icons have just moved between rows and rows may have been switched, so the layout is worked
    // out now instead of showing the old positions until a later pass.
    if (engine::GameObject* parent = AssignedRakmoorsParent.Get())
        if (engine::RectTransform* rect = parent->GetRectTransform()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);

    if (engine::Button* b = SlotButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self = engine::Ref<ExplorationSlot>(this)] {
            if (ExplorationSlot* s = self.Get()) s->OnClick();
        });

    // Rewards: a ready slot shows only the success reward, enlarged; a dispatched one all three.
    const bool dispatched = record->state == 1;
    const std::array<std::pair<std::int32_t, std::int32_t>, 3> rewards{{{row->RewardFail, row->RewardFailAmount},
                                                                        {row->RewardSuccess, row->RewardSuccessAmount},
                                                                        {row->RewardGreat, row->RewardGreatAmount}}};
    const std::array<float, 3> scales{1.0f, dispatched ? 1.125f : 1.6f, 1.25f};
    // With the built text width of 80, a ready slot widens the success text to 128, and a
    // dispatched one has widths of 80, 100 and 100.
    const std::array<float, 3> widths{originalTextRectWidth, originalTextRectWidth * (dispatched ? 1.25f : 1.6f),
                                      originalTextRectWidth * 1.25f};
    for (std::size_t k = 0; k < 3; ++k) {
        if (::ItemReward* reward = rewardElements[k].Get()) {
            reward->SetData(rewards[k].first, rewards[k].second);
            reward->GetGameObject().GetTransform().SetLocalScale({scales[k], scales[k], 1});
            // The success reward at index 1 is left alone because both kinds of slot show it.
            if (k != 1) reward->GetGameObject().SetActive(dispatched);
        }
        if (engine::Text* text = rewardTexts[k].Get()) {
            if (engine::RectTransform* rect = text->GetGameObject().GetRectTransform())
                rect->SetSizeDelta({widths[k], rect->SizeDelta().y});
            if (k != 1) text->GetGameObject().SetActive(dispatched);
        }
    }
}

// Rounds the time left up to whole seconds and stops at 0: with 0.2 seconds left it still shows 1,
// so the slot does not look complete early. With 25 of 100 seconds left the gauge stands at 0.75.
// It divides by requiredTime, so the caller sets that first.
void ExplorationSlot::UpdateRemainingTime() {
    const double left = static_cast<double>(endTime.ticks - NowTicks()) / static_cast<double>(rk::proto::Timestamp::TicksPerSecond);
    const double s = std::max(0.0, std::ceil(left));
    if (engine::Image* gauge = RemainingTimeGauge.Get()) gauge->SetFillAmount(1.0f - static_cast<float>(s) / requiredTime);
    if (engine::Text* t = RemainingTime.Get()) t->SetText(TimeFormatter::GetRemainingTimeString(s, false));
    SetActive(RemainingTimeGroup, s > 0);
    if (s <= 0) {
        engine::Image* frame = Frame.Get();
        // The frame's sprite doubles as the done flag. OnUpdate goes on calling after the end, and
        // this keeps the switch to the complete look from being repeated each frame.
        if (frame != nullptr && frame->GetSprite() == FrameComplete) return;
        SetSprite(Frame, FrameComplete);
        SetSprite(CountFrame, CountComplete);
        SetActive(CompleteObject, true);
    }
}

void ExplorationSlot::OnUpdate() {
    // Locked and ready slots hold -1 here and cost nothing per frame.
    if (requiredTime > 0) UpdateRemainingTime();
}

// Looks the record up at the click and does not rely on what Setup saw, so the popup matches the
// session's present state. A ready slot opens the setup popup, a finished one the result popup,
// and a mission still running ignores the click.
void ExplorationSlot::OnClick() {
    const C2G::PExplorationSlot* record = SlotRecord(slotIndex_);
    if (record == nullptr) return;
    PopupManager* popups = PopupManager::Instance();
    if (record->state == 0) {
        // The record is copied before the popup is shown, because the pointer leads into the
        // session's list and would not survive a change to it while the popup opens.
        const C2G::PExplorationSlot copy = *record;
        if (popups != nullptr)
            if (ExplorationSlotSetupPopup* popup = popups->ShowPopup<ExplorationSlotSetupPopup>()) popup->Setup(copy);
        return;
    }
    if (record->state != 1 || NowTicks() <= record->endTime.ticks || popups == nullptr) return;
    const C2G::PExplorationSlot copy = *record;
    if (ExplorationResultPopup* popup = popups->ShowPopup<ExplorationResultPopup>()) popup->Setup(copy);
}

// ---- ExplorationScreen --------------------------------------------------------------------------

void ExplorationScreen::OnCloned(const engine::CloneMap& map) {
    ScreenBase::OnCloned(map);
    Content = map.Remap(Content);
}

void ExplorationScreen::OnEnter() {
    ScreenBase::OnEnter();
    // Drawn once here, since the subscription below reports later changes and not the present
    // state.
    Setup();
    // Drops a link left from an earlier entry, so one sync does not rebuild the slots twice.
    syncLink_.Unsubscribe();
    if (SessionData::ExplorationStructure* e = Exploration()) {
        const engine::Ref<ExplorationScreen> self(this);
        syncLink_ = e->OnChangeExplorationSlotSync.SubscribeLinked([self] {
            if (self) self->Setup();
        });
    }
}

void ExplorationScreen::OnExit() {
    ScreenBase::OnExit();
    // A hidden page stops following syncs. Its slots stay where they are until the next Setup
    // gives them back.
    syncLink_.Unsubscribe();
}

// Covers a page that is destroyed without having been left first.
void ExplorationScreen::OnDestroy() { syncLink_.Unsubscribe(); }

// Gives the old slots back to the pool and fetches a full new set, on entry and on each sync.
// Slots that have been destroyed meanwhile are skipped, and the list is cleared so that none is
// released twice.
void ExplorationScreen::Setup() {
    for (std::size_t i = explorationSlots.size(); i-- > 0;)
        if (ExplorationSlot* slot = explorationSlots[i].Get()) InstancePool::Release(&slot->GetGameObject());
    explorationSlots.clear();
    for (std::int32_t i = 0; i < SlotCount; ++i) {
        auto* slot = InstancePool::Fetch<ExplorationSlot>(ExplorationSlot::ResourcePath, InstancePool::Category::Outgame, Content.Get());
        if (slot == nullptr) {
            rk::Log::Error("[ExplorationScreen.Setup] no slot prefab at {}", ExplorationSlot::ResourcePath);
            // Stops at the first failed fetch, because the others would ask for the same prefab.
            // Slots fetched before it remain on the page.
            return;
        }
        // A slot from the pool may come with a scale from its last place, so it is put back to 1
        // before being filled.
        slot->GetGameObject().GetTransform().SetLocalScale({1, 1, 1});
        slot->Setup(i);
        explorationSlots.emplace_back(slot);
    }
}

// ---- prefabs -------------------------------------------------------------------------------------

namespace {

using namespace engine::uibuild;
using engine::Color;

// The frame and count pictures: the plain fill under a name per state, so that the state each
// shows can be told apart; the colour comes from the image.
std::shared_ptr<engine::Sprite> StateSprite(const char* name) {
    // Each state needs a sprite object of its own, as UpdateRemainingTime compares pointers. Were
    // the fill shared, a running frame would equal the complete one and the slot would never
    // switch its look. If there is no fill picture, the sprite keeps its default contents and its
    // name.
    auto sprite = std::make_shared<engine::Sprite>();
    if (auto white = FillPicture()) *sprite = *white;
    sprite->name = name;
    return sprite;
}

// One line of crew icons. Four icons of 48 with three gaps of 6 take up 210 of the 260 available.
// The layout places the icons but leaves their sizes alone.
engine::GameObject& Row(engine::GameObject& parent, const char* name, float y) {
    engine::GameObject& row = Box(parent, name, {0, y}, {260, 52});
    auto& layout = row.AddComponent<engine::HorizontalLayoutGroup>();
    layout.spacing = 6;
    layout.childAlignment = engine::TextAnchor::MiddleCenter;
    layout.childControlWidth = false;
    layout.childControlHeight = false;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    return row;
}

void BuildSlot(engine::GameObject& root) {
    root.MakeRect().SetSizeDelta({280, 470});
    auto& element = root.AddComponent<engine::LayoutElement>();
    element.preferredWidth = 280;
    element.preferredHeight = 470;
    auto& frame = Fill(Box(root, "Frame", {0, 0}, {280, 470}), Color::FromBytes(90, 150, 220));
    // Twelve units smaller than the root both ways, so 6 of the frame show on each side as a
    // border. The body is not a child of the frame, and hiding the frame therefore takes away just
    // the border.
    engine::GameObject& body = Box(root, "Body", {0, 0}, {268, 458});
    auto& bodyFill = Fill(body, Color::FromBytes(36, 48, 72));
    auto& slot = root.AddComponent<ExplorationSlot>();
    auto& button = root.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&bodyFill);
    slot.SlotButton = RefOf(button);
    slot.Frame = RefOf(frame);
    frame.SetRaycastTarget(false);
    auto& background = Picture(body, "Background", {0, 130}, {252, 140});
    background.SetPreserveAspect(true);
    slot.Background = RefOf(background);
    slot.Name = RefOf(Label(body, "Name", {0, 212}, 22, {250, 32}));
    engine::GameObject& active = Box(body, "VisibleWhenActiveOnlyGroup", {0, 0}, {268, 458});
    slot.VisibleWhenActiveOnlyGroup = RefOf(active);
    auto& count = Fill(Box(active, "CountFrame", {-100, 175}, {52, 40}), Color::FromBytes(240, 200, 90));
    count.SetRaycastTarget(false);
    slot.CountFrame = RefOf(count);
    slot.RequiredRakmoorCount = RefOf(Label(count.GetGameObject(), "RequiredRakmoorCount", {0, 0}, 22, {52, 40}));
    slot.RequiredRakmoorCount->SetColor(Color::FromBytes(30, 30, 40));
    engine::GameObject& crew = Box(active, "AssignedRakmoorsParent", {0, 18}, {260, 110});
    auto& crewLayout = crew.AddComponent<engine::VerticalLayoutGroup>();
    crewLayout.spacing = 4;
    crewLayout.childAlignment = engine::TextAnchor::MiddleCenter;
    crewLayout.childControlWidth = false;
    crewLayout.childControlHeight = false;
    crewLayout.childForceExpandWidth = false;
    crewLayout.childForceExpandHeight = false;
    slot.AssignedRakmoorsParent = RefOf(crew);
    engine::GameObject& first = Row(crew, "FirstRow", 27);
    engine::GameObject& second = Row(crew, "SecondRow", -27);
    slot.FirstRow = RefOf(first);
    slot.SecondRow = RefOf(second);
    // The eight icons start out in the first row, and Setup moves them as the crew requires. Eight
    // is also the largest crew that can be drawn, four to a row.
    for (int j = 0; j < 8; ++j) {
        auto& icon = Picture(first, "Rakmoor", {0, 0}, {48, 48});
        icon.SetPreserveAspect(true);
    }
    const float xs[3] = {-85, 0, 85};
    // The order fail, success, great is what ties these objects to the reward arrays in Setup;
    // changing it here would put amounts under the wrong label.
    for (std::size_t k = 0; k < 3; ++k) {
        BuildItemReward(active, "Reward" + std::to_string(k + 1), {xs[k], -95}, 64);
        auto& text = Label(active, "RewardText" + std::to_string(k + 1), {xs[k], -150}, 14, {80, 22});
        text.SetText(Strings::Get(k == 0 ? "Exploration_Reward_Fail" : k == 1 ? "Exploration_Reward_Success" : "Exploration_Reward_Great"));
        slot.rewardTexts[k] = RefOf(text);
    }
    // The estimate, the remaining time and the complete label share this spot, so the slot code
    // has to keep the ones that do not apply switched off.
    engine::GameObject& estimated = Box(active, "EstimatedTimeGroup", {0, -198}, {250, 40});
    slot.EstimatedTimeGroup = RefOf(estimated);
    slot.EstimatedTime = RefOf(Label(estimated, "EstimatedTime", {0, 0}, 20, {250, 40}));
    engine::GameObject& remaining = Box(active, "RemainingTimeGroup", {0, -198}, {250, 40});
    Fill(remaining, Color::FromBytes(20, 26, 40)).SetRaycastTarget(false);
    auto& gauge = Fill(Box(remaining, "RemainingTimeGauge", {0, 0}, {250, 40}), Color::FromBytes(70, 130, 90));
    // The fill amount set by UpdateRemainingTime shows as a bar growing sideways because of this
    // type and method.
    gauge.SetType(engine::Image::Type::Filled);
    gauge.SetFillMethod(engine::Image::FillMethod::Horizontal);
    gauge.SetRaycastTarget(false);
    slot.RemainingTimeGauge = RefOf(gauge);
    slot.RemainingTimeGroup = RefOf(remaining);
    slot.RemainingTime = RefOf(Label(remaining, "RemainingTime", {0, 0}, 20, {250, 40}));
    // Placed under the body and not in the active group, so Setup has to hide it separately when a
    // slot is reused.
    engine::GameObject& complete = Box(body, "CompleteObject", {0, -198}, {250, 40});
    Fill(complete, Color::FromBytes(240, 180, 40)).SetRaycastTarget(false);
    Label(complete, "Label", {0, 0}, 20, {250, 40}).SetText(Strings::Get("Exploration_Complete"));
    slot.CompleteObject = RefOf(complete);
    // Built last and as large as the root, so that it covers the whole slot; the fill is partly
    // see-through and leaves the mission visible beneath.
    engine::GameObject& lock = Box(root, "LockObject", {0, 0}, {280, 470});
    Fill(lock, Color{0, 0, 0, 0.7f}).SetRaycastTarget(false);
    Label(lock, "LockIcon", {0, 40}, 30, {200, 50}).SetText(Strings::Get("Exploration_Locked"));
    slot.LockDescriptionText = RefOf(Label(lock, "LockDescriptionText", {0, -20}, 18, {250, 60}));
    slot.LockObject = RefOf(lock);
    slot.FrameReady = StateSprite("ExplorationFrameReady");
    slot.FrameInProcess = StateSprite("ExplorationFrameInProcess");
    slot.FrameComplete = StateSprite("ExplorationFrameComplete");
    slot.CountReady = StateSprite("ExplorationCountReady");
    slot.CountInProcess = StateSprite("ExplorationCountInProcess");
    slot.CountComplete = StateSprite("ExplorationCountComplete");
}

void BuildScreen(engine::GameObject& root) {
    BuildLobbyPageFrame(root, Color::FromBytes(20, 30, 46), Strings::Get("Exploration_Title"));
    auto& screen = root.AddComponent<ExplorationScreen>();
    // Four slots of 280 with three gaps of 24 need 1192 of these 1200.
    engine::GameObject& content = Box(root, "Content", {0, -40}, {1200, 480});
    auto& list = content.AddComponent<engine::HorizontalLayoutGroup>();
    list.spacing = 24;
    list.childAlignment = engine::TextAnchor::MiddleCenter;
    list.childControlWidth = false;
    list.childControlHeight = false;
    list.childForceExpandWidth = false;
    list.childForceExpandHeight = false;
    screen.Content = RefOf(content);
}

}  // namespace

// Registers the two popups that a slot click opens along with the page. The slot prefab is needed
// as well, since the page fetches its slots by that path as soon as it is entered.
void RegisterExplorationScreen() {
    RegisterExplorationResultPopup();
    RegisterExplorationSlotSetupPopup();
    engine::RegisterPrefab(ExplorationSlot::ResourcePath, BuildSlot);
    engine::RegisterPrefab(ExplorationScreen::ResourcePath, BuildScreen);
    LobbyPages::RegisterScreen<ExplorationScreen>();
}
