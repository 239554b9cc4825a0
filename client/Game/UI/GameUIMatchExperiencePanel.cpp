/*
 * Provides the two trial-mode panels on the HUD: one shows damage figures and an exit button, the
 * other changes skill levels and cooldowns of the followed entity. The cheat panel does not edit
 * the simulation itself: its controls build deterministic commands, which go to the session at
 * once or wait in a queue that OnUpdate drains in order. The practice panel polls the predicted
 * frame and also shows or hides the cheat panel. When the followed entity changes, the chosen
 * levels are sent again. The builder at the end creates the widgets and wires the references, and
 * RegisterExperiencePanels hands it to the canvas.
 */
#include "client/Game/UI/ExperiencePanel.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/engine/UIBuild.h"
#include "client/Game/IngameController.h"
#include "client/Game/UI/IngameCanvas.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Scene/SceneBridge.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/UtilitiesFrame.h"
#include "client/User/ExperienceModeStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "sim/flow/CheatCommands.h"
#include "tables/MatchTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

// When set, it receives commands in place of the session, and its return value decides whether a
// command counts as sent or stays queued. Being static, it applies to every cheat panel at once.
std::function<bool(const lockstep::DeterministicCommand&)> ExperienceCheatPanel::SendCommandOverride;

namespace {

// Attach and detach must carry the same value, or switching the cheat off would address another
// component than the one switched on.
constexpr std::int32_t kZeroCooldownComponent = 0;

// Switching the object off and on makes whatever starts on activation start over, even when the
// text is already showing. It also leaves a hidden text visible.
void Restart(const engine::Ref<engine::Text>& text) {
    if (!text) return;
    text->GetGameObject().SetActive(false);
    text->GetGameObject().SetActive(true);
}

}  // namespace

// ---- cheat panel -----------------------------------------------------------------------------

std::int32_t ExperienceCheatPanel::MatchLevelInCyclicRange(std::int32_t level) {
    // Maps any level into 1..skillLevelCap. The C++ remainder keeps the sign of the dividend, so
    // negative results are lifted by one cap. With a cap of 4, level 5 gives 4 % 4 = 0 and so 1,
    // while level 0 gives -1, then 3, and so 4.
    std::int32_t r = (level - 1) % skillLevelCap;
    if (r < 0) r += skillLevelCap;
    return r + 1;
}

// Updates only the stored level and its widgets; sending the command is up to SetSkillLevel.
// Wrapping here as well is harmless, since a level already in range maps to itself.
void ExperienceCheatPanel::SkillButtonData::SetLevel(std::int32_t value, const ExperienceCheatPanel& panel) {
    level = MatchLevelInCyclicRange(value);
    if (ButtonText) ButtonText->SetText(fmt::format("Lv.{}", level));
    const std::vector<std::shared_ptr<engine::Sprite>>* images = nullptr;
    if (SkillType == Sim::SkillType::PilotSkill1 || SkillType == Sim::SkillType::PilotSkill2) images = &panel.PilotSkillLevelImages;
    if (SkillType == Sim::SkillType::RobotSkill1 || SkillType == Sim::SkillType::RobotSkill2) images = &panel.RobotSkillLevelImages;
    // The level is at least 1 after wrapping, so level - 1 cannot be negative before the cast. If
    // the list holds fewer images than there are levels, the earlier badge stays.
    if (images != nullptr && LevelImage && static_cast<std::size_t>(level - 1) < images->size())
        LevelImage->SetSprite((*images)[static_cast<std::size_t>(level - 1)]);
}

