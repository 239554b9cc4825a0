/*
 * Gives the views one way to reach the match, through an installed hub or else a static
 * RunningMatch. RunningMatch keeps no state: it looks up the default runner or the controller on
 * each call, so its answers follow them as they come and go.
 */
#include "client/Game/MatchViewHub.h"

#include "client/Game/IngameController.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "sim/model/Frame.h"

namespace {

// The running match: the in-match controller of the scene and the default runner.
class RunningMatch final : public MatchViewHub {
public:
    const Sim::Frame* VerifiedFrame() const override {
        const lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
        // The cast is unchecked and relies on the default runner's frames being Sim::Frame
        // objects.
        return runner ? static_cast<const Sim::Frame*>(runner->VerifiedFrame()) : nullptr;
    }
    const Sim::Frame* PredictedFrame() const override {
        const lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
        return runner ? static_cast<const Sim::Frame*>(runner->PredictedFrame()) : nullptr;
    }
    bool HasController() const override { return IngameController::Instance() != nullptr; }
    lockstep::EntityRef CurrentReference() const override {
        const IngameController* c = IngameController::Instance();
        return c ? c->CurrentReference() : lockstep::EntityRef{};
    }
    std::int32_t LocalGameState() const override {
        const IngameController* c = IngameController::Instance();
        // -1 lies outside the 2 to 6 of IsPlayingState, so a missing controller never reads as
        // playing.
        return c ? static_cast<std::int32_t>(c->LocalGameState()) : -1;
    }
    bool IsIngamePlaying() const override { return IngameController::IsIngamePlaying(); }
    lockstepview::EntityViewUpdater* Updater() const override {
        const IngameController* c = IngameController::Instance();
        return c ? c->EntityViewUpdater : nullptr;
    }
    void Shake(bool horizontal, bool vertical, bool backAndForth, float duration, float strength, std::int32_t vibrato,
               std::int32_t randomness, bool fadeOut) override {
        // Calling an empty std::function throws, hence the test.
        if (MatchViewHub::CameraShake) MatchViewHub::CameraShake(horizontal, vertical, backAndForth, duration, strength, vibrato, randomness, fadeOut);
    }
};

// Returns a reference to the pointer, so that Install can assign through it.
MatchViewHub*& Installed() {
    static MatchViewHub* hub = nullptr;
    return hub;
}

}  // namespace

MatchViewHub& MatchViewHub::Current() {
    static RunningMatch running;
    return Installed() ? *Installed() : running;
}

// Only the pointer is stored, so the caller keeps ownership and must install null before its hub
// is destroyed.
void MatchViewHub::Install(MatchViewHub* hub) { Installed() = hub; }
