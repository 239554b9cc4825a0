/*
 * Shows short hints in a text bar during a battle royale match and builds the marker and label
 * parts for the other guides. Hints come from two sides: event handlers set up at start react to
 * air drops and hits, while the per-frame update looks at the followed character's surroundings.
 * Both go through ShowNewbieGuidMessage, which accepts one hint at a time and runs a routine that
 * fades the bar in, counts the hint's lifetime down and fades the bar out. The bar's object
 * switches itself off when the account, the mode or spectating rules the guide out.
 */
#include "client/Game/UI/IngameNewbieGuide.h"

#include <string>

#include "client/Game/IngameController.h"
#include "client/Game/UI/HealKitButton.h"
#include "client/Game/UI/IngameCanvas.h"
#include "client/Game/UI/IngameGuideMarker.h"
#include "client/Game/UI/IngameNewbieGuideTextMesh.h"
#include "client/Game/UI/NewbieGuideRules.h"
#include "client/Game/UI/WorldSpace/Billboard.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/UtilitiesFrame.h"
#include "client/User/SessionData.h"
#include "client/User/TrophyStructure.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "platform/lockstepview/Events.h"
#include "sim/combat/PlayerOps.h"
#include "sim/model/DangerZoneQueries.h"
#include "sim/model/Events.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"

namespace newbieguide {

// A missing config gives false, while a missing match manager counts as not friendly. Callers that
// must tell "no config yet" from "wrong mode" have to test the config themselves, as OnUpdate
// does.
bool BattleRoyaleNotFriendly(const Sim::Frame& frame) {
    const Sim::RuntimeConfig* config = frame.RuntimeConfig();
    const MatchManager* match = MatchManager::Exists() ? MatchManager::Instance() : nullptr;
    return config != nullptr && config->GetBaseRule() == BaseRuleType::BattleRoyale && !(match != nullptr && match->IsFriendlyMatch);
}

bool AccountQualifies(std::string_view configName) {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    // Without a session or trophy data the account is judged as having 0 trophies.
    const std::int32_t trophies = session != nullptr && session->Trophy ? session->Trophy->TotalTrophy() : 0;
    return IsGuideEnabled(trophies, configName);
}

// Compares account ids, not entities, and gives false for a player without a config record.
bool IsLocalPlayer(const Sim::Frame& frame, const Sim::Player& player) {
    const std::optional<Sim::PlayerRecord> record = Sim::GetPlayerConfig(frame, player);
    return record && record->UID == IngameController::LocalAccountUID();
}

}  // namespace newbieguide

using newbieguide::BattleRoyaleNotFriendly;

void IngameNewbieGuide::OnStart() {
    // Leaving here skips the subscriptions and the texts below, so an account that does not
    // qualify costs nothing further.
    if (!newbieguide::AccountQualifies("BattleGuideCondition")) {
        GetGameObject().SetActive(false);
        return;
    }
    lockstepview::EventOptions options;
    // Keeps the handlers quiet once the object has been switched off, which is how this class ends
    // the guide.
    options.OnlyIfActiveAndEnabled = true;
    airDrop_ = lockstepview::Events::Subscribe<Sim::EventAirDropBoxPhaseNotice>(
        *this, std::function<void(const Sim::EventAirDropBoxPhaseNotice&)>([this](const auto&) {
            if (!guideMsg_airDrop.isInformed) ShowNewbieGuidMessage(guideMsg_airDrop, false);
        }),
        options);
    damaged_ = lockstepview::Events::Subscribe<Sim::EventCharacterDamaged>(
        *this, std::function<void(const Sim::EventCharacterDamaged&)>([this](const Sim::EventCharacterDamaged& e) {
            IngameController* controller = IngameController::Instance();
            // Only damage dealt by the entity being followed teaches anything here; hits between
            // others are ignored.
            if (controller == nullptr || e.Source != controller->CurrentReference()) return;
            Sim::Frame* frame = nullptr;
            if (!Utilities::GetOskamirRunnerVerifiedFrame(frame)) return;
            if (!BattleRoyaleNotFriendly(*frame)) {
                GetGameObject().SetActive(false);
                return;
            }
            // The target's components decide the hint. If another hint is still showing, the call
            // is refused and isInformed stays false, so a later hit tries again.
            if (frame->TryGet<Sim::Player>(e.Target) != nullptr && !guideMsg_player.isInformed) ShowNewbieGuidMessage(guideMsg_player, false);
            else if (frame->TryGet<Sim::Train>(e.Target) != nullptr && !guideMsg_train.isInformed) ShowNewbieGuidMessage(guideMsg_train, false);
        }),
        options);
    // References already filled in by the builder are kept; the search, which includes inactive
    // children, is a fallback.
    if (!GuideMessageText) GuideMessageText = engine::Ref<engine::Text>(GetGameObject().GetComponentInChildren<engine::Text>(true));
    if (!CanvasGroup) CanvasGroup = engine::Ref<engine::CanvasGroup>(GetGameObject().GetComponent<engine::CanvasGroup>());
    guideMsg_gameStart.text = Strings::Get("IngameGuide_GameStart");
    guideMsg_airDrop.text = Strings::Get("IngameGuide_AirDrop");
    guideMsg_bush.text = Strings::Get("IngameGuide_Map_Bush");
    guideMsg_water.text = Strings::Get("IngameGuide_Map_Water");
    guideMsg_dangerZoneDmg.text = Strings::Get("IngameGuide_Map_HellFire");
    guideMsg_train.text = Strings::Get("IngameGuide_Hit_Train");
    guideMsg_player.text = Strings::Get("IngameGuide_Hit_Enemy");
}