// Binds the controls and builds the per-skill table that the other methods work on. A skill type
// missing from the inspector configs gets no entry, and its cycle button then does nothing.
void ExperienceCheatPanel::OnCreate() {
    SceneBehaviour::OnCreate();
    if (CheatPanelToggle) DravoUIExtensions::SetListener(CheatPanelToggle->onValueChanged, [this](bool on) { ToggleCheatPanel(on); });
    if (CycleRobotSkillLevelButton) DravoUIExtensions::SetListener(CycleRobotSkillLevelButton->onClick, [this] { CycleRobotSkill(); });
    if (CyclePilotSkill1LevelButton) DravoUIExtensions::SetListener(CyclePilotSkill1LevelButton->onClick, [this] { CyclePilotSkill1(); });
    if (CyclePilotSkill2LevelButton) DravoUIExtensions::SetListener(CyclePilotSkill2LevelButton->onClick, [this] { CyclePilotSkill2(); });
    if (ZeroCoolTimeToggle) DravoUIExtensions::SetListener(ZeroCoolTimeToggle->onValueChanged, [this](bool on) { EnableZeroCooldown(on); });
    for (const auto& config : SkillButtonInspectorConfigs) {
        SkillButtonData data;
        data.SkillType = config.SkillType;
        data.ButtonText = config.ButtonText;
        data.SkillImage = config.SkillImage;
        data.LevelImage = config.LevelImage;
        // Keyed by skill type, so a second config for the same type replaces the first.
        skillButtonDatas[config.SkillType] = data;
    }
    if (IngameController* controller = IngameController::Instance()) {
        referenceToken_ = controller->OnCurrentReferenceChanged.Subscribe([this](lockstep::EntityRef e) { OnCurrentReferenceChanged(e); });
        // referenceToken_ means something only after a subscription took place, so this flag tells
        // OnDestroy whether there is one to remove.
        subscribed_ = true;
    }
    // The resting height, recorded before any slide. ToggleCheatPanel uses it as the open position
    // and in the formula for the closed one.
    if (auto* rect = GetGameObject().GetRectTransform()) initialYPos = rect->AnchoredPosition().y;
}

// skillButtonDatas is not remapped here. OnCreate copies its references out of the configs, so the
// configs must already point into the clone when that runs.
void ExperienceCheatPanel::OnCloned(const engine::CloneMap& map) {
    CheatPanelToggle = map.Remap(CheatPanelToggle);
    GuideText = map.Remap(GuideText);
    ButtonSlotListTransform = map.Remap(ButtonSlotListTransform);
    CycleRobotSkillLevelButton = map.Remap(CycleRobotSkillLevelButton);
    CyclePilotSkill1LevelButton = map.Remap(CyclePilotSkill1LevelButton);
    CyclePilotSkill2LevelButton = map.Remap(CyclePilotSkill2LevelButton);
    ZeroCoolTimeToggle = map.Remap(ZeroCoolTimeToggle);
    for (auto& config : SkillButtonInspectorConfigs) {
        config.ButtonText = map.Remap(config.ButtonText);
        config.SkillImage = map.Remap(config.SkillImage);
        config.LevelImage = map.Remap(config.LevelImage);
    }
}

// The followed entity may have changed while the panel was off, so names, icons and levels are
// brought up to date here. This also sends the level commands again.
void ExperienceCheatPanel::OnEnable() {
    SceneBehaviour::OnEnable();
    if (IngameController* controller = IngameController::Instance()) OnCurrentReferenceChanged(controller->CurrentReference());
}

void ExperienceCheatPanel::OnDestroy() {
    if (subscribed_)
        if (IngameController* controller = IngameController::Instance()) controller->OnCurrentReferenceChanged.Unsubscribe(referenceToken_);
    SceneBehaviour::OnDestroy();
}

// Returns a pointer into the map, or null for a type without a config. The map is filled in
// OnCreate and gets no new entries later, so the pointer stays usable.
const ExperienceCheatPanel::SkillButtonData* ExperienceCheatPanel::Data(Sim::SkillType type) const {
    const auto it = skillButtonDatas.find(type);
    return it == skillButtonDatas.end() ? nullptr : &it->second;
}

