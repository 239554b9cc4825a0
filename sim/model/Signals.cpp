/*
 * Passes each raise on to the frame's Signal template, naming the handler as a pointer to member
 * of its interface, from which the receiving systems follow. The methods add no checks or state of
 * their own; f_ is a plain pointer, so the frame must outlive this object. BuildReceivers stands
 * apart from the raises: it works on a system set and needs no frame instance.
 */
#include "sim/model/Signals.h"

#include "sim/model/Frame.h"

namespace Sim {

using lockstep::EntityRef;

// Target comes before source here, the reverse of OnCharacterDestroy and OnPlayerKilled. Both are
// EntityRef, so swapped arguments still compile.
void FrameSignals::OnCharacterDamaged(EntityRef target, EntityRef source, std::int32_t value) {
    f_->Signal(&ISignalOnCharacterDamaged::OnCharacterDamaged, target, source, value);
}
void FrameSignals::OnCharacterDestroy(EntityRef source, EntityRef target) {
    f_->Signal(&ISignalOnCharacterDestroy::OnCharacterDestroy, source, target);
}
// Both pointers go through as given, so a receiver that changes the character or player changes
// what the next one works with.
void FrameSignals::OnEnterBattleState(EntityRef entity, Sim::PlayerBattleState battleState, Character* character, Player* player) {
    f_->Signal(&ISignalOnEnterBattleState::OnEnterBattleState, entity, battleState, character, player);
}
void FrameSignals::OnExitBattleState(EntityRef entity, Sim::PlayerBattleState battleState, Character* character, Player* player) {
    f_->Signal(&ISignalOnExitBattleState::OnExitBattleState, entity, battleState, character, player);
}
void FrameSignals::OnItemCrateDestroyed(EntityRef source, EntityRef target) {
    f_->Signal(&ISignalOnItemCrateDestroyed::OnItemCrateDestroyed, source, target);
}
// The crate is passed by pointer so that receivers can fill the raiser's own component; a copy
// would lose what they put in.
void FrameSignals::FillItemCrate(ItemCrate* itemCrate, std::int32_t itemDropEventId) {
    f_->Signal(&ISignalFillItemCrate::FillItemCrate, itemCrate, itemDropEventId);
}
// Taken by reference although the handler takes a DangerZone by value, which spares a copy on the
// way in.
void FrameSignals::OnDangerZonePhaseChanged(const DangerZone& dangerZone) {
    // Each receiver gets its own copy (the kit copies by-value parameters per receiver).
    f_->Signal(&ISignalOnDangerZonePhaseChanged::OnDangerZonePhaseChanged, dangerZone);
}
void FrameSignals::OnHitByDangerZone(EntityRef target) { f_->Signal(&ISignalOnHitByDangerZone::OnHitByDangerZone, target); }
// The level is 16 bits wide here, while OnItemSpawn takes its grade as 32 bits; a wider value
// passed in is narrowed at the call.
void FrameSignals::OnItemGained(EntityRef entity, Sim::ItemType itemType, std::int16_t itemLevel) {
    f_->Signal(&ISignalOnItemGained::OnItemGained, entity, itemType, itemLevel);
}
// An empty offset is forwarded as empty, not replaced by zero, so receivers can tell the two
// apart.
void FrameSignals::OnItemDrop(lockstep::FPVector2 position, std::int32_t dropEventId, NullableFPVector2 offset) {
    f_->Signal(&ISignalOnItemDrop::OnItemDrop, position, dropEventId, offset);
}
void FrameSignals::OnItemSpawn(lockstep::FPVector2 position, Sim::ItemType itemType, std::int32_t itemGrade, NullableFPVector2 offset) {
    f_->Signal(&ISignalOnItemSpawn::OnItemSpawn, position, itemType, itemGrade, offset);
}
void FrameSignals::OnMoveToTarget(MovementProcess* process) { f_->Signal(&ISignalOnMoveToTarget::OnMoveToTarget, process); }
void FrameSignals::OnArriveAtTarget(MovementProcess* process) { f_->Signal(&ISignalOnArriveAtTarget::OnArriveAtTarget, process); }
// This signal has no "On" prefix, and neither has FillItemCrate; the interface and its handler
// must be spelled the same way.
void FrameSignals::GameStateChanged(Sim::GameState gameState) { f_->Signal(&ISignalGameStateChanged::GameStateChanged, gameState); }
void FrameSignals::OnNewRoundBegin() { f_->Signal(&ISignalOnNewRoundBegin::OnNewRoundBegin); }
void FrameSignals::OnFinalRoundEnd() { f_->Signal(&ISignalOnFinalRoundEnd::OnFinalRoundEnd); }
void FrameSignals::OnPlayerKilled(EntityRef source, EntityRef target) { f_->Signal(&ISignalOnPlayerKilled::OnPlayerKilled, source, target); }

// The calls are made for their effect of building the arrays, hence the discarded results. The
// list has 18 entries against 17 raise methods, because OnSetRoaming has an interface but no
// raise. A new signal needs an entry here as well as its interface and raise method; keep the
// existing order.
void FrameSignals::BuildReceivers(const lockstep::SystemSet& systems) {
    (void)systems.Receivers<ISignalOnCharacterDamaged>();
    (void)systems.Receivers<ISignalOnCharacterDestroy>();
    (void)systems.Receivers<ISignalOnEnterBattleState>();
    (void)systems.Receivers<ISignalOnExitBattleState>();
    (void)systems.Receivers<ISignalOnItemCrateDestroyed>();
    (void)systems.Receivers<ISignalFillItemCrate>();
    (void)systems.Receivers<ISignalOnDangerZonePhaseChanged>();
    (void)systems.Receivers<ISignalOnHitByDangerZone>();
    (void)systems.Receivers<ISignalOnItemGained>();
    (void)systems.Receivers<ISignalOnItemDrop>();
    (void)systems.Receivers<ISignalOnItemSpawn>();
    (void)systems.Receivers<ISignalOnMoveToTarget>();
    (void)systems.Receivers<ISignalOnArriveAtTarget>();
    (void)systems.Receivers<ISignalOnSetRoaming>();
    (void)systems.Receivers<ISignalGameStateChanged>();
    (void)systems.Receivers<ISignalOnNewRoundBegin>();
    (void)systems.Receivers<ISignalOnFinalRoundEnd>();
    (void)systems.Receivers<ISignalOnPlayerKilled>();
}

}  // namespace Sim
