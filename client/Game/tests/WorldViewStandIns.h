#pragma once
// Bare view templates (an entity view, no script) for the world objects whose views live in the
// libraries above this one (client/Game/Projectile, client/Game/SubObject): the sample match of
// this folder's tests shows characters and effects, and the world objects' entities get a view
// object without their scripts. Those libraries test their own views on the sample.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/lockstepview/EntityView.h"

namespace gametest {

inline void RegisterWorldViewStandIns(engine::Engine& eng) {
    auto bare = [](engine::GameObject& root) { root.AddComponent<lockstepview::EntityView>(); };
    for (const char* kind : {"Projectile", "CurveProjectile", "TurtleBomb", "ClusterProjectile", "VampireBoomerang", "KumihoFox",
                             "DoomBreathProjectile", "SharpshooterProjectile", "BounceBomb"})
        eng.GetResources().RegisterPrefab(std::string("Prefabs/Views/Projectiles/") + kind, bare);
    for (const char* type :
         {"ZazivUrov_Cluster", "ZazivUrov_Trap", "Cannoneer_EMP", "CircularFillingRange", "Dokkaebi_Wisp", "Dryad_Turret", "Dryad_ChainBomb",
          "HumanoidSkill1_Missile", "HumanoidSkill1_Missile_Generator", "HumanoidSkill2_LaserBeam", "IFF", "J3FF_BuffField",
          "Radozozi_BlackHole", "Radozozi_Catalyst", "Radozozi_CosmicRay", "Kumiho_Fox", "MadDoc_SuicideDrone", "MedusaPoisonZone",
          "MummySkill2_Bandage", "NinjaSkill1_Kusarigama", "NinjaSkill2_Caltrop", "NPCDropDownGear", "Kumiho_Orb", "RockStarSkill2_Orb",
          "RockStarPassive_OverPower", "RockStarSkill1_ThunderStroke", "Saja_Book", "Saja_Draw", "Saja_Soul", "SethAvatar", "SethWZone",
          "SnowQueen_IceArea", "TargetPlaceHolder", "VampireBloodZone", "WitchSlowZone"})
        eng.GetResources().RegisterPrefab(std::string("Prefabs/Views/SubObjects/") + type, bare);
}

}  // namespace gametest
