// The train: railway checks, start segment, parts, wait then cruise, the bots' look-out,
// collisions and container refills (ModeSystems.h).
#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstep/Random.h"
#include "platform/base/Scratch.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/Configs.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/combat/SkillActions.h"
#include "sim/flow/BotSystems.h"
#include "sim/flow/GameProgressSystem.h"
#include "sim/flow/ItemSystems.h"
#include "sim/flow/ModeSystems.h"
#include "sim/flow/SharedHelpers.h"
#include "sim/flow/SystemNames.h"
#include "sim/model/Frame.h"
#include "sim/model/Utilities.h"
#include "tables/ConfigTable.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
namespace FPMath = lockstep::FPMath;
using lockstep::FPVector2;
using lockstep::Transform2D;

namespace {

constexpr std::string_view kTrainPrototypePath = "Resources/DB/Train|EntityPrototype";
constexpr std::string_view kHitSound = "Game/sfx_train_hit_1";
constexpr FP kStartSegmentFactor = FP::FromRaw(81920);  // 1.25

// Each call advances the match's random stream. Adding, dropping or moving a call changes the
// later draws, so it must happen in the same order on every machine.
FP RefillTime(Frame& f) { return f.RNG().NextInclusive(Configs::Get("Train_ContainerRefill_Min"), Configs::Get("Train_ContainerRefill_Max")); }

// The railway is a closed ring: with 8 points Next(7) is 0 and Previous(0) is 7. An empty railway
// has no valid index, so callers rule it out first.
std::int32_t Next(const RailwayPositionSpec& r, std::int32_t i) {
    return i + 1 >= static_cast<std::int32_t>(r.PositionDatas.size()) ? 0 : i + 1;
}
std::int32_t Previous(const RailwayPositionSpec& r, std::int32_t i) {
    return i <= 0 ? static_cast<std::int32_t>(r.PositionDatas.size()) - 1 : i - 1;
}
FP LengthOf(const RailwayPositionSpec& r, std::int32_t i) { return r.PositionDatas[static_cast<std::size_t>(i)].Length; }

// The braking distance the start point must leave before its next station, 1.25 x v^2 / 2a.
FP StartDistance(FP speed) { return kStartSegmentFactor * speed * speed / (FP(2) * TrainSystem::acceleration); }

// The angle in [-pi, pi).
FP NormalizeAngle(FP a) {
    while (a >= FP::Pi) a -= FP::PiTimes2;
    while (a < -FP::Pi) a += FP::PiTimes2;
    // An angle of exactly pi comes out as -pi, so a direction straight behind may carry either
    // sign; CollisionPass tests the rear by absolute value for that reason.
    return a;
}

// Setting the state to None makes Update return at once even if it still runs after the
// switch-off. OnInit returns through this function, so nothing of the train has been created yet.
void Disable(Frame& f, const std::string& why) {
    rk::Log::Error("{}{}: the match has no train", rk::Log::Prefix("TrainSystem", "OnInit"), why);
    f.Global()->TrainState = Sim::TrainState::None;
    GameProgress::DisableSystem(f, FlowSystemNames::Train);
}

}  // namespace

// Null covers a missing database, map or railway alike. OnInit treats it as a match without a
// train, and Update skips its tick.
const RailwayPositionSpec* TrainSystem::Railway(Frame& f) {
    const lockstep::AssetDatabase* db = f.Context().Assets();
    const lockstep::MapAsset* map = db ? db->Get<lockstep::MapAsset>(f.Global()->Map) : nullptr;
    return map ? FindRailwayPositionSpec(*db, *map) : nullptr;
}

