// The tutorial: its steps, doors, way blockers and the item reset of an NPC death (ModeSystems.h).
#include <algorithm>
#include <vector>

#include "platform/lockstep/Physics2D.h"
#include "platform/base/Scratch.h"
#include "sim/flow/ModeSystems.h"
#include "sim/model/Events.h"
#include "sim/model/Frame.h"
#include "sim/model/Utilities.h"
#include "sim/model/SimAssets.h"
#include "tables/Tables.h"
#include "tables/NpcTables.h"
#include "tables/UnitTables.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;

namespace {

using Step = Sim::TutorialStep;

// The human players (bots carry BehaviorAI), in entity order; culled ones are skipped in
// predicted frames.
std::vector<EntityRef> HumanPlayers(Frame& f) {
    // The result is a separate list, so callers may change the frame while they walk it.
    std::vector<EntityRef> out;
    f.Filter<Player, Character, Transform2D>().Each([&](EntityRef e, Player*, Character*, Transform2D*) {
        if (!f.Has<BehaviorAI>(e)) out.push_back(e);
    });
    return out;
}

// Move: the player has begun looting an item that is still there.
bool IsLootingAnItem(Frame& f, const Player& player) {
    lockstep::HeapDictionary<EntityRef, FP> looting;
    // A dictionary that does not resolve counts as no looting.
    if (!f.TryResolveDictionary(player.Looting(), looting)) return false;
    bool found = false;
    looting.ForEach([&](const EntityRef& item, const FP&) {
        // A key can outlive its item, so the entity is checked and not just the presence of an
        // entry.
        if (f.Exists(item) && f.Has<Item>(item)) found = true;
    });
    return found;
}

// The step reached from current by one human player (current when nothing is done yet).
Step Advance(Frame& f, EntityRef e, Step current, FP stepTime) {
    Player* player = f.TryGet<Player>(e);
    Character* character = f.TryGet<Character>(e);
    if (!player || !character) return current;
    // The steps run Ready, Move, ItemLoot, PowerUp, KillMobNPC, End, and one call moves on by one
    // step at most.
    switch (current) {
        case Step::Ready: {
            // Update adds the delta time before it calls this, so Ready ends on the first update
            // with a positive delta.
            if (stepTime <= FP::Zero) return current;
            f.Signals().OnItemSpawn(TutorialSystem::FirstSkillPointPosition, Sim::ItemType::PilotSkillPoint, 1, FPVector2{});
            f.Filter<NPC, Health>().Each([&](EntityRef, NPC*, Health* health) {
                health->Base = TutorialSystem::NPCHealth;
                health->Current = TutorialSystem::NPCHealth;
                health->Max = TutorialSystem::NPCHealth;
            });
            return Step::Move;
        }
        case Step::Move:
            if (character->MoveSpeed > FP::Zero && IsLootingAnItem(f, *player)) {
                // The player is held in place from here until PowerUp is done. The speed test
                // above keeps the step from being taken by a character that already stands still.
                if ((character = f.TryGet<Character>(e))) character->MoveSpeed = FP::Zero;
                return Step::ItemLoot;
            }
            return current;
        case Step::ItemLoot: return player->BugerCount > 0 ? Step::PowerUp : current;
        case Step::PowerUp: {
            // One of the two skills must reach grade 2: grades 1 and 1 wait, 2 and 1 go on.
            if (player->PilotSkill1.Grade <= 1 && player->PilotSkill2.Grade <= 1) return current;
            const auto& robots = Tables::Robot();
            const RobotTableRow* row = nullptr;
            // Gives back the speed that Move took away, read from the table row of the player's
            // robot.
            if (robots && robots->TryGetByUnitId(static_cast<std::int32_t>(player->RobotType), row))
                character->MoveSpeed = RealExtension::ToFP(row->MoveSpeed);
            return Step::KillMobNPC;
        }
        case Step::KillMobNPC: {
            EntityRef npc;
            return TutorialSystem::IsNPCKilled(f, static_cast<std::int32_t>(::NPCType::ShieldNPC), npc) ? Step::End : current;
        }
        default: return current;
    }
}

// Removes every entry of the entity from the item pools (a destroyed item must not be handed
// out again).
void DropFromPools(Frame& f, EntityRef item) {
    f.FilterWithoutCulling<ItemEntityStockPool>().Each([&](EntityRef, ItemEntityStockPool* pool) {
        lockstep::HeapList<EntityRef> list;
        if (!f.TryResolveList(pool->stockEntities(), list)) return;
        // Runs from the back because RemoveAt shifts later entries down: going forward over two
        // neighbouring matches would skip the second.
        for (std::int32_t i = list.Count() - 1; i >= 0; --i)
            if (list[i] == item) list.RemoveAt(i);
    });
}

}  // namespace

