// The ranked reward guide: the tier tab's lines from the league, item and reward group rows (a
// missing row skips its tier), the cells by reward kind, the rank tab of the current season, and
// the lines going back to the pool at every tab change.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Popup/RankGameRewardGuide/RankGameRewardGuidePopup.h"
#include "client/Lobby/ProgressionPopups.h"
#include "client/User/RankGameStructure.h"
#include "tables/ItemTables.h"
#include "tables/RankTables.h"
#include "tables/RewardTables.h"

namespace lobbytest {
namespace {

// Every "Sprites/..." path is a small picture.
class SpriteProvider final : public engine::ResourceProvider {
public:
    std::shared_ptr<engine::Asset> Load(std::string_view path) override {
        if (path.substr(0, 8) != "Sprites/") return nullptr;
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = std::string(path);
        sprite->width = sprite->height = 8;
        return sprite;
    }
};

class RankGameRewardGuidePopupTest : public LobbyTest {
protected:
    RankGameRewardGuidePopupTest() {
        static const bool registered = [] {
            RegisterRankGameRewardGuidePopup();
            return true;
        }();
        (void)registered;
        eng.GetResources().SetProvider(std::make_shared<SpriteProvider>());
        usertest::LoadTexts({{"Rank_Top_1", "Rank 1"}, {"Frame_7", "Golden frame"}});
        RankSeasonTableRow season;
        season.RankSeasonNumber = 1;
        season.End_Time = rk::tables::DateTime(2030, 1, 1, 0, 0, 0, rk::tables::DateTimeKind::Utc);
        usertest::Load<RankSeasonTable>({season});
        session->RankGame->RankGameSeasonInfo.seasonMasterID = 1;
        // Leagues 2, 6, 10, 14, 22 (18 missing); each tier reward item names a reward group.
        std::vector<RankLeagueTableRow> leagues;
        std::vector<ItemTableRow> items;
        for (int id : {2, 6, 10, 14, 22}) {
            RankLeagueTableRow league;
            league.Id = id;
            league.Name = "Rank";
            league.RankPoint = id * 10;
            league.RankTierReward = 9000 + id;
            leagues.push_back(league);
            ItemTableRow item;
            item.ID = 9000 + id;
            item.DisplayRef = "Package";
            item.RewardGroupID = id == 14 ? 999 : 50 + id;  // group 999 has no rows
            items.push_back(item);
        }
        usertest::Load<RankLeagueTable>(leagues);
        ItemTableRow gold;
        gold.ID = 9100;
        gold.DisplayRef = "Currency";
        gold.DisplayRefID = static_cast<int>(CurrencyType::Gold);
        ItemTableRow pass;
        pass.ID = 9101;
        pass.DisplayRef = "PassPoint";
        items.push_back(gold);
        items.push_back(pass);
        usertest::Load<ItemTable>(items);
        DefCurrencyTableRow goldRow;
        goldRow.ID = CurrencyType::Gold;
        goldRow.Name = "Gold";
        goldRow.Thumbnails = {"IconBig_Gold"};
        goldRow.ThumbnailConditions = {0};
        usertest::Load<DefCurrencyTable>({goldRow});
        std::vector<RewardGroupTableRow> groups;
        auto group = [&groups](int id, int item, int count) {
            RewardGroupTableRow r;
            r.ID = id;
            r.SubType = item;
            r.CountMax = count;
            groups.push_back(r);
        };
        group(52, 9100, 500);  // tier 0: gold 500 and pass points (no picture): two rows
        group(52, 9101, 30);
        for (int id : {6, 10, 22}) group(50 + id, 9100, id);
        usertest::Load<RewardGroupTable>(groups);
        RankTopRewardTableRow top;
        top.Name = "Rank_Top_1";
        top.Id = 1;
        top.RankSeason = 1;
        top.Reward1 = 9100;
        top.Reward1Amount = 5000;
        top.Reward3 = 9100;
        top.Reward3Amount = 7;
        RankTopRewardTableRow other = top;
        other.Id = 2;
        other.RankSeason = 2;
        usertest::Load<RankTopRewardTable>({top, other});
    }
    RankGameRewardGuidePopup* Open() {
        return dynamic_cast<RankGameRewardGuidePopup*>(LobbyPages::OpenPopup(ProgressionPopupPaths::RankGameRewardGuide));
    }
    static bool Shown(const RankGameRewardGuideElement& line, std::size_t k) { return line.Rewards[k].Parent->ActiveSelf(); }
    static std::string Text(const RankGameRewardGuideElement& line, std::size_t k) { return line.Rewards[k].DescriptionText->GetText(); }
};

TEST_F(RankGameRewardGuidePopupTest, TierTabSkipsMissingRowsAndFillsCellsByKind) {
    RankGameRewardGuidePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    const auto& lines = popup->Elements();
    ASSERT_EQ(lines.size(), 4u);  // league 18 and the empty group of league 14 give no line
    EXPECT_TRUE(popup->RankRewardOff->ActiveSelf());
    EXPECT_FALSE(popup->TierRewardOff->ActiveSelf());
    const RankGameRewardGuideElement& first = *lines[0];
    EXPECT_TRUE(first.TierGroup->ActiveSelf());
    EXPECT_FALSE(first.RankGroup->ActiveSelf());
    EXPECT_TRUE(Shown(first, 0));
    EXPECT_EQ(Text(first, 0), "x500");
    EXPECT_FALSE(Shown(first, 1));  // pass points have no picture source
    EXPECT_FALSE(Shown(first, 2));  // the group has two rows

    // The rank tab: the current season's band only; reward 2 is 0, reward 3 is set.
    popup->RankRewardButton->onClick.Invoke();
    ASSERT_EQ(lines.size(), 1u);
    const RankGameRewardGuideElement& band = *lines[0];
    EXPECT_FALSE(band.TierGroup->ActiveSelf());
    EXPECT_EQ(band.RankText->GetText(), "Rank 1");
    EXPECT_TRUE(Shown(band, 0));
    EXPECT_FALSE(Shown(band, 1));
    EXPECT_TRUE(Shown(band, 2));
    EXPECT_EQ(Text(band, 2), "x7");
    std::size_t active = 0;
    for (std::size_t i = 0; i < popup->Content->ChildCount(); ++i) active += popup->Content->GetChild(i)->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(active, 1u);  // the tier lines went back to the pool

    // A season without bands: the rank tab is empty. Reopening starts on the tier tab.
    session->RankGame->RankGameSeasonInfo.seasonMasterID = 5;
    popup->Setup(false);
    EXPECT_TRUE(lines.empty());
    popup->Close();
    popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Elements().size(), 4u);
    EXPECT_TRUE(popup->RankRewardOff->ActiveSelf());
}

}  // namespace
}  // namespace lobbytest
