// The unit order of every list: owned pilots by the chosen key (id second), collectibles after
// their ordinary pilot, the unowned released rows after them; robots never sorted.
#include <gtest/gtest.h>

#include "client/Lobby/SortedUnitIdList.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/tests/UserFixture.h"

namespace {

using Entries = std::vector<SortedUnitIdList::Entry>;
using Ids = std::vector<std::int32_t>;

class SortedUnitIdListTest : public usertest::UserFixture {
protected:
    SortedUnitIdListTest() {
        // Pilot rows in file order with (release state, range): 110 released, 103 coming soon,
        // 150 in development, 105, 104, 101.
        auto pilot = [](int id, int release, int range) {
            PilotTableRow r;
            r.UnitId = id;
            r.ReleaseState = release;
            r.Stat_Range = range;
            return r;
        };
        usertest::Load<PilotTable>({pilot(110, 2, 1), pilot(103, 1, 5), pilot(150, 0, 9), pilot(105, 2, 3), pilot(104, 2, 5),
                                    pilot(101, 2, 2)});
        auto robot = [](int id, int release) {
            RobotTableRow r;
            r.UnitId = id;
            r.ReleaseState = release;
            return r;
        };
        usertest::Load<RobotTable>({robot(201, 2), robot(202, 2), robot(205, 0), robot(203, 1)});
    }
    void Pilot(int id, int level, int trophy) {
        PilotData p(id);
        p.Lv = level;
        p.Trophy = trophy;
        session->Pilot->Entries.push_back(p);
    }
    void Nft(int id, const char* key, int level) {
        C2G::PNftPilotInfo info;
        info.pilotMasterId = id;
        info.nftId = key;
        info.level = level;
        session->Pilot->NftPilotInfos.push_back(info);
    }
    void Robot(int id, int level) {
        RobotData r(id);
        r.Lv = level;
        session->Robot->Entries.push_back(r);
    }
};

TEST_F(SortedUnitIdListTest, NoPilotsGivesTheListedRowsOnly) {
    EXPECT_EQ(SortedUnitIdList::Get(1, 0, true), (Ids{110, 103, 105, 104, 101}));
    EXPECT_EQ(SortedUnitIdList::Get(1, 4, true), (Ids{103, 104, 105, 101, 110}));  // range down, ties in file order
    EXPECT_EQ(SortedUnitIdList::Get(1, 5, true), (Ids{110, 101, 105, 103, 104}));
    EXPECT_TRUE(SortedUnitIdList::Get(1, 0, false).empty());
    EXPECT_TRUE(SortedUnitIdList::GetIncludingNFT(1, 2, false).empty());
}

TEST_F(SortedUnitIdListTest, OwnedPilotsByEachOrder) {
    // Entries in account order; 150 is in development yet owned, 103 at level 0 is not owned.
    Pilot(105, 4, 30);
    Pilot(150, 2, 90);
    Pilot(101, 4, 30);
    Pilot(103, 0, 0);
    Pilot(110, 1, 60);
    struct Case {
        int sort;
        Ids owned;
    };
    const Case cases[] = {
        {0, {101, 105, 150, 110}},  // level down, equal levels by id
        {1, {110, 150, 101, 105}},
        {2, {150, 110, 101, 105}},
        {3, {101, 105, 110, 150}},
        {4, {150, 105, 101, 110}},  // range 9, 3, 2, 1
        {5, {110, 101, 105, 150}},
        {9, {101, 105, 110, 150}},  // any other value: by id
        {-1, {101, 105, 110, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sort);
        EXPECT_EQ(SortedUnitIdList::Get(1, c.sort, false), c.owned);
        Ids all = c.owned;
        // The unowned rows: 103 (coming soon) and 104, equal in range, so file order in every order.
        all.push_back(103);
        all.push_back(104);
        EXPECT_EQ(SortedUnitIdList::Get(1, c.sort, true), all);
    }
}

TEST_F(SortedUnitIdListTest, CollectiblesFollowTheirOrdinaryPilotAndKeepItsUnownedRow) {
    Pilot(105, 8, 40);
    Pilot(101, 3, 0);
    Nft(105, "n-105", 8);
    Nft(110, "n-110", 0);  // the ordinary 110 is not owned: its row stays among the unowned
    Nft(104, "n-104", 3);
    EXPECT_EQ(SortedUnitIdList::GetIncludingNFT(1, 0, true),
              (Entries{{105, ""}, {105, "n-105"}, {101, ""}, {104, "n-104"}, {110, "n-110"}, {110, ""}, {103, ""}, {104, ""}}));
    // Collectibles count 0 trophies: after the pilots with trophies, by id among those with 0.
    EXPECT_EQ(SortedUnitIdList::GetIncludingNFT(1, 2, false),
              (Entries{{105, ""}, {101, ""}, {104, "n-104"}, {105, "n-105"}, {110, "n-110"}}));
    // Get never lists collectibles.
    EXPECT_EQ(SortedUnitIdList::Get(1, 0, true), (Ids{105, 101, 110, 103, 104}));
}

TEST_F(SortedUnitIdListTest, RobotsAreNeverSortedAndLevelZeroStandsFirstOnlyWithKeys) {
    Robot(202, 1);
    Robot(201, 0);  // parts being collected
    for (int type : {0, 2, 7}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(SortedUnitIdList::Get(type, 3, true), (Ids{202, 201, 203}));
        EXPECT_EQ(SortedUnitIdList::Get(type, 0, false), (Ids{202}));
        EXPECT_EQ(SortedUnitIdList::GetIncludingNFT(type, 1, true), (Entries{{202, ""}, {201, ""}, {203, ""}}));
    }
}

TEST_F(SortedUnitIdListTest, WithoutTablesOnlyTheAccountsOwnUnits) {
    Pilot(101, 2, 0);
    Robot(201, 1);
    Tables::Clear();
    EXPECT_EQ(SortedUnitIdList::Get(1, 4, true), (Ids{101}));
    EXPECT_EQ(SortedUnitIdList::GetIncludingNFT(2, 0, true), (Entries{{201, ""}}));
}

}  // namespace