// Refreshes the skill names and icons for the new entity, then applies the panel's settings to it.
// If the entity has no Player in the predicted frame, nothing is changed and no command is sent.
void ExperienceCheatPanel::OnCurrentReferenceChanged(lockstep::EntityRef entity) {
    Sim::Frame* frame = nullptr;
    if (!Utilities::GetOskamirRunnerPredictedFrame(frame)) return;
    const Sim::Player* player = frame->TryGet<Sim::Player>(entity);
    if (player == nullptr) return;
    const auto& robots = Tables::Robot();
    const auto& pilots = Tables::Pilot();
    const auto& skills = Tables::Skill();
    const RobotTableRow* robot = robots ? (*robots)[static_cast<std::int32_t>(player->RobotType)] : nullptr;
    const PilotTableRow* pilot = pilots ? (*pilots)[static_cast<std::int32_t>(player->PilotType)] : nullptr;
    // Writes name and icon into the entry for one skill. A missing table, row or entry leaves the
    // earlier name and icon in place.
    auto fill = [&](Sim::SkillType type, std::int32_t skillId) {
        auto it = skillButtonDatas.find(type);
        if (it == skillButtonDatas.end()) return;
        const SkillTableRow* row = skills ? skills->GetBySkillID(skillId) : nullptr;
        if (row == nullptr) return;
        it->second.Name = Strings::Get(row->SkillName);
        if (it->second.SkillImage && AtlasManager::Instance() != nullptr)
            it->second.SkillImage->SetSprite(AtlasManager::Instance()->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_SkillIcon, row->SkillThum));
    };
    // A missing robot or pilot row passes skill id 0 on, and fill returns early if the table has
    // no row for it.
    fill(Sim::SkillType::RobotSkill1, robot != nullptr ? robot->RobotSkill1 : 0);
    fill(Sim::SkillType::PilotSkill1, pilot != nullptr ? pilot->RakmoorSkill1 : 0);
    fill(Sim::SkillType::PilotSkill2, pilot != nullptr ? pilot->RakmoorSkill2 : 0);
    // The levels chosen so far go again to the new entity.
    for (Sim::SkillType type : {Sim::SkillType::RobotSkill1, Sim::SkillType::PilotSkill1, Sim::SkillType::PilotSkill2})
        if (const SkillButtonData* data = Data(type)) SetSkillLevel(type, data->Level(), false);
    if (ZeroCoolTimeToggle) ZeroCoolTimeToggle->SetIsOn(cooltimeOffEnabled);
}

// Updates the panel first and then sends the command, without waiting for the simulation to
// confirm the grade. The label can therefore run ahead of the simulation while the command is
// queued.
void ExperienceCheatPanel::SetSkillLevel(Sim::SkillType skillType, std::int32_t level, bool showMessage) {
    auto it = skillButtonDatas.find(skillType);
    if (it == skillButtonDatas.end()) return;
    // Wrapped once up front because the command and the message choice need the same value that
    // the label shows.
    const std::int32_t l = MatchLevelInCyclicRange(level);
    it->second.SetLevel(l, *this);
    auto command = std::make_unique<Sim::Flow::CommandSetSkillGrade>();
    command->EntityRef = IngameController::Instance() != nullptr ? IngameController::Instance()->CurrentReference() : lockstep::EntityRef{};
    command->SkillType = static_cast<std::int32_t>(skillType);
    command->Grade = l;
    Send(std::move(command));
    if (showMessage && GuideText) {
        Restart(GuideText);
        // Level 1 is where the cycle starts over: with a cap of 4, a press at level 4 asks for 5,
        // which wraps to 1 and picks the reset text. Other levels pick the toggle text.
        GuideText->SetText(Strings::Format(l == 1 ? "ExperienceMode_Skill_Reset" : "ExperienceMode_Skill_Toggle", it->second.Name));
    }
}

