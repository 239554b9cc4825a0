// The kill-marker system (KillmarkerSystem.h).
#include "sim/combat/KillmarkerSystem.h"

#include <string>
#include <utility>

#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/PlayerOps.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::Transform2D;

void KillmarkerSystem::OnCharacterDestroy(Frame& f, EntityRef source, EntityRef target) {
    if (f.Has<Player>(source) && f.Has<Player>(target)) CreateKillmarker(f, source, target);
}

// CreateKillmarker makes its markers cullable, so both this filter and the one in Update go
// without culling; a culled filter could leave markers behind.
void KillmarkerSystem::OnNewRoundBegin(Frame& f) {
    f.FilterWithoutCulling<Killmarker>().Each([&](EntityRef e, Killmarker*) { f.Destroy(e); });
}

void KillmarkerSystem::Update(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    if (f.Global()->GameState != Sim::GameState::Playing) return;
    const FP now = f.Global()->ElapsedTime;
    f.FilterWithoutCulling<Killmarker>().Each([&](EntityRef, Killmarker* marker) {
        // The comparison is strict and 39317 / 65536 is just under 0.6: a marker created at 10 is
        // still waiting at 10.5 and is initialised on the first Playing tick after about 10.6.
        if (!marker->IsInitialized.Value && now - marker->CreatedTime > InitializeDelay) marker->IsInitialized = true;
    });
}

EntityRef KillmarkerSystem::CreateKillmarker(Frame& f, EntityRef source, EntityRef target) {
    const lockstep::AssetDatabase* db = f.Context().Assets();
    const auto* prototype = db ? db->Get<lockstep::EntityPrototypeAsset>(PrototypePath) : nullptr;
    if (!prototype) {
        // The key is the same for every kill, so only the first failure writes a line; later kills
        // just get the invalid reference.
        Diagnostics::LogErrorOnce("KillmarkerSystem.Prototype", "[KillmarkerSystem.CreateKillmarker] the asset database lacks " +
                                                                    std::string(PrototypePath) + ": no kill marker is left");
        return EntityRef{};
    }
    const EntityRef e = lockstep::CreateEntity(f, *prototype);
    if (!f.Exists(e)) return EntityRef{};

    Killmarker marker;
    // Starts from the component the prototype made, because Set writes the whole record: fields
    // not assigned below keep the prototype's values.
    if (const Killmarker* made = std::as_const(f).TryGet<Killmarker>(e)) marker = *made;
    marker.IsInitialized = false;
    marker.CreatedTime = f.Global()->ElapsedTime;
    const Character* victim = f.TryGet<Character>(target);
    marker.IsInWater = victim && victim->InWater.Value;
    // Without a player as source, Source and Id stay as the prototype set them.
    if (const Player* killer = f.TryGet<Player>(source)) {
        marker.Source = source;
        const std::optional<PlayerRecord> config = GetPlayerConfig(f, *killer);
        marker.Id = config ? config->Killmarker : 0;
    }
    f.Set(e, marker);

    Transform2D transform;
    if (const Transform2D* made = std::as_const(f).TryGet<Transform2D>(e)) transform = *made;
    // Only Position is taken from the target; the rest of the transform is the prototype's, as is
    // the position when the target has no transform.
    if (const Transform2D* at = std::as_const(f).TryGet<Transform2D>(target)) transform.Position = at->Position;
    f.Set(e, transform);
    f.SetCullable(e, true);
    return e;
}

}  // namespace Sim