// An empty string means the railway is usable; otherwise the text is the reason that OnInit logs.
// Later code relies on what is proved here: positive lengths to divide by, and at least one start
// point that ends OnInit's draw loop.
std::string TrainSystem::CheckRailway(const RailwayPositionSpec& railway, FP speed) {
    const std::size_t n = railway.PositionDatas.size();
    if (n < 6) return rk::net::Format("the railway has {0} points, fewer than 6", static_cast<std::int32_t>(n));
    for (std::size_t i = 0; i < n; ++i)
        if (railway.PositionDatas[i].Length <= FP::Zero)
            return rk::net::Format("railway point {0} has Length {1}", static_cast<std::int32_t>(i), railway.PositionDatas[i].Length.ToString());
    const FP need = StartDistance(speed);
    // With 8 points this tests points 0, 1 and 2. One match is enough, and the comparison must
    // stay the exact opposite of the one that makes OnInit draw again.
    for (std::size_t i = 0; i + 5 < n; ++i)
        if (railway.PositionDatas[i].NextDistance > need) return {};
    return rk::net::Format("no railway point among the first {0} has a NextDistance above {1}", static_cast<std::int32_t>(n - 5),
                           need.ToString());
}

// Walks o along the ring from the point at fraction delta of segment index, forward when o is
// positive and backward when negative. With segments of length 10 and delta 0.5, an offset of 8
// uses up 5, enters the next segment and ends at delta 0.3; an offset of -8 ends at 0.7 of the
// previous one.
FPVector2 TrainSystem::GetRailPosition(const RailwayPositionSpec& r, std::int32_t index, FP delta, FP o) {
    const std::int32_t n = static_cast<std::int32_t>(r.PositionDatas.size());
    if (n == 0) return {};
    if (index < 0 || index >= n) index = 0;
    // Offsets are a few car lengths: a bound on the walk keeps a degenerate railway finite.
    const std::int32_t steps = 2 * n + 2;
    if (o >= FP::Zero) {
        FP left = o;
        for (std::int32_t k = 0; k < steps; ++k) {
            const FP length = LengthOf(r, index);
            const FP rest = length * (FP::One - delta);
            // Strictly greater, so landing exactly on a segment's end moves on to delta 0 of the
            // next segment. The backward walk uses >= and stops at delta 0 of its own segment, so
            // both describe a railway point in the same way.
            if (rest > left) {
                delta += left / length;
                break;
            }
            left -= rest;
            index = Next(r, index);
            delta = FP::Zero;
        }
    } else {
        FP left = -o;
        for (std::int32_t k = 0; k < steps; ++k) {
            const FP length = LengthOf(r, index);
            const FP rest = length * delta;
            if (rest >= left) {
                delta -= left / length;
                break;
            }
            left -= rest;
            index = Previous(r, index);
            delta = FP::One;
        }
    }
    // Distances are counted with the stored Length, while the position is read off the straight
    // line between the two points.
    const FPVector2 a = r.PositionDatas[static_cast<std::size_t>(index)].Position;
    const FPVector2 b = r.PositionDatas[static_cast<std::size_t>(Next(r, index))].Position;
    return FPVector2::Lerp(a, b, delta);
}

// Moves the train's reference position, kept in the globals as a segment index and a fraction of
// that segment, by the distance d. The cars themselves move only when PlaceParts runs afterwards.
void TrainSystem::Advance(Frame& f, const RailwayPositionSpec& r, FP d) {
    auto* g = f.Global();
    const std::int32_t n = static_cast<std::int32_t>(r.PositionDatas.size());
    if (n == 0) return;
    if (g->TrainPositionIndex < 0 || g->TrainPositionIndex >= n) g->TrainPositionIndex = 0;
    const FP startLength = LengthOf(r, g->TrainPositionIndex);
    g->TrainPositionDelta += d / startLength;
    FP headX = FP::Zero;
    // This is the head's position from the last PlaceParts, not the one being computed. A missing
    // head counts as X 0.
    if (const Transform2D* t = std::as_const(f).TryGet<Transform2D>(g->TrainHead)) headX = t->Position.X;
    for (std::int32_t k = 0; g->TrainPositionDelta >= FP::One && k <= n; ++k) {
        std::int32_t next = Next(r, g->TrainPositionIndex);
        // Once the head is beyond WrapX, the next segment change goes to point 0 even if points
        // remain in the list.
        if (headX > WrapX) next = 0;
        g->TrainPositionIndex = next;
        // The surplus fraction is turned into distance and then into a fraction of the new
        // segment. From delta 0.9 on a length of 10, a step of 3 gives 1.2, so 2 units are left
        // over, which is 0.5 of a following segment of length 4.
        g->TrainPositionDelta = (startLength * (g->TrainPositionDelta - FP::One)) / LengthOf(r, next);
    }
}