void IngameNewbieGuide::OnUpdate() {
    IngameController* controller = IngameController::Instance();
    if (controller == nullptr || !controller->IsPlaying()) return;
    if (controller->LocalGameState() == IngameController::GameState::Spectating) {
        GetGameObject().SetActive(false);
        return;
    }
    Sim::Frame* frame = nullptr;
    if (!Utilities::GetOskamirRunnerPredictedFrame(frame)) return;
    // Battle royale only, never a friendly match.
    if (frame->RuntimeConfig() != nullptr && !BattleRoyaleNotFriendly(*frame)) {
        GetGameObject().SetActive(false);
        return;
    }
    if (frame->Global()->GameState != Sim::GameState::Playing) return;
    // Asked for ahead of the map hints, and again on each update until it has been accepted.
    if (!guideMsg_gameStart.isInformed) ShowNewbieGuidMessage(guideMsg_gameStart, false);
    const lockstep::EntityRef followed = controller->CurrentReference();
    const Sim::Character* character = frame->TryGet<Sim::Character>(followed);
    if (character == nullptr) return;
    const Sim::Sight* sight = frame->TryGet<Sim::Sight>(followed);
    // The chain asks for at most one map hint per update: water, then bush, then danger zone. A
    // hint already given lets the next one have its turn, but a water hint that is refused because
    // another is showing holds the later ones back while the character stays in water.
    if (character->InWater && !guideMsg_water.isInformed) ShowNewbieGuidMessage(guideMsg_water, false);
    else if (sight != nullptr && sight->BushIndex != 0 && !guideMsg_bush.isInformed) ShowNewbieGuidMessage(guideMsg_bush, false);
    else if (const lockstep::Transform2D* t = frame->TryGet<lockstep::Transform2D>(followed);
             t != nullptr && !guideMsg_dangerZoneDmg.isInformed && Sim::DangerZoneSystem::IsInDangerZone(*frame, t->Position))
        ShowNewbieGuidMessage(guideMsg_dangerZoneDmg, false);
}

// Refuses the hint that was shown last, even after it has run out, and any hint while the current
// one has lifetime left. A refusal leaves isInformed untouched, which is what lets callers simply
// ask again. The message is kept by address, so it must outlive its display; the callers pass
// members of this component.
void IngameNewbieGuide::ShowNewbieGuidMessage(NewbieGuideMessage& msg, bool flexibleDuration) {
    if (&msg == currentMsg || (currentMsg != nullptr && currentMsg->lifetime > 0)) return;
    // The flexible form grows with the text: a size of 50 gives 50 * 0.1 + 2 = 7 seconds. The
    // fixed form is 5 seconds.
    const float duration = flexibleDuration ? static_cast<float>(msg.text.size()) * 0.1f + 2 : 5;
    msg.lifetime = duration;
    msg.duration = duration;
    currentMsg = &msg;
    if (GuideMessageText) GuideMessageText->SetText(msg.text);
    msg.isInformed = true;
    // A routine that is still running is left alone, since its loop reads currentMsg anew each
    // frame.
    if (!coroutine_msgProc.IsRunning()) coroutine_msgProc = StartRoutine(ChangeMessageProcess(), "ChangeMessageProcess");
}

