#pragma once
// Dragonian (120): a 2D sound started again each time it ends while buff 12001 lasts.
#include "client/Model/Ingame/Robots/UnitModelKit.h"
#include "client/Game/Effect/FrameReads.h"

class IngamePilotModel_Dragonian : public IngamePilotModel {
public:
    static constexpr std::string_view RemainSound = "Audios/Pilots/sfx_dragonian_skill00_remain.ogg";
    void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override {
        IngamePilotModel::OnUpdate(frame, player, character);
        if (!FrameReads::HasBuffList(frame, character)) return;
        const bool buff = UnitModelKit::FindBuff(frame, character, 12001) != nullptr;
        if (buff && !remainSound) remainSound = UnitModelKit::Play2D(UnitModelKit::Clip(RemainSound));
        else if (!buff && remainSound && remainSound->IsPlaying()) remainSound = nullptr;  // the play ends by itself
    }
    engine::Ref<engine::AudioSource> remainSound;
};