// Computes each car afresh from the shared reference position and its own Offset, so spacing
// errors cannot build up from tick to tick. The car is set on the chord between two rail points
// half a body length ahead and behind, which turns it smoothly through bends.
void TrainSystem::PlaceParts(Frame& f, const RailwayPositionSpec& r) {
    const auto* g = f.Global();
    const std::int32_t index = g->TrainPositionIndex;
    const FP delta = g->TrainPositionDelta;
    auto partsLease = rk::ThreadScratch<std::pair<EntityRef, FP>>().Borrow();
    std::vector<std::pair<EntityRef, FP>>& parts = *partsLease;
    // The cars are collected first so that the transform writes and the behaviour calls below run
    // outside the filter's walk.
    f.FilterWithoutCulling<Train, Transform2D>().Each([&](EntityRef e, Train* train, Transform2D*) { parts.emplace_back(e, train->Offset); });
    for (const auto& [e, offset] : parts) {
        const FPVector2 front = GetRailPosition(r, index, delta, offset + bodySize / FP(2));
        const FPVector2 back = GetRailPosition(r, index, delta, offset - bodySize / FP(2));
        Transform2D* t = f.TryGet<Transform2D>(e);
        if (!t) continue;
        t->Position = (front + back) / FP(2);
        t->Rotation = Utilities::GetAngle(front - back);
        // Copies, so that the loop over the hits does not depend on t while behaviour code runs
        // and may change the frame.
        const FPVector2 position = t->Position;
        const FP rotation = t->Rotation;
        f.MarkMoved(e);
        // Only the head looks out, and only while it is scheduled; the other cars are finished
        // once they are placed.
        if (e != g->TrainHead || !f.IsScheduled(e)) continue;
        // The look-out box is larger than the collision box by 3 across and 7 along, and its
        // centre lies 3 ahead, so bots are told before the train touches them.
        const auto hits = Utilities::SkillOverlapShape(f, position, rotation,
                                                       lockstep::Shape2D::Box(FPVector2(BoxWidth + FP(3), BoxHeight + FP(7)), FPVector2(FP::Zero, FP(3))),
                                                       LookOutLayerMask, lockstep::HitKinematics | lockstep::HitDynamics);
        for (const lockstep::Hit2D& hit : hits) {
            if (!hit.Entity.IsValid() || !f.Exists(hit.Entity)) continue;
            const BehaviorAI* ai = std::as_const(f).TryGet<BehaviorAI>(hit.Entity);
            if (!ai || !ai->IsRepathable() || !f.Has<Transform2D>(hit.Entity)) continue;
            Behavior::OnCollisionWithTrainFrontExpected(f, hit.Entity, position, rotation);
        }
    }
}

