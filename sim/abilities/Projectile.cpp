// Creating a projectile from its ProjectileTable row (Projectiles.h: Create).
#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/base/Log.h"
#include "platform/lockstep/Assets.h"
#include "sim/abilities/Projectiles.h"
#include "sim/model/SimAssets.h"
#include "sim/model/Utilities.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace Sim::Projectiles {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;
using P = Sim::ProjectileType;

namespace {

// The length comes from the component's own array, so the cut and the copy in Create follow when
// that array changes size.
constexpr std::size_t kMaxActions = std::size(Projectile{}.Actions);

std::string Prefix() { return rk::Log::Prefix("Projectile", "Create"); }

// These are the kinds whose branch in Create reads *distance. A new branch that does so has to be
// listed here too, or a caller that passes no distance makes it read an empty optional.
bool NeedsDistance(P type) {
    switch (type) {
        case P::CurveByLifeTime:
        case P::CurveBySpeed:
        case P::InstallationCurve:
        case P::WitchPotion:
        case P::KumihoPassiveOrb:
        case P::Siren_Projectile:
        case P::GothCurseProjectile:
        case P::ZazivurovTurtleBomb:
        case P::ZazivurovCluster: return true;
        default: return false;
    }
}

// Reshapes the collider that the prototype brought along. An entity without one stays without;
// none is added.
void SetCircleCollider(Frame& f, EntityRef e, FP radius) {
    if (lockstep::PhysicsCollider2D* collider = f.TryGet<lockstep::PhysicsCollider2D>(e)) collider->Shape = lockstep::Shape2D::Circle(radius);
}

}  // namespace

// Finds the row by id and hands over to the overload below. Null comes back when the table is not
// loaded or has no such id, so callers must test the result.
Projectile* Create(Frame& f, EntityRef source, std::int32_t projectileId, std::span<const SkillAction> actions, FP angle,
                   std::optional<FP> distance, FP offset, EntityRef targetEntity) {
    const auto& table = ::Tables::Projectile();
    const ::ProjectileTableRow* row = table ? (*table)[projectileId] : nullptr;
    if (!row) {
        rk::Log::Error("{}no Projectile row {}: no projectile is made", Prefix(), projectileId);
        return nullptr;
    }
    return Create(f, source, *row, actions, angle, distance, offset, targetEntity);
}

