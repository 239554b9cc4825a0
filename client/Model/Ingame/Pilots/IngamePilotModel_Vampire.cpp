/*
 * Scans the frame's bat projectiles at each update and turns what it finds into two held 2D
 * sounds. The flags are rebuilt from nothing every time, so a bat that vanishes silences its sound
 * without any event. When the match is not playing or another unit is followed, both sounds stop
 * before the scan.
 */
#include "client/Model/Ingame/Pilots/IngamePilotModel_Vampire.h"

#include "platform/lockstep/Physics2D.h"
#include "sim/abilities/Pilots.h"

namespace {
void StopAndClearSound(engine::Ref<engine::AudioSource>& sound) {
    if (engine::AudioSource* s = sound.Get()) s->Stop();
    sound = {};
}
// A 2D sound held while on (started again once its handle emptied); stopped when off.
void Hold(engine::Ref<engine::AudioSource>& sound, bool on, std::string_view path, bool loop) {
    if (!on) return StopAndClearSound(sound);
    // An occupied handle is left alone, so calling this every frame does not stack sounds.
    if (!sound) sound = UnitModelKit::Play2D(UnitModelKit::Clip(path), 1, loop);
}
}  // namespace

void IngamePilotModel_Vampire::StopBoth() {
    StopAndClearSound(batWaitSound);
    StopAndClearSound(batReturnSound);
}

void IngamePilotModel_Vampire::OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) {
    IngamePilotModel::OnUpdate(frame, player, character);
    if (!UnitModelKit::IsIngamePlaying() || !UnitModelKit::IsCurrentReference(Entity())) return StopBoth();
    bool waiting = false, returning = false;
    const lockstep::EntityRef self = Entity();
    frame.Filter<Sim::Projectile, Sim::VampireBatProjectile, lockstep::PhysicsCollider2D>().Each(
        [&](lockstep::EntityRef, const Sim::Projectile* projectile, const Sim::VampireBatProjectile* bat, const lockstep::PhysicsCollider2D* collider) {
            if (projectile->Source != self) return;
            // The collider is tested first, so a bat with a disabled collider counts as waiting
            // whatever its StateValue. Different bats can set both flags, and then both sounds are
            // held.
            if (collider->Disabled.Value) waiting = true;
            else if (bat->StateValue == Sim::Pilots::Vampire::BatState_RedirectMove) returning = true;
        });
    Hold(batWaitSound, waiting, "Audios/Pilots/sfx_vampire_skill01_remain.ogg", true);
    Hold(batReturnSound, returning, "Audios/Pilots/sfx_vampire_skill01_shoot_2.ogg", false);
}
