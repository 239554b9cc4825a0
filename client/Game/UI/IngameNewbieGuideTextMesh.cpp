/*
 * Runs a scan on a cooldown that picks targets near the local player, then moves the visible
 * labels after their targets on each frame that passes the guards. OnUpdate drives it: Scan
 * gathers candidates from the frame, the NewbieGuideRules choosers pick one by index, and
 * ShowNewbieGuideMessage finds or fetches that kind's label and calls its Setup. Scan's labels end
 * by their own timer unless a later scan sets them up again, while the low-health label has no
 * timer and follows a flag set by the hub's event. PlaceLabels runs last, so a label set up in
 * this frame is also positioned in it.
 */
#include "client/Game/UI/IngameNewbieGuideTextMesh.h"

#include <string>
#include <vector>

#include "client/Game/IngameController.h"
#include "client/Game/UI/HealKitButton.h"
#include "client/Game/UI/IngameNewbieGuide.h"
#include "client/Game/UI/NewbieGuideRules.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/UtilitiesFrame.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "platform/lockstepview/Events.h"
#include "sim/combat/PlayerItems.h"

namespace {

using Type = IngameNewbieGuideTextMesh::NewbieGuideType;

newbieguide::Point PointOf(lockstep::FPVector2 v) { return {v.X.RawValue, v.Y.RawValue}; }

// The distance stays a raw fixed-point integer, so candidates compare exactly, without float
// rounding. With 16 fraction bits a distance of 2.5 is 163840.
std::int64_t DistanceRaw(lockstep::FPVector2 a, lockstep::FPVector2 b) { return lockstep::FPVector2::Distance(a, b).RawValue; }

}  // namespace

// ---- the labels' owner ----------------------------------------------------------------------

void IngameNewbieGuideTextMesh::OnStart() {
    // The gate comes before the subscription, so an account that doesn't qualify never listens for
    // item events.
    if (!newbieguide::AccountQualifies("BattleGuideCondition")) {
        GetGameObject().SetActive(false);
        return;
    }
    if (!CanvasGroup) CanvasGroup = engine::Ref<engine::CanvasGroup>(GetGameObject().GetComponent<engine::CanvasGroup>());
    itemGained_ = lockstepview::Events::Subscribe<Sim::EventOnItemGained>(
        *this, std::function<void(const Sim::EventOnItemGained&)>([this](const Sim::EventOnItemGained& e) { OnItemGained(e); }));
}

void IngameNewbieGuideTextMesh::OnEnable() {
    // The second lambda tells the event whether this component still exists. The token is kept so
    // that OnDisable can end the subscription.
    if (IngameController* hub = IngameController::Instance())
        lowHp_ = hub->OnLowHpEvent.Subscribe([this](bool low) { OnLowHp(low); },
                                             [self = engine::Ref<IngameNewbieGuideTextMesh>(this)] { return static_cast<bool>(self); });
}

void IngameNewbieGuideTextMesh::OnDisable() {
    // A token of 0 means that nothing is subscribed. HasInstance is asked first, so Instance() is
    // called only while there is a hub to unsubscribe from.
    if (lowHp_ != 0 && IngameController::HasInstance()) IngameController::Instance()->OnLowHpEvent.Unsubscribe(lowHp_);
    lowHp_ = 0;
    // The low-health hint has no timer: it goes with the guide, and so does the arrow it points.
    HideNewbieGuideMessage(NewbieGuideType::Capsule);
    // The leading :: names the class, because inside this component HealKitButton is the member of
    // the same name.
    if (::HealKitButton* button = HealKitButton.Get()) button->SetArrow(false);
}

void IngameNewbieGuideTextMesh::OnItemGained(const Sim::EventOnItemGained& e) {
    IngameController* controller = IngameController::Instance();
    // Gains by other entities are ignored. The flag set below is never cleared here, so one level
    // 1 shield counts for the rest of this component's life.
    if (controller == nullptr || e.entity != controller->CurrentReference()) return;
    if (e.itemType == Sim::ItemType::Shield && e.itemLevel == 1) hasEarnedBronzeShield = true;
}

