#pragma once
// Client constants: custom-room rule sets, display offsets, mixer levels in dB, skill-object
// tints and the first units a new player is guided to.
#include <cstdint>

#include "platform/engine/Math.h"

struct Constants {
    static constexpr std::int32_t RuleSetDefaultId_Solo = 100001;
    static constexpr std::int32_t RuleSetDefaultId_Duo = 200001;

    static constexpr float LootingGaugeHeight = 0.025f;
    static constexpr float CharacterBottomMarkerHeight = 0.02f;
    static constexpr float AimingGuideHeight = 0.1f;

    // Mixer volumes (dB).
    static constexpr float AudioOff_Volume = -80.0f;
    static constexpr float BGM_DefaultVolume = -1.0f;
    static constexpr float Sfx2D_DefaultVolume = 1.8f;
    static constexpr float Sfx3D_DefaultVolume = 2.8f;
    static constexpr float Voice_DefaultVolume = -6.0f;

    // Tints of allied and enemy skill objects (shadows, caltrops, wisps).
    static constexpr engine::Color AllyShadowColor{0.0f, 127.0f / 255.0f, 1.0f, 1.0f};
    static constexpr engine::Color EnemyShadowColor{1.0f, 0.0f, 0.0f, 1.0f};

    // The pilot and robot the lobby guides lead a new player to obtain.
    static constexpr std::int32_t FirstRakmoorId = 107;
    static constexpr std::int32_t FirstRobotId = 203;
};
