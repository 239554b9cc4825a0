// Server lists of any length: the event history, the event mission counts, the conditional
// offers and the conditional packages give the same answer for a long push as the rules give for
// a short one (a short table of cases each, then a push of 100,000 distinct ids).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/System/Prefs.h"
#include "client/User/EventStructure.h"
#include "client/User/ShopStructure.h"
#include "client/User/tests/LobbyFixture.h"
#include "platform/engine/StoredSettings.h"
#include "tables/MissionTables.h"

namespace usertest {
namespace large_lists_test {
namespace {

// An even number, so kLong / 2 is exact: the package test splits the pushed ids into 50,000 even
// and 50,000 odd ones.
constexpr int kLong = 100'000;

// Progress above the claimed step leaves a reward to collect: (1, 1, 0) has one step open, while
// (1, 2, 2) has both steps of event 1 claimed.
RakmEvent Record(int id, int progress, int claimed) {
    RakmEvent e;
    e.eventMasterID = id;
    e.eventProgress = progress;
    e.eventRewardStep = claimed;
    return e;
}
// MissionMaxCount is fixed at 10, yet the long test pushes counts up to 97 and expects them back
// unchanged, so a held count is not cut to the maximum.
PEventMissionActInfo Act(int event, int mission, int count) {
    PEventMissionActInfo a;
    a.EventMasterId = event;
    a.EventMissionMasterId = mission;
    a.MissionCount = count;
    a.MissionMaxCount = 10;
    return a;
}
C2G::PConditionalInAppPackageInfo Package(int id, bool bought) {
    C2G::PConditionalInAppPackageInfo p;
    p.shopMasterID = id;
    p.isPurchased = bought;
    return p;
}
C2G::PConditionalShopInfo Offer(int id) {
    C2G::PConditionalShopInfo o;
    o.shopMasterID = id;
    return o;
}

class LargeLists : public LobbyFixture {
protected:
    // The tables have to be loaded before Login() is dispatched. Event 1 gets two data rows in
    // group 1, which is why a record with step 2 claimed has nothing left.
    LargeLists() {
        EventScheduleTableRow first;
        first.Id = 1;
        first.EventType = EventType::FirstPay;
        Load<EventScheduleTable>({first});
        EventDataTableRow a, b;
        a.Id = 101, a.Group = 1, a.Step = 1;
        b.Id = 102, b.Group = 1, b.Step = 2;
        Load<EventDataTable>({a, b});
        Load<EventMissionTable>({});
        Dispatch(Login());  // the reward lists load with the first snapshot
    }
    // Both references are bound before the constructor body runs, so they stay valid only while
    // the session keeps these same objects; replacing session->Event or session->Shop would leave
    // them dangling.
    SessionData::EventStructure& ev = *session->Event;
    SessionData::ShopStructure& shop = *session->Shop;