void IngameNewbieGuideTextMesh::OnUpdate() {
    IngameController* controller = IngameController::Instance();
    if (controller == nullptr || !controller->IsPlaying()) return;
    Sim::Frame* frame = nullptr;
    if (!Utilities::GetOskamirRunnerVerifiedFrame(frame)) return;
    if (!newbieguide::BattleRoyaleNotFriendly(*frame)) {
        GetGameObject().SetActive(false);
        return;
    }
    const lockstep::EntityRef followed = controller->CurrentReference();
    const Sim::Player* player = frame->TryGet<Sim::Player>(followed);
    // The followed entity can be someone other than the local player. Then the update ends here:
    // nothing is scanned, the cooldown stands still and the labels aren't moved.
    if (player == nullptr || !newbieguide::IsLocalPlayer(*frame, *player)) return;
    const lockstep::Transform2D* me = frame->TryGet<lockstep::Transform2D>(followed);
    if (me == nullptr) {
        rk::Log::Warning("Unable to get current reference's transform");
        return;
    }
    if (frame->TryGetSingleton<Sim::DangerZone>() == nullptr) return;

    // The cooldown starts at 0, so the first frame that passes the checks scans at once. After
    // that, the frame that brings it to 0 or below doesn't scan; the next one does.
    if (guideCooltime <= 0) {
        Scan(*frame, *player, me->Position);
        guideCooltime = GuideDuration;
    } else {
        guideCooltime -= static_cast<float>(engine::Time::DeltaTime());
    }

    // Both conditions are needed: low health without a heal kit would point at a button with
    // nothing to use. Show runs again on each such frame, which is harmless because a duration of
    // 0 starts no timer.
    const bool lowHpHint = isPlayerLowHp && player->HealKitCount > 0;
    if (lowHpHint) ShowNewbieGuideMessage(NewbieGuideType::Capsule, followed, "IngameTutorial_Hp", 0);
    else HideNewbieGuideMessage(NewbieGuideType::Capsule);
    if (::HealKitButton* button = HealKitButton.Get()) button->SetArrow(lowHpHint);

    PlaceLabels(*frame);
}