// Pushes characters out of each car and, at most once per IgnoreTrain buff, damages and knocks
// them back. It reads the transforms that PlaceParts has just written, so it has to run after it.
void TrainSystem::CollisionPass(Frame& f) {
    // Angles are measured from the car's heading, positive to the left. For a box 2 wide and 4
    // long the front corner lies at about 26.6 degrees and the rear one at about 153.4.
    const FP corner = Utilities::GetAngle(FPVector2(-BoxWidth / FP(2), BoxHeight / FP(2)));
    const FP backCorner = FP::Pi - corner;
    struct Part {
        EntityRef e;
        std::int16_t index;
        FPVector2 position;
        FP rotation;
    };
    auto partsLease = rk::ThreadScratch<Part>().Borrow();
    std::vector<Part>& parts = *partsLease;
    std::int16_t last = 0;
    // Parts are copied because the buffs, events and damage below can change the frame while the
    // cars are being worked through.
    f.FilterWithoutCulling<Train, Transform2D, lockstep::PhysicsCollider2D>().Each(
        [&](EntityRef e, Train* train, Transform2D* t, lockstep::PhysicsCollider2D*) {
            parts.push_back({e, train->Index, t->Position, t->Rotation});
            // The tail is the highest index actually found, so a train cut short in OnInit still
            // has a proper last car.
            if (train->Index > last) last = train->Index;
        });
    const EntityRef head = f.Global()->TrainHead;
    for (const Part& part : parts) {
        const bool isHead = part.index == 0;
        const FPVector2 forward = Utilities::GetUp(part.rotation);
        const FPVector2 left = Utilities::GetUp(part.rotation + FP::PiHalf);
        const FPVector2 right = Utilities::GetUp(part.rotation - FP::PiHalf);
        auto hitsLease = rk::ThreadScratch<lockstep::Hit2D>().Borrow();
        std::vector<lockstep::Hit2D>& hits = *hitsLease;
        Utilities::SkillOverlapShape(f, part.position, part.rotation, lockstep::Shape2D::Box(FPVector2(BoxWidth, BoxHeight)), HitLayerMask,
                                     lockstep::HitKinematics | lockstep::HitDynamics, hits);
        for (const lockstep::Hit2D& hit : hits) {
            const EntityRef e = hit.Entity;
            if (!e.IsValid() || !f.Exists(e) || e == part.e) continue;
            Character* c = f.TryGet<Character>(e);
            // Jumping characters pass over the train. Objects are skipped because a filled car
            // itself carries a Character of type Object.
            if (!c || c->IsJumping || c->Type == Sim::CharacterType::Object || !IsCollidable(f, *c, nullptr)) continue;
            Transform2D* t = f.TryGet<Transform2D>(e);
            if (!t) continue;
            const FP alpha = NormalizeAngle(Utilities::GetAngle(t->Position - part.position) - part.rotation);
            FPVector2 push;
            if (isHead) {
                // With the 2 by 4 box, a character at 10 degrees is pushed forward, one at 40
                // degrees to the left and one at -40 to the right. Behind the head there is no
                // backward push; the sign of the angle picks the side.
                push = alpha > corner ? left : alpha < -corner ? right : forward;
            } else if (part.index != last) {
                // Middle cars have neighbours at both ends, so they push sideways only; an angle
                // of exactly 0 goes to the right.
                push = alpha <= FP::Zero ? right : left;
            } else if (alpha > FP::Zero && alpha < backCorner) {
                // The last car alone has a free rear: between straight ahead and the rear corner
                // it pushes sideways, beyond the rear corner it pushes backward.
                push = left;
            } else if (FPMath::Abs(alpha) >= backCorner) {
                push = -forward;
            } else if (alpha < FP::Zero) {
                push = right;
            } else {
                continue;  // straight along the last car's heading: no push
            }
            // The push is applied on each pass that finds contact, before the buff is looked at,
            // so a character protected from damage is still moved off the car.
            t->Position += push * PushDistance;
            f.MarkMoved(e);
            const Health* h = std::as_const(f).TryGet<Health>(e);
            if (!h || IsBuffExists(f, *c, Sim::CharacterBuffType::IgnoreTrain)) continue;
            const FP rate = Configs::Get(isHead ? "Train_Head_Damage" : "Train_Other_Damage");
            const FP knock = Configs::Get(isHead ? "Train_Head_Knockback" : "Train_Other_Knockback");
            // The share of maximum health is rounded up, so a positive product costs at least 1
            // point: Max 1001 at rate 0.25 is 250.25 and gives 251. The 64-bit product and the
            // clamp keep the result within 0 and INT32_MAX.
            const std::int64_t wide = (static_cast<std::int64_t>(h->Max) * rate.RawValue + 0xFFFF) >> 16;
            const std::int32_t damage = static_cast<std::int32_t>(std::clamp<std::int64_t>(wide, 0, INT32_MAX));
            f.Events().PositionSoundEvent(std::string(kHitSound), NullableFPVector2(t->Position));
            // The buff spaces out the hits of the whole train, since each car checks the same one.
            // The head is named as its source, and as the source of the damage, whichever car made
            // contact.
            AddBuff(f, *c, Sim::CharacterBuffType::IgnoreTrain, head, NullableFP(IgnoreTrainTime), FP::Zero, 0, 0, 0);
            // AddBuff works on the frame, so the pointer is fetched again before it is written to,
            // and the hit is dropped if the Character is gone.
            if ((c = f.TryGet<Character>(e)) == nullptr) continue;
            // The knockback is stored before OnDamaged is called, so it is already in place while
            // the damage is handled.
            c->KnockbackPower = push.Normalized() * GetCalculatedKnockbackPower(f, *c, knockbackPower) * knock;
            OnDamaged(f, *c, head, damage, Sim::SkillType::Unknown);
        }
    }
}