// Moves the alpha in a straight line: from 0 to 1 over 0.3 seconds, it stands at 0.5 after 0.15. A
// duration of 0 skips the loop, and with it the division, and sets the end value directly.
engine::Routine IngameNewbieGuide::FadeTo(engine::Ref<engine::CanvasGroup> group, float to, float duration) {
    if (!group) co_return;
    const float from = group->Alpha();
    float t = 0;
    // The group is tested again after each wait because it can disappear between frames.
    while (group && t < duration) {
        group->SetAlpha(from + (to - from) * (t / duration));
        co_await engine::NextFrame{};
        t += static_cast<float>(engine::Time::DeltaTime());
    }
    // The last step usually passes the duration without drawing the end value, so that value is
    // set here.
    if (group) group->SetAlpha(to);
}

engine::Routine IngameNewbieGuide::ChangeMessageProcess() {
    // Ends a fade-out left over from the previous hint; otherwise two routines would write the
    // same alpha.
    StopRoutine("GuideFade");
    StartRoutine(FadeTo(CanvasGroup, 1, 0.3f), "GuideFade");
    // The lifetime does not run during the fade-in, so a 5 second hint stays up for about 5.3
    // seconds before it starts to fade.
    co_await engine::WaitForSeconds(0.3);
    while (currentMsg != nullptr && currentMsg->lifetime > 0) {
        co_await engine::NextFrame{};
        if (currentMsg != nullptr) currentMsg->lifetime -= static_cast<float>(engine::Time::DeltaTime());
    }
    // Cleared before the fade-out, which runs as a routine of its own, so a new hint can start at
    // once and cut that fade short.
    coroutine_msgProc = {};
    StartRoutine(FadeTo(CanvasGroup, 0, 1), "GuideFade");
}

// ---- the guides' HUD parts and the world label ------------------------------------------------

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

template <typename T>
engine::Ref<T> GuideRefOf(T& t) {
    return engine::Ref<T>(&t);
}

// A turn of 45 degrees makes the square stand on its corner. The image takes no raycasts, so it
// does not catch touches meant for the controls.
engine::Image& Shape(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, Color color, float turn = 0) {
    GameObject& go = engine::uibuild::Box(parent, name, at, size);
    go.GetTransform().SetLocalEulerAngles({0, 0, turn});
    engine::Image& image = engine::uibuild::Fill(go, color);
    image.SetRaycastTarget(false);
    return image;
}

// Falls back to the canvas itself when it has no such group, so the parts are built either way.
GameObject& InfoGroup(GameObject& canvasRoot) {
    if (GameObject* group = canvasRoot.Find(ingamecanvas::InfoAndAlertGroupName)) return *group;
    return canvasRoot;
}