// Step and step time change together here, so the time counts from the latest change. The event is
// sent even when the step is the same as before; without the singleton nothing happens.
void TutorialSystem::ChangeTutorialStep(Frame& f, Sim::TutorialStep step) {
    TutorialData* data = f.TryGetSingleton<TutorialData>();
    if (!data) return;
    data->TutorialStep = static_cast<std::int16_t>(step);
    data->TutorialStepTime = FP::Zero;
    f.Events().TutorialStepChangedEvent(step);
}

// Looks for a dead NPC of the type, but the scan ends at the first character of type Object. A
// dead match followed by an Object gives true; an Object followed by a dead match gives false with
// npc invalid.
bool TutorialSystem::IsNPCKilled(Frame& f, std::int32_t npcType, EntityRef& npc) {
    npc = EntityRef{};
    bool stop = false, killed = false;
    f.FilterWithoutCulling<NPC, Character>().Each([&](EntityRef e, NPC* n, Character* c) {
        // The filter cannot be broken off, so the flags turn the remaining visits into no work.
        if (stop || killed) return;
        if (c->Type == Sim::CharacterType::Object) {
            stop = true;
            return;
        }
        if (n->Type == npcType && c->IsDead.Value) {
            killed = true;
            npc = e;
        }
    });
    return killed;
}

void TutorialSystem::OnInit(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    // The singleton has to exist before ChangeTutorialStep below, which does nothing without it.
    if (!f.TryGetSingleton<TutorialData>()) {
        const EntityRef e = f.Create();
        if (!f.Exists(e) || !f.Add(e, TutorialData{})) return;
    }
    for (const EntityRef e : HumanPlayers(f)) {
        if (Transform2D* t = f.TryGet<Transform2D>(e)) t->Rotation = StartRotation;
        f.MarkMoved(e);
    }
    ChangeTutorialStep(f, Step::Ready);

    // Doors take the collider of their reference entity.
    auto doorsLease = rk::ThreadScratch<std::pair<EntityRef, EntityRef>>().Borrow();
    std::vector<std::pair<EntityRef, EntityRef>>& doors = *doorsLease;
    f.FilterWithoutCulling<BulletSponge, lockstep::PhysicsCollider2D>().Each([&](EntityRef e, BulletSponge* sponge, lockstep::PhysicsCollider2D*) {
        if (f.Exists(sponge->referenceColliderEntity) && f.Has<lockstep::PhysicsCollider2D>(sponge->referenceColliderEntity))
            doors.emplace_back(e, sponge->referenceColliderEntity);
    });
    for (const auto& [door, reference] : doors) {
        // Dereferenced without a test because the filter above kept only references that have a
        // collider, and this loop removes none.
        const lockstep::PhysicsCollider2D source = *f.TryGet<lockstep::PhysicsCollider2D>(reference);
        lockstep::PhysicsCollider2D* own = f.TryGet<lockstep::PhysicsCollider2D>(door);
        if (!own) continue;
        own->Disabled = source.Disabled;
        // Keeps the layer within 0 to 31: -1 becomes 0 and 40 becomes 31.
        own->Layer = std::clamp(source.Layer, 0, 31);
        own->Shape = source.Shape;
        f.MarkMoved(door);
    }
}

