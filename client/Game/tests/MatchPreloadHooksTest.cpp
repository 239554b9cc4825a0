/*
 * Fills small tables, registers the resources that exist, then calls the preload hooks of
 * MatchManager and compares the paths they append. Order and repetition are part of the result,
 * since whole lists are compared. The hooks read global tables, so rows must be loaded and paths
 * provided before a hook runs; a path that no resource backs is left out of its list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/Game/MatchPreloadHooks.h"
#include "client/Game/Effect/tests/ViewFrameFixture.h"
#include "client/System/GameSettings.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Utilities/UtilitiesView.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "tables/AllTables.h"
#include "tables/Tables.h"

namespace {

using viewtest::EffectRow;
using viewtest::LoadRows;

// Sounds exist for every "Audios/" path but those naming "missing".
struct AudioProvider : engine::ResourceProvider {
    // A null result is how the provider says that a path does not exist. Taking substr from 0
    // works for paths shorter than seven characters too, which then simply fail the comparison.
    std::shared_ptr<engine::Asset> Load(std::string_view path) override {
        if (path.substr(0, 7) != "Audios/" || path.find("missing") != std::string_view::npos) return nullptr;
        return std::make_shared<engine::AudioClip>();
    }
};

class MatchPreloadHooksTest : public ::testing::Test {
protected:
    MatchPreloadHooksTest() {
        eng.GetResources().SetProvider(std::make_shared<AudioProvider>());
        InstallMatchPreloadHooks();
    }
    // The hooks are static members and outlive the fixture. Resetting the five of them keeps a
    // later test in the same process from running hooks it did not install.
    ~MatchPreloadHooksTest() override {
        MatchManager::PreloadHooks::PlayerMarks = nullptr;
        MatchManager::PreloadHooks::PlayerSkills = nullptr;
        MatchManager::PreloadHooks::DropObjects = nullptr;
        MatchManager::PreloadHooks::NpcObjects = nullptr;
        MatchManager::PreloadHooks::Voices = nullptr;
    }
    // Registered on this engine: every path but those naming "Unbuilt".
    void Provide(const std::vector<std::string>& paths) {
        // Skips the paths named "Unbuilt", so a table row can point to a prefab that has no
        // resource behind it.
        for (const std::string& p : paths)
            if (p.find("Unbuilt") == std::string::npos) eng.GetResources().RegisterPrefab(p, [](engine::GameObject&) {});
    }
    static Sim::RuntimeConfig::Player Player(Sim::PilotType pilot, std::int32_t pilotSkin, Sim::RobotType robot, std::int32_t robotSkin) {
        Sim::RuntimeConfig::Player p;
        p.PilotType = pilot;
        p.PilotSkin = pilotSkin;
        p.RobotType = robot;
        p.RobotSkin = robotSkin;
        return p;
    }
    engine::Engine eng;
};

// Traces the path from player to prefabs. Medusa's skill 10 leads through event 100 to the hit
// effect and through projectile 7 to Bolt, and skin 1011 swaps these for HitSkin and BoltGold.
// Marine's skill 20 adds projectile 8, Shell, and the effects looked up by unit name come last.
// The second player has neither skills nor a skin, so only the effects named after its units
// remain.
TEST_F(MatchPreloadHooksTest, PlayerMarksAndSkillsInStepOrderLeavingOutWhatNothingProvides) {
    KillMarkerTableRow first, second;
    first.Id = 1;
    first.PrefabName = "MarkerA";
    second.Id = 2;
    second.PrefabName = "MarkerB";
    LoadRows<KillMarkerTable>({first, second});
    LoadRows<EffectTable>({EffectRow("Common_Find", "Common/Find"), EffectRow("Common_Discover", "Common/Unbuilt"),
                           EffectRow("Medusa_Skill02_Hit", "Medusa/Hit"), EffectRow("Medusa_Skill02_Hit_Skin1011", "Medusa/HitSkin"),
                           EffectRow("Gangsi_Skill02_Idle", "Gangsi/Idle"), EffectRow("Marine_Skill02_Begin", "Marine/Begin"),
                           EffectRow("Sharpshooter_Skill_02_Idle", "Sharp/Idle"),
                           EffectRow("Sharpshooter_Skill01_Begin", "Sharp/Begin")});
    PilotTableRow medusa, gangsi;
    medusa.UnitId = 101;
    medusa.RakmoorSkill1 = 10;
    gangsi.UnitId = 112;
    LoadRows<PilotTable>({medusa, gangsi});
    RobotTableRow marine, sharp;
    marine.UnitId = 205;
    marine.RobotSkill2 = 20;
    sharp.UnitId = 206;
    LoadRows<RobotTable>({marine, sharp});
    SkillTableRow s10, s20;
    s10.SkillID = 10;
    s10.Event = {0, 100, 999};  // 0 names no event, 999 has no row
    s10.ProjectileID = 7;
    s20.SkillID = 20;
    s20.ProjectileID = 8;
    LoadRows<SkillTable>({s10, s20});
    SkillEventTableRow e100;
    e100.EventID = 100;
    e100.EffectType = {Enums::Effect::Medusa_Skill02_Hit};
    LoadRows<SkillEventTable>({e100});
    ProjectileTableRow p7, p8;
    p7.ID = 7;
    p7.PrefabName = "Bolt";
    p8.ID = 8;
    p8.PrefabName = "Shell";
    LoadRows<ProjectileTable>({p7, p8});
    SkinTableRow skin;
    skin.Id = 1011;
    skin.UnitType = UnitType::Pilot;
    skin.UnitId = 101;
    // The swap goes by name: a projectile whose PrefabName equals Projectile1 is replaced, so Bolt
    // becomes BoltGold while Shell, which the skin does not mention, stays as it is.
    skin.IsChangeProjectile = true;
    skin.Projectile1 = "Bolt";
    skin.Projectile1_Replace = "BoltGold";
    LoadRows<SkinTable>({skin});
    // The plain Medusa/Hit and Bolt are not provided, so a hook that ignored the skin would lose
    // both entries instead of passing with the wrong ones.
    Provide({"KillMarkers/MarkerB.prefab", "KillMarkers/MarkerA.prefab", "Prefabs/Effects/Common/Find", "Prefabs/Effects/Medusa/HitSkin",
             "Prefabs/Projectiles/BoltGold.prefab", "Prefabs/Projectiles/Shell.prefab", "Prefabs/Effects/Gangsi/Idle",
             "Prefabs/Effects/Marine/Begin", "Prefabs/Effects/Sharp/Idle", "Prefabs/Effects/Sharp/Begin"});

    struct Case {
        Sim::RuntimeConfig::Player player;
        std::int32_t killmarker;
        std::vector<std::string> marks, skills;
    };
    const std::vector<Case> cases{
        {Player(Sim::PilotType::Medusa, 1011, Sim::RobotType::Marine, 0), 2,
         {"KillMarkers/MarkerB.prefab", "Prefabs/Effects/Common/Find"},
         {"Prefabs/Effects/Medusa/HitSkin", "Prefabs/Projectiles/BoltGold.prefab", "Prefabs/Projectiles/Shell.prefab",
          "Prefabs/Effects/Marine/Begin"}},
        // An unknown kill marker falls back to the first row; no skin: the plain rows.
        {Player(Sim::PilotType::Gangsi, 0, Sim::RobotType::Sharpshooter, 0), 77,
         {"KillMarkers/MarkerA.prefab", "Prefabs/Effects/Common/Find"},
         {"Prefabs/Effects/Gangsi/Idle", "Prefabs/Effects/Sharp/Idle", "Prefabs/Effects/Sharp/Begin"}},
    };
    for (const Case& c : cases) {
        Sim::RuntimeConfig::Player player = c.player;
        player.Killmarker = c.killmarker;
        std::vector<std::string> marks, skills;
        // Created anew per player and before the hooks run, so the log checks below cover the
        // lines of this player's two calls.
        rk::LogCapture capture;
        MatchManager::PreloadHooks::PlayerMarks(player, marks);
        MatchManager::PreloadHooks::PlayerSkills(player, skills);
        EXPECT_EQ(marks, c.marks) << rk::EnumName(player.PilotType);
        EXPECT_EQ(skills, c.skills) << rk::EnumName(player.PilotType);
        // "Common/Unbuilt" (Common_Discover) is left out with a debug line, never an error.
        EXPECT_TRUE(capture.Contains("Prefabs/Effects/Common/Unbuilt"));
        for (const auto& line : capture.Lines()) EXPECT_LT(line.level, rk::LogLevel::Warning) << line.text;
    }
}

TEST_F(MatchPreloadHooksTest, DropsAndNpcsOfTheRuleSet) {
    // The values are the set's id, object type, grade and count. Heal {5, 4, 1, 2} gives HealKit
    // twice, power {5, 1, 3, 1} gives RobotPower3 once, and type 50 is found through the crate row
    // as Box_01 three times. Type 77 matches neither an item nor a crate and adds nothing.
    DropCountTableRow heal{5, 4, 1, 2}, power{5, 1, 3, 1}, crate{5, 50, 0, 3}, nothing{5, 77, 0, 4}, unbuilt{5, 2, 9, 1};
    LoadRows<DropCountTable>({heal, power, crate, nothing, unbuilt});
    ItemCrateTableRow box;
    box.Id = 1;
    box.ObjectType = 50;
    box.Model = "Box_01";
    LoadRows<ItemCrateTable>({box});
    NPCTableRow a, b;
    a.Id = 1;
    a.NPCType = NPCType::BossNPC;
    b.Id = 2;
    b.NPCType = NPCType::ShieldNPC;
    LoadRows<NPCTable>({a, b});
    // Four rows in batch 6: NPC 1 twice, NPC 2 once, and 42, which has no NPC row. That makes two
    // NPC903 and one NPC901 with a marker each, yet four creation effects, because those are
    // counted per batch row.
    LoadRows<NPCBatchTable>({{6, 1, 0, 0, 0}, {6, 2, 0, 0, 0}, {6, 1, 0, 0, 0}, {6, 42, 0, 0, 0}});
    LoadRows<EffectTable>({EffectRow("Common_NPCCreate", "Common/NPCCreate")});
    Provide({"Prefabs/Item/HealKit.prefab", "Prefabs/Item/RobotPower3.prefab", "Prefabs/Item/Box_01.prefab",
             "Prefabs/NPCs/NPC903.prefab", "Prefabs/NPCs/NPC901.prefab", "Prefabs/Effects/Common/NPCCreate"});
    RuleSetTableRow rules;
    rules.DropCountID = 5;
    rules.NPCBatchID = 6;

    std::vector<std::string> drops, npcs;
    MatchManager::PreloadHooks::DropObjects(rules, drops);
    MatchManager::PreloadHooks::NpcObjects(rules, npcs);
    // Shield grade 9 has no model yet: left out.
    EXPECT_EQ(drops, (std::vector<std::string>{"Prefabs/Item/HealKit.prefab", "Prefabs/Item/HealKit.prefab",
                                               "Prefabs/Item/RobotPower3.prefab", "Prefabs/Item/Box_01.prefab",
                                               "Prefabs/Item/Box_01.prefab", "Prefabs/Item/Box_01.prefab"}));
    // Counted by type in first-seen order, a marker beside each; the creation effect once per
    // batch row (the row without an NPC row too).
    const std::string fx = "Prefabs/Effects/Common/NPCCreate";
    EXPECT_EQ(npcs, (std::vector<std::string>{"Prefabs/NPCs/NPC903.prefab", "Prefabs/Game/Marker", "Prefabs/NPCs/NPC903.prefab",
                                              "Prefabs/Game/Marker", "Prefabs/NPCs/NPC901.prefab", "Prefabs/Game/Marker", fx, fx, fx,
                                              fx}));

    struct PathCase {
        std::int32_t type, grade;
        const char* path;
    };
    // Types 1, 2 and 3 put the grade at the end of the file name, while 5, 6 and 999 have a single
    // model whatever the grade. An unknown type gives an empty path, which callers have to treat
    // as nothing to load.
    for (const PathCase& c : std::vector<PathCase>{{1, 2, "Prefabs/Item/RobotPower2.prefab"},
                                                   {2, 1, "Prefabs/Item/Shield1.prefab"},
                                                   {3, 3, "Prefabs/Item/PlayerSkillPoint3.prefab"},
                                                   {5, 0, "Prefabs/Item/SpeedUp.prefab"},
                                                   {6, 0, "Prefabs/Item/PlayerSearch.prefab"},
                                                   {999, 0, "Prefabs/Item/Grimoire.prefab"},
                                                   {7, 0, ""}})
        EXPECT_EQ(MatchPreload::ItemPrefabPath(c.type, c.grade), c.path) << c.type;
    // Type 51 has no crate row, and the answer is an empty path as well.
    EXPECT_EQ(MatchPreload::CratePrefabPath(51), "");
}

// Covers three sources in the order of the result: skin sounds, then voices that belong to no
// pilot, then pilot voices. Repeated players with the same pilot and skin count once, but one path
// may still come several times when different skins lead to it.
TEST_F(MatchPreloadHooksTest, VoicesAndSkinSoundsOncePerPilotAndSkin) {
    auto voice = [](std::string key, std::vector<std::string> files, std::int32_t type, bool inGame, bool fix) {
        VoiceTableRow r;
        r.Key = std::move(key);
        r.FileNames = std::move(files);
        r.VoiceType = type;
        r.IsInGame = inGame;
        r.IsFix = fix;
        return r;
    };
    // With the fix flag only one of the row's files is chosen, as for Mc_Start; without it the
    // whole row is loaded, as for Mc_End. Npc_Roar stands first in the table but comes after the
    // Mc rows in the result, so the order there is not the table's.
    LoadRows<VoiceTable>({voice("Npc_Roar", {"roar"}, 3, true, false), voice("Mc_Start", {"start_a", "start_b"}, 1, true, true),
                          voice("Mc_End", {"end_a", "end_b"}, 1, true, false), voice("MedusaKill", {"medusa_kill"}, 2, true, false),
                          voice("MedusaLobby", {"medusa_lobby"}, 2, false, false), voice("Medusa", {"medusa_bare"}, 2, true, false),
                          voice("MedusaHurt", {"medusa_missing"}, 2, true, false)});
    PilotTableRow medusa;
    medusa.UnitId = 101;
    medusa.DefaultSkinId = 1010;
    LoadRows<PilotTable>({medusa});
    auto skin = [](std::int32_t id, std::int32_t grade) {
        SkinTableRow s;
        s.Id = id;
        s.UnitType = UnitType::Pilot;
        s.UnitId = 101;
        s.Grade = grade;
        return s;
    };
    // The grade decides where the sounds come from: 1012 with grade 2 uses those of the pilot, and
    // 1013 with grade 4 has its own.
    LoadRows<SkinTable>({skin(1010, 1), skin(1012, 2), skin(1013, 4)});
    auto sound = [](std::string type, std::string path) {
        SkinSoundTableRow s;
        s.SoundType = std::move(type);
        s.SoundPath = std::move(path);
        return s;
    };
    LoadRows<SkinSoundTable>({sound("Medusa_Attack", "Skin/medusa_attack"), sound("Medusa_Attack_Skin1013", "Skin/medusa_attack_1013"),
                              sound("Frank_Attack", "Skin/frank_attack")});
    // The pool is static and may hold a choice from an earlier test, so it is emptied before the
    // hook makes a new one.
    VoiceController::PrimedResourceFromSourcePool().clear();

    Sim::RuntimeConfig config;
    // The default skin, a grade-2 skin (reduced to the pilot-wide pair, seen already), the same
    // pair again, and a grade-4 skin with its own sounds.
    for (std::int32_t s : {1010, 1012, 1010, 1013}) config.Players.push_back(Player(Sim::PilotType::Medusa, s, Sim::RobotType::RapidFire, 0));
    std::vector<std::string> audios;
    MatchManager::PreloadHooks::Voices(config, audios);

    // Either file of Mc_Start may be chosen, so the choice is read back from the pool and used in
    // the expected list. This also ties the two together: the clip that is preloaded must be the
    // one remembered for playing.
    const auto primed = VoiceController::PrimedResourceFromSourcePool().find("Mc_Start");
    ASSERT_NE(primed, VoiceController::PrimedResourceFromSourcePool().end());
    EXPECT_TRUE(primed->second == "start_a" || primed->second == "start_b");
    const std::string dir = "Audios/Voices/" + GameSettings::VoiceLanguageCode() + "/";
    // The pilot-wide pattern matches the skin's own sound too, so that one comes twice.
    std::vector<std::string> expected{"Audios/Skin/medusa_attack.ogg", "Audios/Skin/medusa_attack_1013.ogg",
                                      "Audios/Skin/medusa_attack_1013.ogg", dir + primed->second + ".ogg", dir + "end_a.ogg", dir + "end_b.ogg", dir + "roar.ogg"};
    // Pilot voices for each distinct (pilot, skin): 1010, 1012 and 1013; "Medusa" alone does not
    // match, the lobby line is not in the match, and the missing clip is left out.
    for (int i = 0; i < 3; ++i) expected.push_back(dir + "medusa_kill.ogg");
    EXPECT_EQ(audios, expected);
}

}  // namespace