// Turns one empty car into a crate with health that can be shot open. A car counts as empty while
// it has no Character; adding one here marks it as filled.
void TrainSystem::RefillContainer(Frame& f) {
    auto* g = f.Global();
    // The number goes up with each fill and OnCharacterDestroy does not lower it, so emptying a
    // car does not give a refill back.
    if (FP(g->TrainContainerNumber) >= Configs::Get("Train_ContainerAmount")) return;
    EntityRef car;
    std::int32_t best = 4;
    f.FilterWithoutCulling<Train>().Each([&](EntityRef e, Train* train) {
        if (train->Index == 0 || f.Has<Character>(e)) return;
        // Cars are filled in the order 2, 3, 1, then the rest; the head is excluded. With 2 and 3
        // full, car 1 is chosen. Starting best at 4 lets even the lowest rank of 3 be taken, and
        // equal ranks go to the first one found.
        const std::int32_t priority = train->Index == 2 ? 0 : train->Index == 3 ? 1 : train->Index == 1 ? 2 : 3;
        if (priority < best) best = priority, car = e;
    });
    // The timer is left as it is, so with all cars full Update tries again each tick until one is
    // free. The same holds for the missing rows below, which is why that error is logged once.
    if (!car.IsValid()) return;
    const RuleSetTableRow* ruleSet = f.GetRuleSetRow();
    const auto& table = Tables::Train();
    const auto* rows = table && ruleSet ? table->GetByID(ruleSet->TrainID) : nullptr;
    if (!rows || rows->empty()) {
        Diagnostics::LogErrorOnce("TrainSystem.Rows", rk::net::Format("[TrainSystem.RefillContainer] TrainTable has no rows of TrainID {0}: the cars stay empty",
                                                                      ruleSet ? ruleSet->TrainID : 0));
        return;
    }
    g->TrainContainerNumber = static_cast<std::int16_t>(g->TrainContainerNumber + 1);
    // The timer is drawn before the container's row, both from the match stream; swapping them
    // would change both results.
    g->TrainContainerRefillRemainTime = RefillTime(f);

    auto weightsLease = rk::ThreadScratch<std::int32_t>().Borrow();
    std::vector<std::int32_t>& weights = *weightsLease;
    for (std::size_t i = 0; i < rows->size(); ++i) weights.push_back((*rows)[i]->Probability);
    const std::int32_t pick = Utilities::GetWeightedRandomIndex(f.RNG(), weights);
    // weights has one entry per row in the same order, so the pick indexes rows directly. A
    // negative pick falls back to the first row, which exists because empty lists have returned
    // above.
    const TrainTableRow& row = *(*rows)[static_cast<std::size_t>(pick < 0 ? 0 : pick)];
    // The container's health grows with the average level of the human players; at an average of 1
    // it is the row's HP unchanged.
    const std::int32_t hp = Utilities::CalculateHP(row.HP, RealExtension::ToFP(row.HP_Lv), Utilities::GetPlayerAveragePilotLevel(f));

    Character character;
    character.Type = Sim::CharacterType::Object;
    character.EntityRef = car;
    // Added without a check because the search above accepted only cars without a Character.
    f.Add(car, character);
    Health health;
    health.ShowOverHeadUi = true;
    health.Base = health.Current = health.Max = hp;
    // Health and the crate components may already be on the car, since OnCharacterDestroy removes
    // only the appearance. Health is therefore replaced as a whole.
    if (!f.Has<Health>(car)) f.Add(car, health);
    else f.Set(car, health);
    ItemCrate crate;
    crate.ItemDropEventId = row.ItemDropEventId;
    if (!f.Has<ItemCrate>(car)) f.Add(car, crate);
    else if (ItemCrate* kept = f.TryGet<ItemCrate>(car)) kept->ItemDropEventId = row.ItemDropEventId;
    ItemCrateAppearance appearance;
    appearance.objectType = row.Grade;
    appearance.type = Sim::ItemCrateType::TrainContainer;
    if (!f.Has<ItemCrateAppearance>(car)) f.Add(car, appearance);
    else f.Set(car, appearance);
    if (!f.Has<ItemCrateWreckage>(car)) f.Add(car, ItemCrateWreckage{});
    if (lockstep::PhysicsCollider2D* collider = f.TryGet<lockstep::PhysicsCollider2D>(car)) {
        collider->Layer = FilledCarLayer;
        f.MarkMoved(car);
    }
    // The signal comes after the last component is added, so its receivers see a complete
    // container, and the crate is fetched anew after those additions.
    f.Signals().FillItemCrate(f.TryGet<ItemCrate>(car), row.ItemDropEventId);
    f.Events().CharacterEvent(car, Sim::CharacterEventType::CreateContainer);
}

