#pragma once
// The start-up of the ability library. Its behaviours (pilots, robots, skill scripts, sub-object
// kinds) register themselves during static initialisation of their object files, but a static
// library's object files are linked only when something refers to them. RegisterAbilities refers
// to every one of them and puts the library's rules into the hooks of the layers below (the
// real sub-object creation, the Guardian's shield reaction). Programs that run matches (the
// match flow, the runner, tests) call it once before the first frame; calling it again changes
// nothing.
namespace Sim {

void RegisterAbilities();

}  // namespace Sim