// Asks for one level more and leaves the wrap at the cap to SetSkillLevel. The two pilot methods
// work the same way.
void ExperienceCheatPanel::CycleRobotSkill() {
    if (const SkillButtonData* d = Data(Sim::SkillType::RobotSkill1)) SetSkillLevel(Sim::SkillType::RobotSkill1, d->Level() + 1, true);
}
void ExperienceCheatPanel::CyclePilotSkill1() {
    if (const SkillButtonData* d = Data(Sim::SkillType::PilotSkill1)) SetSkillLevel(Sim::SkillType::PilotSkill1, d->Level() + 1, true);
}
void ExperienceCheatPanel::CyclePilotSkill2() {
    if (const SkillButtonData* d = Data(Sim::SkillType::PilotSkill2)) SetSkillLevel(Sim::SkillType::PilotSkill2, d->Level() + 1, true);
}

// The cheat is a component on the entity: switching on attaches it, switching off detaches it. The
// entity is read when the toggle changes, so a queued command still names the one followed at that
// moment.
void ExperienceCheatPanel::EnableZeroCooldown(bool enabled, bool displayMessage) {
    const lockstep::EntityRef entity = IngameController::Instance() != nullptr ? IngameController::Instance()->CurrentReference() : lockstep::EntityRef{};
    if (enabled) {
        auto command = std::make_unique<Sim::Flow::CommandAttachComponent>();
        command->EntityRef = entity;
        command->Value = kZeroCooldownComponent;
        Send(std::move(command));
    } else {
        auto command = std::make_unique<Sim::Flow::CommandDetachComponent>();
        command->EntityRef = entity;
        command->Value = kZeroCooldownComponent;
        Send(std::move(command));
    }
    if (displayMessage) ShowGuideMessage(Strings::Get(enabled ? "ExperienceMode_Cooltime_Off" : "ExperienceMode_Cooltime_On"));
    // Kept so that OnCurrentReferenceChanged can set the toggle to the same choice for the next
    // entity.
    cooltimeOffEnabled = enabled;
}

void ExperienceCheatPanel::ShowGuideMessage(const std::string& message) {
    if (!GuideText) return;
    Restart(GuideText);
    GuideText->SetText(message);
}

// The toggle is locked for the length of the slide and SlideTo unlocks it at its end, so a second
// click cannot start a competing slide.
void ExperienceCheatPanel::ToggleCheatPanel(bool on) {
    if (CheatPanelToggle) CheatPanelToggle->SetInteractable(false);
    const float height = ButtonSlotListTransform ? ButtonSlotListTransform->SizeDelta().y : 0;
    StartRoutine(SlideTo(on ? initialYPos : height - initialYPos), "SlideCheatPanel");
}

// Moves the panel to height y in a quarter of a second, one step per frame. Only y is animated; x
// is read afresh for each step, so a horizontal move made meanwhile is kept.
engine::Routine ExperienceCheatPanel::SlideTo(float y) {
    engine::RectTransform* rect = GetGameObject().GetRectTransform();
    if (rect != nullptr) {
        const float from = rect->AnchoredPosition().y;
        float t = 0;
        while (t < 0.25f) {
            const float u = t / 0.25f;
            // Fast at first and slower towards the end. Going from 0 to 100, the halfway time
            // gives u = 0.5 and eased = 1 - 0.25 = 0.75, so the panel is already at 75.
            const float eased = 1 - (1 - u) * (1 - u);  // out-quad
            rect->SetAnchoredPosition({rect->AnchoredPosition().x, from + (y - from) * eased});
            co_await engine::NextFrame{};
            t += static_cast<float>(engine::Time::DeltaTime());
        }
        // The loop ends once t passes the limit, usually between two steps, so the exact target
        // still has to be set.
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
    }
    // Outside the null check on purpose of the lock: even a panel without a rect must release the
    // toggle that ToggleCheatPanel disabled.
    if (CheatPanelToggle) CheatPanelToggle->SetInteractable(true);
}

void ExperienceCheatPanel::SetButtonActive(bool isActive) {
    for (auto* button : {CycleRobotSkillLevelButton.Get(), CyclePilotSkill1LevelButton.Get(), CyclePilotSkill2LevelButton.Get()})
        if (button != nullptr) button->SetInteractable(isActive);
    if (ZeroCoolTimeToggle) ZeroCoolTimeToggle->SetInteractable(isActive);
}

