#pragma once
// The match helpers of Utilities that read simulation frames: the default runner's current
// predicted and verified frames (through platform/lockstepview's DefaultRunner), the local
// player and its team, a player's display name; and OskamirExtensions: the local-player test,
// the team rank and the view of an entity. Main thread; none of them changes a frame.
//
//   Sim::Frame* frame = nullptr;
//   if (Utilities::GetOskamirRunnerPredictedFrame(frame)) {
//       const Sim::Player me = Utilities::GetLocalPlayer(*frame);
//       const std::int32_t team = Utilities::GetLocalPlayerTeam(*frame);   // -1: none
//   }
#include <cstdint>
#include <functional>
#include <string>

#include "platform/lockstepview/EntityViewUpdater.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"

namespace Utilities {

// The signed-in account's UID, which a simulation player's configuration UID is compared with.
// The account model installs it; without one no player is the local one.
void SetLocalUidProvider(std::function<std::int64_t()> provider);

// The default runner's current frames; false (and null) without a default runner or a frame.
bool GetOskamirRunnerPredictedFrame(Sim::Frame*& frame);
bool GetOskamirRunnerVerifiedFrame(Sim::Frame*& frame);

// A copy of the first Sim::Player (entity order) that is the local player; all zero (a null
// entity) when none is.
Sim::Player GetLocalPlayer(const Sim::Frame& frame);
// The Team of the local player's Sim::Character; -1 without one (also without a local player).
std::int32_t GetLocalPlayerTeam(const Sim::Frame& frame);
// The localised pilot name and the configuration index, "{0}-{1}"; std::out_of_range without
// the pilot's row.
std::string GetRakmoorNameByPlayer(const Sim::Player& player);

}  // namespace Utilities

namespace OskamirExtensions {

// The player's configuration UID is the signed-in account's.
bool IsLocalPlayer(const Sim::Player& player, const Sim::Frame& frame);
// The Rank of the team of the player's Sim::Character; 0 when the Teams dictionary has no entry
// for it. std::out_of_range when the entity has no Sim::Character.
std::int32_t GetRank(const Sim::Player& player, Sim::Frame& frame);
// The view bound to exactly this entity.
bool TryGetView(const lockstepview::EntityViewUpdater& updater, lockstep::EntityRef entity,
                lockstepview::EntityView*& view);

}  // namespace OskamirExtensions