    // Puts all records into one signal in the given order, repeated ids included, because the
    // order decides which record of an id counts.
    void PushEvents(const std::vector<RakmEvent>& records) {
        C2G::ChangeEventSig push;
        auto& list = rk::proto::EnsurePresent(push.events);
        for (const RakmEvent& r : records) list.emplace_back(r);
        Dispatch(push);
    }
    // Files all the acts under the meta info of event 50, even one whose own EventMasterId is 51.
    // That lets a test place a foreign key beside the keys of event 50.
    void HoldActs(const std::vector<PEventMissionActInfo>& acts) {
        C2G::ChangeEventMissionMetaSig meta;
        PEventMissionMetaInfo info;
        info.EventMasterId = 50;
        info.OpenStep = 1;
        auto& held = rk::proto::EnsurePresent(info.EventMissionActInfos);
        for (const auto& a : acts) held.emplace_back(a);
        meta.changedMissionMetaInfos = std::vector<std::optional<PEventMissionMetaInfo>>{info};
        Dispatch(meta);
    }
    void PushActs(const std::vector<PEventMissionActInfo>& acts) {
        C2G::ChangeEventMissionActSig push;
        auto& list = rk::proto::EnsurePresent(push.EventMissionActInfos);
        for (const auto& a : acts) list.emplace_back(a);
        Dispatch(push);
    }
    // Looks up under event 50 and gives -1 for a missing act, so that "not held" can be told from
    // a held count of 0.
    std::int32_t HeldCount(int mission) {
        const PEventMissionActInfo* act = ev.GetMissionActInfo(50, mission);
        return act ? act->MissionCount : -1;
    }
    void PushPackages(const std::vector<C2G::PConditionalInAppPackageInfo>& packages) {
        C2G::UpdateConditionalInAppPackageSig push;
        auto& list = rk::proto::EnsurePresent(push.addOrUpdateInfos);
        for (const auto& p : packages) list.emplace_back(p);
        Dispatch(push);
    }
};

TEST_F(LargeLists, EventMarksTakeTheFirstRecordOfAnIdAndAreWrittenOnce) {
    // Event 1 has two steps: a record with a step left is new, one with none left is seen; the
    // first record of a repeated id decides; an id without a schedule row is seen.
    struct Case {
        std::vector<RakmEvent> records;
        std::int32_t mark1;
    };
    const std::vector<Case> cases{
        {{Record(1, 1, 0)}, SessionData::EventStructure::MarkNew},
        {{Record(1, 2, 2)}, SessionData::EventStructure::MarkSeen},
        {{Record(1, 2, 2), Record(1, 1, 0)}, SessionData::EventStructure::MarkSeen},
        {{Record(1, 1, 0), Record(1, 2, 2)}, SessionData::EventStructure::MarkNew},
    };
    // The marks live in the settings, so each case starts by deleting them. Otherwise the seen
    // mark of the third case would still stand when the fourth expects a new one.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        eng.Settings().DeleteAll();
        PushEvents(cases[i].records);
        EXPECT_EQ(SessionData::EventStructure::GetMark(1), cases[i].mark1) << "case " << i;
    }
    // A seen mark is never collected again.
    PushEvents({Record(1, 2, 2)});
    // On empty settings this record gives MarkNew, as in the first case; here the seen mark left
    // by the push before it has to win.
    PushEvents({Record(1, 1, 0)});
    EXPECT_EQ(SessionData::EventStructure::GetMark(1), SessionData::EventStructure::MarkSeen);