void IngameNewbieGuideTextMesh::Scan(Sim::Frame& frame, const Sim::Player& player, lockstep::FPVector2 at) {
    const newbieguide::Point here = PointOf(at);
    // The extra 0.05 s bridges the gap between scans. With GuideDuration 5 at 60 frames a second,
    // the next scan comes about 5.02 s later, before the 5.05 s timer ends, so a kind that is
    // chosen again doesn't blink.
    const float duration = GuideDuration + 0.05f;

    // Items.
    items_.clear();
    // entities_ runs parallel to the candidate list: both get one entry per accepted entity, so
    // the chooser's index fits both. The sections below reuse it, so it must be cleared together
    // with their list and read before the next section starts.
    entities_.clear();
    frame.Filter<Sim::Item, lockstep::Transform2D>().Each([&](lockstep::EntityRef e, Sim::Item* item, lockstep::Transform2D* t) {
        if (!newbieguide::InScanReach(here, PointOf(t->Position))) return;
        items_.push_back({item->Type, item->Level, DistanceRaw(at, t->Position), Sim::IsFascinatingItem(frame, player, *item)});
        entities_.push_back(e);
    });
    newbieguide::PlayerHoldings holdings;
    holdings.holdsRobotPower1To3 = player.RobotPowerCount[1] > 0 || player.RobotPowerCount[2] > 0 || player.RobotPowerCount[3] > 0;
    holdings.shieldLevel = player.ShieldLevel;
    holdings.bugerCount = player.BugerCount;
    holdings.totalGetHealKit = player.TotalGetHealKit;
    holdings.earnedBronzeShield = hasEarnedBronzeShield;
    if (const auto chosen = newbieguide::ChooseItem(items_, holdings))
        ShowNewbieGuideMessage(NewbieGuideType::Item, entities_[*chosen], newbieguide::ItemLabelKey(items_[*chosen].type), duration);

    // Boxes: a dropped air-drop box first, else the crates.
    distances_.clear();
    entities_.clear();
    frame.Filter<Sim::AirDropBox, lockstep::Transform2D>().Each([&](lockstep::EntityRef e, Sim::AirDropBox* box, lockstep::Transform2D* t) {
        if (box->DropBoxState != Sim::AirDropBoxState::Dropped || !newbieguide::InScanReach(here, PointOf(t->Position))) return;
        distances_.push_back(DistanceRaw(at, t->Position));
        entities_.push_back(e);
    });
    // A dropped box in reach wins even over a nearer crate. Both use the Object kind, which has
    // one label, so the crates are gathered only when no box was found.
    if (const auto box = newbieguide::Nearest(distances_)) {
        ShowNewbieGuideMessage(NewbieGuideType::Object, entities_[*box], "IngameTutorial_Airdrop", duration);
    } else {
        typed_.clear();
        entities_.clear();
        frame.Filter<Sim::ItemCrate, Sim::ItemCrateAppearance, lockstep::Transform2D>().Each(
            [&](lockstep::EntityRef e, Sim::ItemCrate*, Sim::ItemCrateAppearance* look, lockstep::Transform2D* t) {
                if (!newbieguide::InScanReach(here, PointOf(t->Position))) return;
                typed_.push_back({look->objectType, DistanceRaw(at, t->Position)});
                entities_.push_back(e);
            });
        if (const auto crate = newbieguide::ChooseCrate(typed_))
            ShowNewbieGuideMessage(NewbieGuideType::Object, entities_[*crate], newbieguide::CrateLabelKey(typed_[*crate].type), duration);
    }

    // Robots that still stand.
    typed_.clear();
    entities_.clear();
    frame.Filter<Sim::NPC, lockstep::Transform2D>().Each([&](lockstep::EntityRef e, Sim::NPC* npc, lockstep::Transform2D* t) {
        // A robot without a Character component counts as standing; only one marked dead is left
        // out.
        const Sim::Character* character = frame.TryGet<Sim::Character>(e);
        if ((character != nullptr && character->IsDead) || !newbieguide::InScanReach(here, PointOf(t->Position))) return;
        typed_.push_back({npc->Type, DistanceRaw(at, t->Position)});
        entities_.push_back(e);
    });
    if (const auto robot = newbieguide::ChooseRobot(typed_))
        ShowNewbieGuideMessage(NewbieGuideType::NPC, entities_[*robot], "IngameTutorial_Robot", duration);
}

void IngameNewbieGuideTextMesh::PlaceLabels(Sim::Frame& frame) {
    for (auto& [type, ref] : newbieGuideElements) {
        IngameNewbieGuideElementTextMesh* label = ref.Get();
        // Labels stay in the map after they are hidden, so inactive ones are skipped, as are refs
        // whose label is gone.
        if (label == nullptr || !label->GetGameObject().ActiveSelf()) continue;
        const lockstep::EntityRef target = label->TargetEntityRef;
        if (type == NewbieGuideType::NPC) {
            if (const Sim::Character* c = frame.TryGet<Sim::Character>(target); c != nullptr && c->IsDead) {
                label->Hide();
                continue;
            }
        } else if (type == NewbieGuideType::Object) {
            // An Object target is a box or a crate. The label goes when the box has left the
            // Dropped state, or when the entity has neither component any more, such as a crate
            // that no longer exists.
            const Sim::AirDropBox* box = frame.TryGet<Sim::AirDropBox>(target);
            if ((box != nullptr && box->DropBoxState != Sim::AirDropBoxState::Dropped) ||
                (box == nullptr && frame.TryGet<Sim::ItemCrate>(target) == nullptr)) {
                label->Hide();
                continue;
            }
        }
        // A target without a transform leaves its label at the last position. Otherwise the
        // simulation's Y becomes the world's Z, with the label slightly above the ground and 2.7
        // back: a target at (10, 4) puts it at (10, 0.1, 1.3).
        if (const lockstep::Transform2D* t = frame.TryGet<lockstep::Transform2D>(target)) {
            const float x = lockstepview::ToDisplayFloat(t->Position.X);
            const float y = lockstepview::ToDisplayFloat(t->Position.Y);
            label->GetTransform().SetPosition({x, 0.1f, y - 2.7f});
        }
    }
}

