#pragma once
// The game-state machine and the match clocks (list entry 5, the first of the game's systems),
// and the one way any code changes the game state.
//
// Start-up: NavMeshRef becomes the first navigation mesh of the match's map; then by the rule
// set's base rule: battle royale and round battle go to Ready_1 and switch off what waits for
// Playing, the trial mode goes to Ready_1 with everything on, every other rule (the tutorial
// included) goes to Playing at once. Each tick: ElapsedTime and GameStateTime grow by the tick's
// delta time (in every state), then Ready_1 -> Ready_2 after Ready_1_Time, Ready_2 -> Playing
// after Ready_2_Time, Finish -> Result after FinishTime, compared after this tick's addition.
// OnNewRoundBegin changes to Ready_1, OnFinalRoundEnd to Finish.
#include <string_view>

#include "platform/lockstep/System.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/Signals.h"

namespace Sim {

class Frame;

class GameProgressSystem : public lockstep::SystemBase, public ISignalOnNewRoundBegin, public ISignalOnFinalRoundEnd {
public:
    GameProgressSystem() : SystemBase("Sim.GameProgressSystem") {}
    void OnInit(lockstep::Frame& f) override;
    void Update(lockstep::Frame& f) override;
    void OnNewRoundBegin(Frame& f) override;
    void OnFinalRoundEnd(Frame& f) override;
};

namespace GameProgress {

// Utilities::GameStateChange as the match flow states it: raises GameStateChangedEvent, stores
// the state with GameStateTime 0, raises GameStateChanged; Finish switches the danger zone and the
// bots off; Playing switches the NPCs (only when present, silently), projectiles, sub-objects and
// movement processes on, checks for a Saja player, and in battle royale and round battle switches
// the train (battle royale), danger zone, air drops, bots and kill markers on and, with an
// observer in the configuration, starts the observer mode. A system the match lacks costs the
// kit's error line (the NPCs' none).
void ChangeGameState(Frame& f, Sim::GameState state);

// Enabling and disabling by list name, with the kit's error line when the match lacks it.
void EnableSystem(Frame& f, std::string_view name);
void DisableSystem(Frame& f, std::string_view name);

}  // namespace GameProgress

// Puts the match flow's operations into the table of match services that the fighting rules
// call (Sim::SetMatchServices; the other members stay as they are). Idempotent; the system set-up
// calls it for every match.
void RegisterMatchFlowServices();

}  // namespace Sim
