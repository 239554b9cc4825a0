/*
 * Reads the current match through the default runner's frames and finds the signed-in player in
 * them. The local-player test compares the UID in a player's configuration with the one from an
 * installed provider; GetLocalPlayer applies that test across a frame, and the team lookup builds
 * on its result. The provider is shared by the whole program, so it has to be installed before
 * these lookups can find anyone.
 */
#include "client/System/Utilities/UtilitiesFrame.h"

#include <stdexcept>
#include <utility>

#include "client/System/Utilities/ClientUtilities.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "sim/combat/PlayerOps.h"

namespace {

// The static is built on first use, so installing a provider does not depend on the order in which
// source files are initialised.
std::function<std::int64_t()>& LocalUid() {
    static std::function<std::int64_t()> provider;
    return provider;
}

bool RunnerFrame(bool verified, Sim::Frame*& frame) {
    // Cleared first, so a caller does not keep an old pointer when the result is false.
    frame = nullptr;
    const lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
    if (runner == nullptr) return false;
    // The match's session makes Sim::Frame objects; the kit hands them out as its own base.
    frame = static_cast<Sim::Frame*>(verified ? runner->VerifiedFrame() : runner->PredictedFrame());
    return frame != nullptr;
}

}  // namespace

namespace Utilities {

void SetLocalUidProvider(std::function<std::int64_t()> provider) { LocalUid() = std::move(provider); }

bool GetOskamirRunnerPredictedFrame(Sim::Frame*& frame) { return RunnerFrame(false, frame); }
bool GetOskamirRunnerVerifiedFrame(Sim::Frame*& frame) { return RunnerFrame(true, frame); }

Sim::Player GetLocalPlayer(const Sim::Frame& frame) {
    Sim::Player found{};
    bool done = false;
    lockstep::ConstFilterView<Sim::Player>(frame, false).Each([&](lockstep::EntityRef, const Sim::Player* player) {
        // Returning from the callback does not end the walk, so done makes it skip the later
        // players and the first match stands.
        if (done || !OskamirExtensions::IsLocalPlayer(*player, frame)) return;
        found = *player;
        done = true;
    });
    return found;
}

std::int32_t GetLocalPlayerTeam(const Sim::Frame& frame) {
    const Sim::Player player = GetLocalPlayer(frame);
    const Sim::Character* character = frame.TryGet<Sim::Character>(player.EntityRef);
    return character ? character->Team : -1;
}

std::string GetRakmoorNameByPlayer(const Sim::Player& player) {
    return GetRakmoorName(static_cast<std::int32_t>(player.PilotType), player.ConfigIndex);
}

}  // namespace Utilities

namespace OskamirExtensions {

bool IsLocalPlayer(const Sim::Player& player, const Sim::Frame& frame) {
    if (!LocalUid()) return false;
    const auto config = Sim::GetPlayerConfig(frame, player);
    return config.value_or(Sim::PlayerRecord{}).UID == LocalUid()();
}

std::int32_t GetRank(const Sim::Player& player, Sim::Frame& frame) {
    const Sim::Character* character = frame.TryGet<Sim::Character>(player.EntityRef);
    if (character == nullptr) throw std::out_of_range("player: the entity " + player.EntityRef.ToString() + " has no Sim.Character");
    lockstep::HeapDictionary<std::int32_t, Sim::Team> teams;
    // Teams that cannot be resolved give rank 0, the same as a team without an entry; only the
    // absent character above is an error.
    if (!frame.TryResolveDictionary(frame.Global()->Teams(), teams)) return 0;
    const Sim::Team* team = teams.GetPointer(character->Team);
    return team ? team->Rank : 0;
}

bool TryGetView(const lockstepview::EntityViewUpdater& updater, lockstep::EntityRef entity,
                lockstepview::EntityView*& view) {
    return updater.TryGetView(entity, view);
}

}  // namespace OskamirExtensions
