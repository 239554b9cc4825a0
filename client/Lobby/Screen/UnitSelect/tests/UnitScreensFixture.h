/*
 * Builds the small game world that the unit page tests share, by filling the static tables in the
 * constructor and letting helpers write units straight into the session. Ids are derived from one
 * another, so the pilot, robot, skin and skill rows fit together without a lookup. A test first
 * gives the account its units, then opens a page, and reads the page through the typed lookups.
 * Expected counts, groups and gauges in the tests rest on these rows, so adding or changing one
 * can alter results in several tests.
 */
#pragma once
// The lobby with the unit pages registered, a handful of pilot, robot, skin, skill and league
// rows, and helpers that give the account pilots, collectibles and robots.
#include "client/Lobby/Screen/UnitSelect/UnitInfoScreen.h"
#include "client/Lobby/Screen/UnitSelect/UnitListScreen.h"
#include "client/Lobby/Screen/UnitSelect/UnitSelectPrefabs.h"
#include "client/Lobby/tests/LobbyTestFixture.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "tables/SkillTables.h"

namespace unittest {

class UnitScreens : public lobbytest::LobbyTest {
protected:
    UnitScreens() {
        // The fixture is constructed anew for every test, while the static makes the registration
        // run once per process. The tables below are loaded again each time.
        static const bool registered = (RegisterUnitSelectScreens(), true);
        (void)registered;
        usertest::LoadTexts({{"Pilot_101", "Medusa"}, {"Pilot_105", "Werewolf"}, {"Pilot_107", "Hook"}, {"Pilot_110", "Minotaur"},
                             {"Pilot_120", "Dragonian"}, {"Robot_201", "Rapid"}, {"Robot_202", "Cannon"}, {"Robot_209", "Medic"},
                             {"UI_Order_Level", "By level"}, {"UI_Order_Notoriety", "By trophies"}, {"UI_Rakmoor_MaxLevelPowerShot", "MAX"},
                             {"GetMessage_Comingsoon", "Soon"}, {"Get_Trophy", "Trophy road"}, {"Story_Title", "Once"},
                             {"Story_1", "First"}, {"Story_2", "Second"}, {"System_Combination_Fail_NotOwned", "Not owned"}});
        // For pilot 101 the derived ids are skin 1011, passive 10100 and skills 10101 and 10102.
        // The skin and skill rows further down are built by the same formulas, so both sides must
        // change together.
        auto pilot = [](int id, int release, int pieces, int range, int attack, int shop = -1) {
            PilotTableRow r;
            r.UnitId = id;
            r.Name = "Pilot_" + std::to_string(id);
            r.ReleaseState = release;
            r.DefaultSkinId = id * 10 + 1;
            r.AcquirePiecesPilot = pieces;
            r.Stat_Range = range;
            r.Stat_Attack = attack;
            r.Stat_Defence = 2;
            r.Stat_Mobility = 3;
            r.HP = 1000;
            // The second argument is the first multiplied by 65536 and rounded: 0.05 gives 3276.8,
            // hence 3277. The robots' 1.2 gives 78643 in the same way.
            r.HP_Lv = Real(0.05f, 3277);
            r.RakmoorPassive = id * 100;
            r.RakmoorSkill1 = id * 100 + 1;
            r.RakmoorSkill2 = id * 100 + 2;
            r.ShopId = shop;
            r.GetMessage = "Get_Trophy";
            return r;
        };
        // 110 is coming soon, 150 in development.
        std::vector<PilotTableRow> pilots{pilot(101, 2, 50, 3, 3), pilot(105, 2, 30, 5, 4), pilot(107, 2, 50, 2, 2),
                                          pilot(110, 1, 40, 3, 3), pilot(120, 2, 60, 1, 1, 120), pilot(150, 0, 10, 1, 1)};
        // Story 1 has a title and a text and story 3 has a text without a title; nothing is set
        // for story 2.
        pilots[0].Title_Story1 = "Story_Title";
        pilots[0].Desc_Story1 = "Story_1";
        pilots[0].Desc_Story3 = "Story_2";
        usertest::Load<PilotTable>(pilots);
        auto robot = [](int id, int release, int parts) {
            RobotTableRow r;
            r.UnitId = id;
            r.Name = "Robot_" + std::to_string(id);
            r.ReleaseState = release;
            r.DefaultSkinId = id * 10 + 1;
            r.AcquirePiecesRobotPart = parts;
            r.RobotPassive = id * 100;
            r.RobotSkill1 = id * 100 + 1;
            r.RobotSkill2 = id * 100 + 2;
            r.HP_Rate = Real(1.2f, 78643);
            return r;
        };
        usertest::Load<RobotTable>({robot(201, 2, 10), robot(202, 2, 20), robot(209, 1, 10)});
        std::vector<SkinTableRow> skins;
        // Appends to the captured list, so the table has to be loaded after the last call. Type 1
        // goes with pilot ids and type 2 with robot ids.
        auto skin = [&](int id, int type, int unit, int grade, int release = 2, int shop = -1) {
            SkinTableRow r;
            r.Id = id;
            r.UnitType = static_cast<::UnitType>(type);
            r.UnitId = unit;
            r.Grade = grade;
            r.ReleaseState = release;
            r.ShopId = shop;
            r.Name = "Skin_" + std::to_string(id);
            r.GetMessage = "Get_Trophy";
            skins.push_back(r);
        };
        // Every pilot gets the skin its DefaultSkinId names, including 110 and 150, which are not
        // released.
        for (int p : {101, 105, 107, 110, 120, 150}) skin(p * 10 + 1, 1, p, 1);
        skin(1012, 1, 101, 2);           // owned below
        skin(1013, 1, 101, 3, 2, 7001);  // sold
        skin(1014, 1, 101, 3, 0);        // unreleased
        for (int r : {201, 202, 209}) skin(r * 10 + 1, 2, r, 1);
        usertest::Load<SkinTable>(skins);
        std::vector<SkillTableRow> skills;
        auto skill = [&](int id, int grade) {
            SkillTableRow r;
            r.SkillID = id;
            r.Grade = grade;
            r.SkillGradeID = id * 10 + grade;
            r.SkillName = "SkillName_" + std::to_string(id);
            r.SkillDesc = "SkillDesc_" + std::to_string(id) + "_" + std::to_string(grade);
            skills.push_back(r);
        };
        // Each of these units gets nine rows: a passive at grade 0 and two skills at grades 0 to
        // 3. Skill 10101 at grade 2 has the grade id 101012. The other pilots and robots refer to
        // skills that have no row.
        for (int unit : {101, 105, 201}) {
            skill(unit * 100, 0);
            for (int s : {1, 2}) {
                skill(unit * 100 + s, 0);
                for (int g = 1; g <= 3; ++g) skill(unit * 100 + s, g);
            }
        }
        usertest::Load<SkillTable>(skills);
        std::vector<PilotUpgradeTableRow> upgrades;
        // Level 3 costs 30 pieces and 300 gold. The rows end at 5, which makes 5 the level at
        // which a cell shows the maximum.
        for (int lv = 1; lv <= 5; ++lv) {
            PilotUpgradeTableRow r;
            r.GoalLv = lv;
            r.PiecesPilot = lv * 10;
            r.GoldPilot = lv * 100;
            upgrades.push_back(r);
        }
        usertest::Load<PilotUpgradeTable>(upgrades);
        // Pilot 101's road: league 1 from 0, league 2 from 100 (steps 100, 150), top league 3 from 200 to 300.
        std::vector<TrophyLeagueTableRow> road;
        // The id is taken from the size before the row is added, so the five calls give ids 1 to 5
        // in order.
        auto step = [&](int step, int league, int grade, int trophy) {
            TrophyLeagueTableRow r;
            r.Id = static_cast<int>(road.size()) + 1;
            r.UnitId = 101;
            r.Step = step;
            r.League = league;
            r.Grade = grade;
            r.Trophy = trophy;
            road.push_back(r);
        };
        step(0, 1, 0, 0);
        step(1, 2, 0, 100);
        step(2, 2, 1, 150);
        step(3, 3, 0, 200);
        step(4, 3, 1, 300);
        usertest::Load<TrophyLeagueTable>(road);
    }
    // Level 0 with points stands for a pilot whose pieces are being collected but who is not
    // unlocked. Nothing checks for an existing entry, so giving the same id twice adds a second
    // one. Use the returned reference before adding another pilot, since adding may move the
    // entries.
    PilotData& GivePilot(int id, int level, int point = 0, int trophy = 0) {
        PilotData p(id);
        p.Lv = level;
        p.Point = point;
        p.Trophy = trophy;
        session->Pilot->Entries.push_back(p);
        return session->Pilot->Entries.back();
    }
    // Collectibles live in a list of their own, so a pilot can have an ordinary entry and
    // collectibles side by side, told apart by the key.
    void GiveNft(int id, const char* key, int level, int ascension = 0, int offset = 0) {
        C2G::PNftPilotInfo info;
        info.pilotMasterId = id;
        info.nftId = key;
        info.level = level;
        info.ascensionLevel = ascension;
        info.offsetNum = offset;
        session->Pilot->NftPilotInfos.push_back(info);
    }
    RobotData& GiveRobot(int id, int level, int point = 0) {
        RobotData r(id);
        r.Lv = level;
        r.Point = point;
        session->Robot->Entries.push_back(r);
        return session->Robot->Entries.back();
    }
    // Finds the page object whether or not it is the one on screen; null when there is no
    // controller.
    template <typename S>
    S* Page() {
        UIController* ui = UIController::Instance();
        return ui != nullptr ? ui->GetScreen<S>() : nullptr;
    }
    // Compares the screen of the current history entry with the page object, so it tells whether
    // the page is in front and not merely present. The null checks come first because the entry is
    // dereferenced.
    template <typename S>
    bool IsCurrent() {
        UIController* ui = UIController::Instance();
        return ui != nullptr && UIController::CurrentPage() != nullptr &&
               static_cast<UIController::History*>(UIController::CurrentPage())->screen.Get() == Page<S>();
    }
    UnitInfoScreen* OpenInfo(std::shared_ptr<UnitInfoScreenData> data) {
        if (LoadLobby() == nullptr) return nullptr;
        if (!LobbyPages::OpenScreen(LobbyScreenPaths::UnitInfo, std::move(data))) return nullptr;
        Frames(3);
        return Page<UnitInfoScreen>();
    }
};

}  // namespace unittest
