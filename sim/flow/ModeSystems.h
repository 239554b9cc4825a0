#pragma once
// The systems of the match modes: the train (Sim::TrainSystem, battle royale), rounds and arenas
// of round battles (Sim::RoundSystem), the tutorial steps (Sim::TutorialSystem) and the trial
// mode with its dummy targets (Sim::ExperienceSystem). Their per-tick work and signal handlers
// come with each mode's rules.
#include "platform/lockstep/System.h"

namespace Sim {

class TrainSystem : public lockstep::SystemBase {
public:
    TrainSystem() : SystemBase("Sim.TrainSystem") {}
};

class RoundSystem : public lockstep::SystemBase {
public:
    RoundSystem() : SystemBase("Sim.RoundSystem") {}
};

class TutorialSystem : public lockstep::SystemBase {
public:
    TutorialSystem() : SystemBase("Sim.TutorialSystem") {}
};

class ExperienceSystem : public lockstep::SystemBase {
public:
    ExperienceSystem() : SystemBase("Sim.ExperienceSystem") {}
};

}  // namespace Sim
