#pragma once
// The world-anchored displays on the running match (part of rk_client_Game_UI_Match): the
// hub's answers to WorldDisplayMatch, and RegisterWorldDisplays, which registers the displays'
// prefabs, canvas parts and providers and adds the scene hook that turns the match's 3D-UI
// root into a screen-space canvas and puts the safe-zone ring into every match scene. The app
// calls it beside RegisterGameUIMatch.
#include "client/Game/UI/WorldDisplayMatch.h"

class HubWorldDisplayMatch final : public WorldDisplayMatch {
public:
    const Sim::Frame* VerifiedFrame() override;
    const Sim::Frame* PredictedFrame() override;
    bool HasController() override;
    lockstep::EntityRef CurrentReference() override;
    std::int32_t LocalGameState() override;
    engine::Transform* ThreeDUIRoot() override;
    bool NamesByPilot(bool own) override;
};

void RegisterWorldDisplays();