// Two arrow groups turning about the screen's centre (where the camera keeps the player), outside
// the overhead displays; the countdown beside the safe-zone arrow and the hint text below the player.
void BuildGuideMarker(GameObject& canvasRoot) {
    GameObject& root = engine::uibuild::Box(InfoGroup(canvasRoot), "IngameGuideMarker", {0, 0}, {0, 0});
    auto& marker = root.AddComponent<IngameGuideMarker>();

    // The group has no size and sits at the centre, so each child's y offset is its distance from
    // the turning point. The guide at 290 is a 40 unit square on its corner, reaching about 28
    // further out, which is where the arrow at 318 sits.
    GameObject& safe = engine::uibuild::Box(root, "SafeZoneCanvas", {0, 0}, {0, 0});
    auto& safeGroup = safe.AddComponent<engine::CanvasGroup>();
    // Starts unseen; the marker has to raise the alpha through the reference stored below.
    safeGroup.SetAlpha(0);
    safeGroup.SetBlocksRaycasts(false);
    marker.SafeZoneCanvas = GuideRefOf(safeGroup);
    engine::Image& effect = Shape(safe, "SafeZoneEffect", {0, 290}, {64, 64}, Color::White(), 45);
    effect.GetGameObject().SetActive(false);
    marker.SafeZoneEffect = GuideRefOf(effect);
    marker.SafeZoneGuide = GuideRefOf(Shape(safe, "SafeZoneGuide", {0, 290}, {40, 40}, Color::White(), 45));
    marker.SafeZoneArrow = GuideRefOf(Shape(safe, "SafeZoneArrow", {0, 318}, {18, 18}, Color::FromBytes(255, 230, 120), 45));
    engine::Text& timer = engine::uibuild::Label(safe, "TimerText", {0, 252}, 24, {80, 30});
    timer.SetColor(Color::FromBytes(255, 240, 200));
    marker.TimerText = GuideRefOf(timer);

    GameObject& air = engine::uibuild::Box(root, "AirDropCanvas", {0, 0}, {0, 0});
    auto& airGroup = air.AddComponent<engine::CanvasGroup>();
    airGroup.SetAlpha(0);
    airGroup.SetBlocksRaycasts(false);
    marker.AirDropCanvas = GuideRefOf(airGroup);
    marker.AirDropGuide = GuideRefOf(Shape(air, "AirDropGuide", {0, 250}, {32, 32}, Color::White(), 45));
    marker.AirDropArrow = GuideRefOf(Shape(air, "AirDropArrow", {0, 274}, {14, 14}, Color::FromBytes(120, 200, 255), 45));

    // Under the notice banners, above the heal-kit button: clear of the followed character.
    engine::Text& hint = engine::uibuild::Label(root, "GuideText", {0, -188}, 24, {720, 36});
    // The last number is the alpha: 0 keeps the hint invisible until its colour is changed.
    hint.SetColor(Color::FromBytes(255, 240, 200, 0));
    marker.GuideText = GuideRefOf(hint);
}

// The labels' owner; the labels themselves live in the world, under the scene's pool object.
void BuildGuideTextMesh(GameObject& canvasRoot) {
    GameObject& root = engine::uibuild::Box(InfoGroup(canvasRoot), "IngameNewbieGuideTextMesh", {0, 0}, {0, 0});
    auto& group = root.AddComponent<engine::CanvasGroup>();
    group.SetBlocksRaycasts(false);
    auto& labels = root.AddComponent<IngameNewbieGuideTextMesh>();
    labels.CanvasGroup = GuideRefOf(group);
    // Inactive buttons are found too. The button must already be on the canvas when this part is
    // built; otherwise the reference stays empty.
    if (auto* button = canvasRoot.GetComponentInChildren<HealKitButton>(true)) labels.HealKitButton = GuideRefOf(*button);
}

// A label on a world canvas of its own that faces the camera: 1 canvas unit is 0.02 world units.
void BuildGuideLabel(GameObject& root) {
    // With the scale below, the label measures 360 * 0.02 = 7.2 by 56 * 0.02 = 1.12 world units.
    root.MakeRect().SetSizeDelta({360, 56});
    root.GetTransform().SetLocalScale({0.02f, 0.02f, 0.02f});
    root.AddComponent<engine::Canvas>().renderMode = engine::Canvas::RenderMode::WorldSpace;
    root.AddComponent<Billboard>();
    Shape(root, "Background", {0, 0}, {360, 56}, Color::FromBytes(10, 14, 30, 170));
    engine::Text& text = engine::uibuild::Label(root, "Text", {0, 0}, 30, {350, 52});
    text.SetColor(Color::FromBytes(255, 225, 90));
    root.AddComponent<IngameNewbieGuideElementTextMesh>().Text = GuideRefOf(text);
}

}  // namespace

void RegisterNewbieGuideParts() {
    // Must have run before the first label is requested by this path.
    engine::RegisterPrefab(IngameNewbieGuideElementTextMesh::Path, BuildGuideLabel);
    ingamecanvas::AddCanvasPart("IngameGuideMarker", BuildGuideMarker);
    ingamecanvas::AddCanvasPart("IngameNewbieGuideTextMesh", BuildGuideTextMesh);
}