// False means not accepted, which includes having no runner or no session yet. Callers keep the
// command in that case and try again.
bool ExperienceCheatPanel::TrySend(const lockstep::DeterministicCommand& command) {
    if (SendCommandOverride) return SendCommandOverride(command);
    lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
    lockstep::SessionRunner* session = runner != nullptr ? runner->Session() : nullptr;
    return session != nullptr && session->SendCommand(0, command);
}

// Takes ownership of the command. It is sent directly only when nothing is waiting; otherwise a
// newer command could overtake an older one, and an earlier skill grade would be applied last.
void ExperienceCheatPanel::Send(std::unique_ptr<lockstep::DeterministicCommand> command) {
    if (pending_.empty() && TrySend(*command)) return;
    pending_.push_back(std::move(command));
}

// Sends at most one waiting command per update, oldest first. A refused command stays at the
// front, so the ones behind it wait too.
void ExperienceCheatPanel::OnUpdate() {
    if (!pending_.empty() && TrySend(*pending_.front())) pending_.pop_front();
}

// ---- practice panel --------------------------------------------------------------------------

void ExperiencePanel::OnCreate() {
    SceneBehaviour::OnCreate();
    if (ExitButton) DravoUIExtensions::SetListener(ExitButton->onClick, [this] { ExitToLobby(); });
}

void ExperiencePanel::OnCloned(const engine::CloneMap& map) {
    CheatPanel = map.Remap(CheatPanel);
    DamagePerSecondText = map.Remap(DamagePerSecondText);
    DamageTotalText = map.Remap(DamageTotalText);
    ExitButton = map.Remap(ExitButton);
}

// Looks for the group among the parents on first use and keeps it. While none is found, the search
// is repeated on each call.
engine::CanvasGroup* ExperiencePanel::CanvasGroup() {
    if (!canvasGroup)
        if (auto* group = GetGameObject().GetComponentInParent<engine::CanvasGroup>()) canvasGroup = engine::Ref<engine::CanvasGroup>(group);
    return canvasGroup.Get();
}

void ExperiencePanel::OnUpdate() {
    // The panels belong to the trial mode only: in any other match they leave at the first frame.
    Sim::Frame* frame = nullptr;
    // Without a frame or a runtime config the mode is still unknown, so the panels are kept and
    // the test is made again on the next update.
    if (Utilities::GetOskamirRunnerPredictedFrame(frame) && frame->RuntimeConfig() != nullptr &&
        frame->RuntimeConfig()->GetBaseRule() != BaseRuleType::Experience) {
        if (CheatPanel) CheatPanel->GetGameObject().SetActive(false);
        GetGameObject().SetActive(false);
        return;
    }
    engine::CanvasGroup* group = CanvasGroup();
    // Follows the HUD's fading: at alpha 0 the cheat panel is switched off and the exit button
    // stops reacting. Having no group counts as visible.
    SetButtonActive(group == nullptr || group->Alpha() > 0);
    UpdateDPSMeter();
}

// The cheat panel is a separate object, so it has to be switched along with this one. Switching it
// back on leads through its OnEnable.
void ExperiencePanel::SetButtonActive(bool isActive) {
    if (CheatPanel) CheatPanel->GetGameObject().SetActive(isActive);
    if (ExitButton) ExitButton->SetInteractable(isActive);
}

// Rounds to a whole number with ties going to the even neighbour, so 2.5 gives "2" and 3.5 gives
// "4".
std::string ExperiencePanel::DpsText(double damagePerSecond) {
    return std::to_string(static_cast<std::int64_t>(rk::net::RoundHalfEven(damagePerSecond)));
}