void IngameNewbieGuideTextMesh::ShowNewbieGuideMessage(NewbieGuideType type, lockstep::EntityRef target, std::string_view key,
                                                       float duration) {
    IngameNewbieGuideElementTextMesh* element = Element(type);
    // Element also gives null when the map's ref no longer resolves; the new label then replaces
    // that entry.
    if (element == nullptr && !TryAddGuideElementText(type, element)) return;
    element->Setup(type, target, key, duration);
}

void IngameNewbieGuideTextMesh::HideNewbieGuideMessage(NewbieGuideType type) {
    if (IngameNewbieGuideElementTextMesh* element = Element(type)) element->Hide();
}

IngameNewbieGuideElementTextMesh* IngameNewbieGuideTextMesh::Element(NewbieGuideType type) const {
    const auto it = newbieGuideElements.find(type);
    return it == newbieGuideElements.end() ? nullptr : it->second.Get();
}

bool IngameNewbieGuideTextMesh::TryAddGuideElementText(NewbieGuideType type, IngameNewbieGuideElementTextMesh*& element) {
    element = InstancePool::Fetch<IngameNewbieGuideElementTextMesh>(IngameNewbieGuideElementTextMesh::Path, InstancePool::Category::Ingame);
    if (element == nullptr) return false;
    // The label stays inactive until Setup gives it a target and text.
    element->GetGameObject().SetActive(false);
    newbieGuideElements[type] = engine::Ref<IngameNewbieGuideElementTextMesh>(element);
    return true;
}

engine::Vector3 IngameNewbieGuideTextMesh::WorldToScreenPointProjected(const engine::Camera& camera, engine::Vector3 worldPos) {
    const engine::Vector3 forward = camera.GetTransform().Forward();
    const float depth = engine::Vector3::Dot(worldPos - camera.GetTransform().Position(), forward);
    // The shift runs along the camera's forward, so the sideways offset is kept. With a unit
    // forward, a depth of -2 adds 2.02 and leaves the point 0.02 in front.
    if (depth <= 0) worldPos += forward * (-depth * 1.01f);
    return camera.WorldToScreenPoint(worldPos);
}

void IngameNewbieGuideTextMesh::OnCloned(const engine::CloneMap& map) {
    CanvasGroup = map.Remap(CanvasGroup);
    HealKitButton = map.Remap(HealKitButton);
    // The copied map would refer to the original's labels, so the clone starts empty and fetches
    // its own.
    newbieGuideElements.clear();
}

// ---- one label ------------------------------------------------------------------------------

void IngameNewbieGuideElementTextMesh::Setup(NewbieGuideType type, lockstep::EntityRef target, std::string_view key, float duration) {
    if (!GetGameObject().ActiveSelf()) GetGameObject().SetActive(true);
    GuideType = type;
    TargetEntityRef = target;
    if (engine::Text* text = Text.Get()) text->SetText(Strings::Get(key));
    // The wait is recomputed only when the duration changes. A duration of 0 leaves the old wait
    // in place, which isn't read until a positive duration has set it again.
    if (duration != Duration) {
        Duration = duration;
        if (Duration > 0) waitForseconds = Duration;
    }
    // A running timer is stopped first, or the earlier one would hide the label in the middle of
    // its new showing.
    if (processCoroutine.IsRunning()) StopRoutine(processCoroutine);
    processCoroutine = {};
    if (Duration > 0) processCoroutine = StartRoutine(Process(), "Process");
}

void IngameNewbieGuideElementTextMesh::Hide() {
    // An inactive label is left alone, so OnUpdate can call this on each frame without low health.
    if (!GetGameObject().ActiveSelf()) return;
    if (processCoroutine.IsRunning()) StopRoutine(processCoroutine);
    processCoroutine = {};
    GetGameObject().SetActive(false);
}

engine::Routine IngameNewbieGuideElementTextMesh::Process() {
    co_await engine::WaitForSeconds(waitForseconds);
    // The handle is cleared before the label goes inactive, so IsTimerRunning is false and a later
    // Setup finds no old timer to stop.
    processCoroutine = {};
    GetGameObject().SetActive(false);
}