// The source, the prototype, the action count and the distance are all checked before
// CreateEntity, so a refused call leaves no half-built entity in the frame. After that the
// components are set first and the kind's OnCreate runs last.
Projectile* Create(Frame& f, EntityRef source, const ::ProjectileTableRow& row, std::span<const SkillAction> actions, FP angle,
                   std::optional<FP> distance, FP offset, EntityRef targetEntity) {
    const auto type = static_cast<P>(row.Type);
    const Transform2D* sourceTransform = f.TryGet<Transform2D>(source);
    if (!sourceTransform) {
        rk::Log::Error("{}the source {} of projectile {} has no 2D transform: no projectile is made", Prefix(), source.Index, row.ID);
        return nullptr;
    }
    // Copied by value, so nothing below reads through sourceTransform after an entity and
    // components have been added to the frame.
    const FPVector2 sourcePosition = sourceTransform->Position;
    const std::string_view path = Paths::ProjectilePath(type);
    const lockstep::AssetDatabase* db = f.Context().Assets();
    const lockstep::EntityPrototypeAsset* prototype = db ? db->Get<lockstep::EntityPrototypeAsset>(path) : nullptr;
    if (!prototype) {
        rk::Log::Error("{}no entity prototype \"{}\" for projectile {}: no projectile is made", Prefix(), path, row.ID);
        return nullptr;
    }
    // Without this cut the std::copy below would write past the end of the fixed array. The
    // surplus is dropped from the back and the order is kept.
    if (actions.size() > kMaxActions) {
        rk::Log::Error("{}{} actions for projectile {}: only the first {} are kept", Prefix(), actions.size(), row.ID, kMaxActions);
        actions = actions.first(kMaxActions);
    }
    // Saved before the zero default below, because OnCreate must still tell "no distance" from a
    // distance of 0: Base::OnCreate uses 1 for the first and 0 for the second.
    const std::optional<FP> givenDistance = distance;
    if (!distance && NeedsDistance(type)) {
        rk::Log::Error("{}projectile {} of kind {} needs a distance: it flies distance 0", Prefix(), row.ID, row.Type);
        distance = FP::Zero;
    }

    const EntityRef e = lockstep::CreateEntity(f, *prototype);
    if (!e.IsValid()) return nullptr;
    f.SetCullable(e, true);

    const FP size = Sim::RealExtension::ToFP(row.Size);
    const FP lifeTime = Sim::RealExtension::ToFP(row.LifeTime);
    const FP moveSpeed = Sim::RealExtension::ToFP(row.MoveSpeed);
    const FP rotateSpeed = Sim::RealExtension::ToFP(row.RotateSpeed);
    const FPVector2 up = Utilities::GetUp(angle);

    // Built as a local and stored only after the switch, since several branches still replace Time
    // or Velocity.
    Projectile projectile;
    projectile.EntityRef = e;
    projectile.Source = source;
    projectile.ID = row.ID;
    projectile.Type = type;
    std::copy(actions.begin(), actions.end(), projectile.Actions);
    projectile.Velocity = up * moveSpeed;
    projectile.Time = lifeTime;
    // A lifetime in the row wins over the distance. With LifeTime 0, distance 10 and speed 5 the
    // flight lasts 2; with neither, Time stays 0.
    if (lifeTime == FP::Zero && distance) projectile.Time = DivideBySpeed(*distance, moveSpeed);
    // The projectile starts offset ahead of the source, so that stretch is taken off the flight.
    // In the example above an offset of 1 removes 0.2, and 1.8 at speed 5 covers the remaining 9.
    if (offset > FP::Zero) projectile.Time -= DivideBySpeed(offset, moveSpeed);

    Transform2D transform;
    transform.Position = offset > FP::Zero ? sourcePosition + up * offset : sourcePosition;
    transform.Rotation = angle;
    f.Set(e, transform);

    // Tells whether the row's Size becomes the radius of the collider. Branches that clear it keep
    // the shape from the prototype.
    bool circle = true;
    switch (type) {
        case P::Homing: {
            Sim::HomingProjectile homing;
            homing.Target = targetEntity;
            homing.MoveSpeed = moveSpeed;
            homing.RotateSpeed = rotateSpeed;
            f.Set(e, homing);
            // Worked out again from the row's lifetime alone, so a distance passed in does not set
            // how long a homing flight lasts.
            projectile.Time = lifeTime - (offset > FP::Zero ? DivideBySpeed(offset, moveSpeed) : FP::Zero);
            break;
        }
        case P::CurveByLifeTime: {
            Sim::CurveProjectile curve;
            curve.Radius = size;
            curve.Distance = *distance - offset;
            curve.LifeTime = lifeTime;
            f.Set(e, curve);
            // Here the time is fixed and the speed follows, replacing the one from MoveSpeed:
            // distance 6, offset 1 and lifetime 0.5 give a speed of 10.
            projectile.Velocity = up * DivideBySpeed(curve.Distance, lifeTime);
            projectile.Time = lifeTime;
            circle = false;
            break;
        }
        case P::CurveBySpeed:
        case P::InstallationCurve:
        case P::WitchPotion:
        case P::KumihoPassiveOrb:
        case P::Siren_Projectile:
        case P::GothCurseProjectile: {
            Sim::CurveProjectile curve;
            curve.Radius = size;
            curve.Distance = *distance - offset;
            // The reverse of CurveByLifeTime: the speed is fixed and the time follows, whatever
            // lifetime the row has. Distance 9, offset 1 and speed 4 give 2.
            curve.LifeTime = DivideBySpeed(curve.Distance, moveSpeed);
            f.Set(e, curve);
            projectile.Time = curve.LifeTime;
            circle = false;
            break;
        }
        case P::StraightBoomerang:
        case P::NPCShield: {
            BoomerangProjectile boomerang;
            boomerang.MoveSpeed = moveSpeed;
            boomerang.RotateSpeed = rotateSpeed;
            boomerang.Offset = offset;
            boomerang.ExtraType = Sim::ExtraType::Boomerang;
            // Takes the outbound time with the offset already deducted; the boomerang's update
            // uses it again as the time for the way back.
            boomerang.LifeTime = projectile.Time;
            boomerang.TurnWhenHitStatic = type == P::NPCShield;
            f.Set(e, boomerang);
            circle = false;
            break;
        }
        case P::ZazivurovTurtleBomb: {
            TurtleBomb bomb;
            bomb.Radius = size;
            bomb.Distance = *distance - offset;
            bomb.LifeTime = DivideBySpeed(bomb.Distance, moveSpeed);
            f.Set(e, bomb);
            projectile.Time = bomb.LifeTime;
            circle = false;
            break;
        }
        case P::ZazivurovCluster: {
            ClusterProjectile cluster;
            cluster.Radius = size;
            cluster.Distance = *distance - offset;
            cluster.LifeTime = DivideBySpeed(cluster.Distance, moveSpeed);
            f.Set(e, cluster);
            projectile.Time = cluster.LifeTime;
            circle = false;
            break;
        }
        case P::VampireBat: {
            VampireBatProjectile bat;
            bat.MoveSpeed = moveSpeed;
            f.Set(e, bat);
            break;
        }
        case P::HookParrot: {
            HookParrotProjectile parrot;
            parrot.ReturnMoveSpeed = moveSpeed * FP(2);
            f.Set(e, parrot);
            break;
        }
        case P::SnowQueen_Projectile: {
            SnowQueenProjectile snow;
            // Divides the raw integers, so a fraction of the smallest step is cut off. A Time of 2
            // gives 0.5 here and 0.25 below.
            snow.ZoneCreateGapTime = FP::FromRaw(projectile.Time.RawValue / 4);
            snow.ZoneCreateTime = FP::FromRaw(projectile.Time.RawValue / 8);
            f.Set(e, snow);
            circle = false;
            break;
        }
        default: break;
    }
    if (circle) SetCircleCollider(f, e, size);
    f.Set(e, projectile);

    // The hook must work on the stored components, not on the locals above, or its changes would
    // be lost.
    Projectile* created = f.TryGet<Projectile>(e);
    Transform2D* createdTransform = f.TryGet<Transform2D>(e);
    Get(type).OnCreate(f, e, *created, *createdTransform, angle, givenDistance, offset);
    // Looked up again because OnCreate may have changed or destroyed the entity; the caller then
    // gets null instead of a stale pointer.
    return f.TryGet<Projectile>(e);
}

}  // namespace Sim::Projectiles