// Checks the railway, the settings and the prototype before it creates anything, so a failed check
// leaves no cars behind. Then it draws the start point, creates the cars and places them.
void TrainSystem::OnInit(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    const RailwayPositionSpec* railway = Railway(f);
    // A map without a railway is a normal case, logged as information, while the failures further
    // down are errors.
    if (!railway) {
        rk::Log::Info("{}the map has no railway: the match has no train", rk::Log::Prefix("TrainSystem", "OnInit"));
        f.Global()->TrainState = Sim::TrainState::None;
        GameProgress::DisableSystem(f, FlowSystemNames::Train);
        return;
    }
    const auto& config = Tables::Config();
    // Checking the keys once here lets Update, RefillContainer and CollisionPass read them later
    // without tests of their own. RefillTime below needs two of them as well.
    for (const char* key : {"Train_Speed", "Train_ContainerAmount", "Train_ContainerRefill_Min", "Train_ContainerRefill_Max",
                            "Train_Head_Damage", "Train_Other_Damage", "Train_Head_Knockback", "Train_Other_Knockback"})
        if (!config || !config->GetByID(key)) return Disable(f, rk::net::Format("no Config key \"{0}\"", std::string(key)));
    const FP speed = Configs::Get("Train_Speed");
    if (const std::string why = CheckRailway(*railway, speed); !why.empty()) return Disable(f, why);
    const lockstep::AssetDatabase* db = f.Context().Assets();
    const auto* prototype = db ? db->Get<lockstep::EntityPrototypeAsset>(kTrainPrototypePath) : nullptr;
    if (!prototype) return Disable(f, rk::net::Format("the asset database lacks {0}", std::string(kTrainPrototypePath)));

    auto* g = f.Global();
    g->TrainState = Sim::TrainState::Wait;
    g->TrainWaitTime = WaitTimeAtStart;
    g->TrainContainerRefillRemainTime = RefillTime(f);

    // The start segment: drawn on a stream of the match seed until its point leaves room to brake.
    const RuntimeConfig* runtime = f.RuntimeConfig();
    // A separate stream keeps the unknown number of repeated draws below from shifting the match's
    // own random stream. Without a runtime configuration the seed is 0.
    lockstep::RNGSession layout(runtime ? runtime->Seed : 0);
    const std::int32_t count = static_cast<std::int32_t>(railway->PositionDatas.size());
    const FP need = StartDistance(speed);
    std::int32_t start = 0;
    do start = layout.Next(0, count - 5);
    while (railway->PositionDatas[static_cast<std::size_t>(start)].NextDistance <= need);
    g->TrainPositionIndex = start;
    g->TrainPositionDelta = FP::Zero;

    for (std::int16_t i = 0; i < Train::CarCount; ++i) {
        const EntityRef e = lockstep::CreateEntity(f, *prototype);
        // If an entity cannot be created the train simply ends there; the cars made so far stay in
        // use.
        if (!f.Exists(e)) break;
        Train train;
        train.Index = i;
        train.Type = i == 0 ? Sim::TrainType::Head : Sim::TrainType::Normal;
        // The head has offset 0, so the position in the globals is the point at which the head is
        // centred.
        train.Offset = FP(i) * spacing;
        // Components are added or overwritten depending on what the prototype already brings
        // along.
        if (!f.Has<Train>(e)) f.Add(e, train);
        else f.Set(e, train);
        if (!f.Has<Transform2D>(e)) f.Add(e, Transform2D{});
        if (lockstep::PhysicsCollider2D* collider = f.TryGet<lockstep::PhysicsCollider2D>(e)) collider->Layer = i == 0 ? HeadLayer : EmptyCarLayer;
        if (i == 0) g->TrainHead = e;
    }
    // Gives the cars their places at once, so they are on the rails before the first Update.
    PlaceParts(f, *railway);
}

