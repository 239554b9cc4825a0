#pragma once
// The view templates of the tutorial map's own entities: "Prefabs/Views/Tutorial/WayBlocker"
// (the wall "Env_Wall_Move01" and its dust "fx_tutorial_dust", inactive until the wall sinks)
// and "Prefabs/Views/Tutorial/NextStepArea" (the zone effect "fx_tutorial_zone", inactive until
// the controller shows it). The map links its entities to the prototypes that name them.
inline constexpr const char* TutorialWayBlockerView = "Prefabs/Views/Tutorial/WayBlocker";
inline constexpr const char* TutorialNextStepAreaView = "Prefabs/Views/Tutorial/NextStepArea";

void RegisterTutorialViews();