    eng.Settings().DeleteAll();
    // Event 1 has a schedule row and an open step, so it is marked new. The ids 1000 to 100,999
    // have no row and are marked seen although their records also have a step open.
    std::vector<RakmEvent> records{Record(1, 1, 0)};
    for (int i = 0; i < kLong; ++i) records.push_back(Record(1000 + i, 1, 0));
    PushEvents(records);
    EXPECT_EQ(ev.EventHistory().size(), records.size());
    EXPECT_EQ(SessionData::EventStructure::GetMark(1), SessionData::EventStructure::MarkNew);
    for (int id : {1000, 1000 + kLong / 2, 1000 + kLong - 1}) EXPECT_EQ(SessionData::EventStructure::GetMark(id), 2) << id;
    // The settings were emptied before the push, so 100,001 entries means one stored mark for each
    // id and nothing else written.
    EXPECT_EQ(eng.Settings().Count(), static_cast<std::size_t>(kLong) + 1);
}

TEST_F(LargeLists, MissionCountsTakeTheLastPushOfAKey) {
    HoldActs({Act(50, 501, 0), Act(50, 502, 0), Act(51, 501, 0)});
    // A key is the pair of event and mission. (50, 501) arrives twice and ends at 5, the later
    // value, while 999 matches no held act.
    PushActs({Act(50, 501, 3), Act(50, 501, 5), Act(50, 999, 7), Act(51, 502, 9)});
    EXPECT_EQ(HeldCount(501), 5);
    EXPECT_EQ(HeldCount(502), 0);  // (51, 502) is another key
    EXPECT_EQ(HeldCount(999), -1);  // a pushed act is never added

    std::vector<PEventMissionActInfo> held, pushed;
    for (int i = 0; i < kLong; ++i) {
        held.push_back(Act(50, 600'000 + i, 0));
        // The push runs backwards through the held missions, so matching by position would fail.
        // Push index 0 carries mission 699,999 with count 1, and index 33,333 carries mission
        // 666,666 with count 63.
        pushed.push_back(Act(50, 600'000 + (kLong - 1 - i), i % 97 + 1));
    }
    HoldActs(held);
    PushActs(pushed);
    for (int i : {0, 1, kLong / 3, kLong - 1}) EXPECT_EQ(HeldCount(600'000 + (kLong - 1 - i)), i % 97 + 1) << i;
}

TEST_F(LargeLists, OffersNoteEachNewIdOnce) {
    // Ids 4 and 7 are already noted. Of the pushed 7, 3, 3, 8 the 7 is skipped, the first 3 is
    // added, the second 3 is skipped and 8 is added, giving "4,7,3,8".
    eng.Settings().SetString(Prefs::GetNewNoticeKey(NewNoticeType::ConditionalShopItem), "4,7");
    C2G::TriggerConditionalShopSig trigger;
    trigger.conditionalShopInfos = std::vector<std::optional<C2G::PConditionalShopInfo>>{Offer(7), Offer(3), Offer(3), Offer(8)};
    Dispatch(trigger);
    EXPECT_EQ(eng.Settings().GetString(Prefs::GetNewNoticeKey(NewNoticeType::ConditionalShopItem)), "4,7,3,8");
    EXPECT_EQ(shop.ConditionalShopInfos->size(), 4u);  // every pushed offer is held

    // Clears the stored text, so the comma count below starts from nothing.
    eng.Settings().DeleteAll();
    std::vector<std::optional<C2G::PConditionalShopInfo>> offers;
    for (int i = 0; i < kLong; ++i) offers.emplace_back(Offer(i));
    trigger.conditionalShopInfos = offers;
    Dispatch(trigger);
    const std::string text = eng.Settings().GetString(Prefs::GetNewNoticeKey(NewNoticeType::ConditionalShopItem));
    EXPECT_EQ(std::count(text.begin(), text.end(), ','), kLong);  // "" then one ",id" per offer
    // The comma in front makes sure that the last id is exactly 99999 and not the tail of a longer
    // number.
    EXPECT_TRUE(text.ends_with("," + std::to_string(kLong - 1)));
    EXPECT_TRUE(Prefs::HasNewNotice(NewNoticeType::ConditionalShopItem, kLong / 2));
}

TEST_F(LargeLists, PackagesReplaceTheFirstHeldOfAnIdWithItsFirstPush) {
    // Set directly rather than pushed, since the test needs an id that is held twice.
    shop.ConditionalPackages = {Package(9, false), Package(2, false), Package(9, false)};
    // The first push of 9 replaces the first held 9; the second push of 9 is dropped and the other
    // held 9 stays as it was. Id 5 is not held, so both of its pushes are appended in order.
    PushPackages({Package(5, false), Package(9, true), Package(9, false), Package(5, true)});
    std::vector<std::pair<int, bool>> held;
    for (const auto& p : shop.ConditionalPackages) held.emplace_back(p.shopMasterID, p.isPurchased);
    EXPECT_EQ(held, (std::vector<std::pair<int, bool>>{{9, true}, {2, false}, {9, false}, {5, false}, {5, true}}));

    shop.ConditionalPackages.clear();
    // Held ids are 0, 2, 4 up to 199,998, with id 2 * i at index i. The push covers 0 to 99,999,
    // so it meets the first 50,000 entries and brings 50,000 odd ids.
    for (int i = 0; i < kLong; ++i) shop.ConditionalPackages.push_back(Package(2 * i, false));
    std::vector<C2G::PConditionalInAppPackageInfo> pushed;
    for (int i = 0; i < kLong; ++i) pushed.push_back(Package(i, true));  // half held (even), half new (odd)
    PushPackages(pushed);
    // Stops the test on a wrong size, because the checks below index into the list.
    ASSERT_EQ(shop.ConditionalPackages.size(), static_cast<std::size_t>(kLong + kLong / 2));
    EXPECT_TRUE(std::all_of(shop.ConditionalPackages.begin(), shop.ConditionalPackages.begin() + kLong / 2,
                            [](const auto& p) { return p.isPurchased; }));  // the held even ids below kLong
    // Index 50,000 holds id 100,000, the first one beyond the pushed range, so it must be
    // untouched.
    EXPECT_FALSE(shop.ConditionalPackages[kLong / 2].isPurchased);
    // The appended part starts right after the 100,000 held entries and keeps the push order: id 1
    // first, id 99,999 last.
    EXPECT_EQ(shop.ConditionalPackages[kLong].shopMasterID, 1);
    EXPECT_EQ(shop.ConditionalPackages.back().shopMasterID, kLong - 1);
}

}  // namespace
}  // namespace large_lists_test
}  // namespace usertest