// Refills containers, uses up the waiting time, moves the reference position, places the cars and
// then handles collisions. Moving must come before placing, and placing before collisions, or
// characters would be tested against the previous tick's train.
void TrainSystem::Update(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    auto* g = f.Global();
    if (g->TrainState == Sim::TrainState::None) return;
    const RailwayPositionSpec* railway = Railway(f);
    if (!railway || railway->PositionDatas.empty()) return;

    // Refills also run while the train is still waiting. The countdown and the refill fall on
    // different ticks: the tick that brings the timer to 0 only counts, and the next one fills a
    // car.
    if (FP(g->TrainContainerNumber) < Configs::Get("Train_ContainerAmount")) {
        if (g->TrainContainerRefillRemainTime <= FP::Zero) RefillContainer(f);
        else g->TrainContainerRefillRemainTime -= f.DeltaTime();
    }

    FP time = f.DeltaTime();
    if (g->TrainState == Sim::TrainState::Wait) {
        // Only the part of the tick that is still waiting is used up. With 0.02 left to wait and a
        // tick of 0.05, the train departs and moves for the remaining 0.03.
        const FP spent = FPMath::Min(time, g->TrainWaitTime);
        g->TrainWaitTime -= spent;
        time -= spent;
        if (g->TrainWaitTime <= FP::Zero) {
            g->TrainWaitTime = FP::Zero;
            // The train takes its full speed at once, and nothing in this function returns it from
            // Cruise to Wait.
            g->TrainVelocity = Configs::Get("Train_Speed");
            g->TrainState = Sim::TrainState::Cruise;
        }
    }
    if (g->TrainState == Sim::TrainState::Cruise && time > FP::Zero) Advance(f, *railway, g->TrainVelocity * time);

    PlaceParts(f, *railway);
    if (g->TrainVelocity > CollisionSpeed) CollisionPass(f);
}

// Turns a shot-open car back into an empty one on its collision layer and drops the container's
// look. Other destroyed targets are ignored, since only cars carry Train. The car entity itself
// stays, ready for RefillContainer.
void TrainSystem::OnCharacterDestroy(Frame& f, EntityRef, EntityRef target) {
    if (!f.Has<Train>(target)) return;
    lockstep::PhysicsCollider2D* collider = f.TryGet<lockstep::PhysicsCollider2D>(target);
    if (!collider) return;
    collider->Layer = EmptyCarLayer;
    f.MarkMoved(target);
    f.Remove<ItemCrateAppearance>(target);
}

}  // namespace Sim
