#pragma once
// Authoring components of the map scenes: they mark spawn points, areas and outlines in the same
// categories as the simulation's map layout assets and carry colours and sizes for the editor's
// drawing. In a match they do nothing.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class SpawnPosition : public engine::Component {
public:
    enum class SpawnType : std::int32_t {
        Player = 0,
        NPC = 1,
        RobotPower1 = 2,
        RobotPower2 = 3,
        RobotPower3 = 4,
        Shield1 = 5,
        Shield2 = 6,
        Shield3 = 7,
        PilotPower1 = 8,
        PilotPower2 = 9,
        PilotPower3 = 10,
        DangerZone = 11,
        DropItem = 12,
        AirDropBox = 13,
        DropObject = 14,
        Grimoire = 15,
        GrimoireTransferZone = 16,
        DangerZoneArena = 17,
        PlayerArena = 18,
    };
    SpawnType Type = SpawnType::Player;
    std::int32_t DropGroup = 0;
    std::int32_t DropObjectGroup = 0;
};

// The radius of a circle drawn around the object while editing (the field keeps its name).
class GizmoCircleArea : public engine::Component {
public:
    std::int32_t Redius = 0;
};

class GizmoColorGroup : public engine::Component {
public:
    engine::Color GizmoColor = engine::Color::White();
};

class PolygonToMesh : public engine::Component {
public:
    engine::Color Color{1, 1, 1, 1};
    std::vector<engine::Vector3> Points{{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}};
};