// Without a tracker on the followed entity the last figures and colours stay on screen. Both texts
// share one colour, yellow while the tracker reports active damage and white otherwise.
void ExperiencePanel::UpdateDPSMeter() {
    Sim::Frame* frame = nullptr;
    IngameController* controller = IngameController::Instance();
    if (!Utilities::GetOskamirRunnerPredictedFrame(frame) || controller == nullptr) return;
    const Sim::CheatDPSTracker* tracker = frame->TryGet<Sim::CheatDPSTracker>(controller->CurrentReference());
    if (tracker == nullptr) return;
    const engine::Color color = tracker->IsDamageActivated ? engine::Color::FromBytes(255, 235, 4, 255) : engine::Color::White();
    if (DamagePerSecondText) {
        DamagePerSecondText->SetText(DpsText(lockstepview::ToDisplayDouble(tracker->DamagePerSecond)));
        DamagePerSecondText->SetColor(color);
    }
    if (DamageTotalText) {
        DamageTotalText->SetText(std::to_string(tracker->TotalDamage));
        DamageTotalText->SetColor(color);
    }
}

// Stops the runners before the scene changes, and clears the mode flag first as well, so it is
// already off when the lobby is requested.
void ExperiencePanel::ExitToLobby() {
    lockstepview::DefaultRunner::ShutdownAll();
    if (SessionData* session = SessionData::Instance(); session != nullptr && session->ExperienceMode) session->ExperienceMode->IsEnabled = false;
    if (SceneBridge* bridge = SceneBridge::Instance()) bridge->ChangeScene("Lobby");
}

// ---- the panels on the HUD canvas ------------------------------------------------------------

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

using engine::uibuild::Box;

using engine::uibuild::Fill;

using engine::uibuild::Label;

template <typename T>
engine::Ref<T> RefOf(T& t) {
    return engine::Ref<T>(&t);
}

// Holds a panel by the HUD's top-left corner, `inset` units in from its left and top edges, so
// that it stays in that corner whatever the window's shape.
void TopLeft(GameObject& panel, Vector2 inset) {
    // Anchors and pivot all sit at the parent's top-left corner. Since y grows upwards there, the
    // inset is negated: {20, 35} becomes position {20, -35}.
    engine::RectTransform& rt = *panel.GetRectTransform();
    rt.SetAnchorMin({0, 1});
    rt.SetAnchorMax({0, 1});
    rt.SetPivot({0, 1});
    rt.SetAnchoredPosition({inset.x, -inset.y});
}