void TutorialSystem::Update(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    TutorialData* data = f.TryGetSingleton<TutorialData>();
    if (!data) return;
    data->TutorialStepTime = data->TutorialStepTime + f.DeltaTime();
    for (const EntityRef e : HumanPlayers(f)) {
        // Read again for each player, since the one before may have changed the step. The next
        // player is then judged by the new step, with its time back at zero.
        data = f.TryGetSingleton<TutorialData>();
        if (!data) return;
        const Step current = static_cast<Step>(data->TutorialStep);
        const Step next = Advance(f, e, current, data->TutorialStepTime);
        if (next != current) ChangeTutorialStep(f, next);
    }
}

// Keeps characters on the side of the blocker they came from. The blocker acts as a line through
// its position, across its up direction, and it is applied to the characters of the frame, not
// just to the one in the trigger.
void TutorialSystem::OnTriggerStay2D(lockstep::Frame& frame, lockstep::TriggerInfo2D info) {
    auto& f = static_cast<Frame&>(frame);
    if (!f.Has<TutorialWayBlocker>(info.Entity)) return;
    const Transform2D* blocker = f.TryGet<Transform2D>(info.Entity);
    if (!blocker) return;
    const FPVector2 b = blocker->Position;
    const FPVector2 u = Utilities::GetUp(blocker->Rotation);
    const FP dt = f.DeltaTime();
    auto movedLease = rk::ThreadScratch<EntityRef>().Borrow();
    std::vector<EntityRef>& moved = *movedLease;
    f.Filter<Character, Transform2D>().Each([&](EntityRef e, Character* character, Transform2D* transform) {
        // The place one tick ago, worked back from the velocity, decides the side; the present
        // place may already be across the line.
        const FPVector2 previous = transform->Position - character->Velocity * dt;
        const FP side = FPVector2::Dot(previous - b, u);
        // A character that was exactly on the line has no side to be kept on.
        if (side == FP::Zero) return;
        const FPVector2 h = side > FP::Zero ? u : -u;
        // Negative when the character is less than one unit from the line on its own side. With b
        // (0, 0), h (0, 1) and the character at y 0.4, m is -0.6, and the push below puts it at y
        // 1 plus BlockerSlack.
        const FP m = FPVector2::Dot(transform->Position - b - h, h);
        if (m >= FP::Zero) return;
        transform->Position = transform->Position + h * (lockstep::FPMath::Abs(m) + BlockerSlack);
        moved.push_back(e);
    });
    for (const EntityRef e : moved) f.MarkMoved(e);
}

// The death of an NPC clears the items, except skill points, and leaves one new skill point where
// the NPC died.
void TutorialSystem::OnCharacterDestroy(Frame& f, EntityRef, EntityRef target) {
    if (!f.Has<NPC>(target)) return;
    const Transform2D* at = f.TryGet<Transform2D>(target);
    // Copied now, because the pointer may not hold once items are destroyed.
    const FPVector2 position = at ? at->Position : FPVector2{};
    auto itemsLease = rk::ThreadScratch<EntityRef>().Borrow();
    std::vector<EntityRef>& items = *itemsLease;
    f.FilterWithoutCulling<Item>().Each([&](EntityRef e, Item* item) {
        if (item->Type != Sim::ItemType::PilotSkillPoint) items.push_back(e);
    });
    for (const EntityRef e : items) {
        // The pools are cleaned while the handle still names a live item; Destroy follows.
        DropFromPools(f, e);
        f.Destroy(e);
    }
    f.Signals().OnItemSpawn(position, Sim::ItemType::PilotSkillPoint, 1, {});
}

}  // namespace Sim