void BuildExperiencePanels(GameObject& canvasRoot) {
    // Falls back to the canvas root when the group is absent, so the panels are built either way.
    GameObject* group = canvasRoot.Find(ingamecanvas::ExperienceGroupName);
    GameObject& parent = group != nullptr ? *group : canvasRoot;
    GameObject& practice = Box(parent, "PracticePanel", {-470, 250}, {300, 150});
    // Replaces the position given to Box just above; only the size from that call still counts.
    TopLeft(practice, {20, 35});
    Fill(practice, Color::FromBytes(10, 14, 30, 180));
    Label(practice, "DpsCaption", {-70, 40}, 20, {140, 30}).SetText("DPS");
    engine::Text& dps = Label(practice, "DamagePerSecondText", {-70, 5}, 32, {140, 40});
    Label(practice, "TotalCaption", {70, 40}, 20, {140, 30}).SetText("Total");
    engine::Text& total = Label(practice, "DamageTotalText", {70, 5}, 32, {140, 40});
    GameObject& exitGo = Box(practice, "ExitButton", {0, -50}, {200, 40});
    Fill(exitGo, Color::FromBytes(160, 50, 50));
    auto& exit = exitGo.AddComponent<engine::Button>();
    Label(exitGo, "Text", {0, 0}, 22, {200, 40}).SetText("Exit");

    GameObject& cheat = Box(parent, "CheatPanel", {-470, 40}, {300, 260});
    // The practice panel starts 35 units down and is 150 high, so it ends at 185. An inset of 190
    // leaves a gap of 5 between the two.
    TopLeft(cheat, {20, 190});
    Fill(cheat, Color::FromBytes(10, 14, 30, 150));
    auto& cheatPanel = cheat.AddComponent<ExperienceCheatPanel>();
    GameObject& toggleGo = Box(cheat, "CheatPanelToggle", {0, 115}, {300, 30});
    Fill(toggleGo, Color::FromBytes(60, 70, 110));
    auto& toggle = toggleGo.AddComponent<engine::Toggle>();
    // The panel starts open, so the toggle must start on. Doing it without notifying keeps this
    // from counting as a click that starts a slide.
    toggle.SetIsOnWithoutNotify(true);
    Label(toggleGo, "Text", {0, 0}, 20, {300, 30}).SetText("Cheats");
    GameObject& list = Box(cheat, "ButtonSlotList", {0, -10}, {300, 220});
    cheatPanel.CheatPanelToggle = RefOf(toggle);
    cheatPanel.ButtonSlotListTransform = RefOf(*list.GetRectTransform());
    cheatPanel.GuideText = RefOf(Label(cheat, "GuideText", {0, -150}, 20, {300, 30}));
    const std::pair<Sim::SkillType, const char*> buttons[] = {
        {Sim::SkillType::RobotSkill1, "Robot skill"}, {Sim::SkillType::PilotSkill1, "Pilot skill 1"}, {Sim::SkillType::PilotSkill2, "Pilot skill 2"}};
    // Rows are 44 high and 52 apart, leaving gaps of 8. The three buttons sit at 80, 28 and -24,
    // and the cooldown toggle takes the value left after the loop, -76.
    float y = 80;
    for (const auto& [type, caption] : buttons) {
        GameObject& go = Box(list, std::string("Cycle") + caption, {0, y}, {280, 44});
        Fill(go, Color::FromBytes(40, 90, 160));
        auto& button = go.AddComponent<engine::Button>();
        Label(go, "Caption", {-50, 0}, 20, {160, 40}).SetText(caption);
        engine::Text& level = Label(go, "Level", {90, 0}, 22, {80, 40});
        level.SetText("Lv.1");
        engine::Image& icon = Fill(Box(go, "SkillImage", {-120, 0}, {36, 36}), Color::White());
        engine::Image& badge = Fill(Box(go, "LevelImage", {125, 0}, {24, 24}), Color::FromBytes(250, 200, 60));
        // The order must match the config's fields: type, level text, skill icon, level badge. The
        // icon and the badge are both images, so swapping them would still compile.
        cheatPanel.SkillButtonInspectorConfigs.push_back({type, RefOf(level), RefOf(icon), RefOf(badge)});
        if (type == Sim::SkillType::RobotSkill1) cheatPanel.CycleRobotSkillLevelButton = RefOf(button);
        if (type == Sim::SkillType::PilotSkill1) cheatPanel.CyclePilotSkill1LevelButton = RefOf(button);
        if (type == Sim::SkillType::PilotSkill2) cheatPanel.CyclePilotSkill2LevelButton = RefOf(button);
        y -= 52;
    }
    GameObject& zeroGo = Box(list, "ZeroCoolTimeToggle", {0, y}, {280, 44});
    Fill(zeroGo, Color::FromBytes(60, 110, 60));
    cheatPanel.ZeroCoolTimeToggle = RefOf(zeroGo.AddComponent<engine::Toggle>());
    Label(zeroGo, "Text", {0, 0}, 20, {280, 40}).SetText("No cooldowns");

    // Added last, when the widgets it refers to exist. It sits on the practice panel and reaches
    // the cheat panel only through the reference set here.
    auto& panel = practice.AddComponent<ExperiencePanel>();
    panel.CheatPanel = RefOf(cheatPanel);
    panel.DamagePerSecondText = RefOf(dps);
    panel.DamageTotalText = RefOf(total);
    panel.ExitButton = RefOf(exit);
}

}  // namespace

// Only registers the builder under a name; the panels are created when the builder is called with
// a canvas root.
void RegisterExperiencePanels() { ingamecanvas::AddCanvasPart("ExperiencePanel", BuildExperiencePanels); }
