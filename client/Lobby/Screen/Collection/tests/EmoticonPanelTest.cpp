// The emoticon panel on the fake game server: the lists and sections, picking and the slot
// operations of the working copy, the request of the changed emoticons (sent also when empty),
// the accepted and the refused change.
#include "client/Lobby/Screen/Collection/tests/CollectionFixture.h"

namespace collectiontest {
namespace {

using Slot = SessionData::EmoticonStructure::EmoticonSlotType;
using Info = SessionData::EmoticonStructure::EmoticonInfo;
using Changes = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Slot values are single bits, so an emoticon's slots add up in one number: Top | Kill means it
// sits in both.
constexpr std::int32_t Bit(Slot s) { return static_cast<std::int32_t>(s); }

class EmoticonPanelTest : public CollectionTest {
protected:
    // The account's emoticons are set before the page opens, because the panel copies them into
    // its working copy when shown.
    Collection_Emoticon* OpenPanel(std::vector<Info> owned) {
        session->Emoticon->UpdateBySnapshot(owned);
        CollectionScreen* screen = Open();
        if (screen == nullptr) return nullptr;
        ShowTab(*screen, CollectionScreen::Emoticon);
        return PanelOf<Collection_Emoticon>(*screen, CollectionScreen::Emoticon);
    }
    // The account's emoticons replaced and the panel shown again.
    static void Reshow(Collection_Emoticon& panel, SessionData& session, const std::vector<Info>& owned) {
        // The order matters: the panel reads the account again on being shown, so the new snapshot
        // has to be in place before the hide and show.
        session.Emoticon->UpdateBySnapshot(owned);
        panel.GetGameObject().SetActive(false);
        panel.GetGameObject().SetActive(true);
    }
    EmoticonSlot& SlotOf(Collection_Emoticon& panel, Slot s) {
        for (auto& c : panel.EmoticonSlots)
            if (c.SlotType == Bit(s)) return *c.EmoticonSlot;
        // A reference cannot express "not found", so a slot missing from the panel ends the test
        // with an exception.
        throw std::logic_error("no slot");
    }
    // An id without a cell in the current list changes nothing and raises no error; callers that
    // depend on the pick check PickedEmoticonId.
    void Pick(Collection_Emoticon& panel, std::int32_t id) {
        for (auto& cell : panel.ListItems())
            if (cell->Data().EmoticonID == id) panel.radioButtonGroup->Select(cell.Get());
    }
    // Taps a slot, answers the request with `code` and waits for the panel to finish.
    Changes Tap(Collection_Emoticon& panel, Slot s, MsgErrorCode code = MsgErrorCode::Success) {
        C2G::ChangeEmoticonSlotRes res;
        res.errorCode = code;
        server.ReplyTo(MsgType::CtoG_ChangeEmoticonSlotReq, res);
        // Requests pile up over a test, so the wait is for one more than before, not for a fixed
        // number.
        const std::size_t before = Received<C2G::ChangeEmoticonSlotReq>().size();
        SlotOf(panel, s).Button->onClick.Invoke();
        EXPECT_TRUE(StepUntil([&] { return Received<C2G::ChangeEmoticonSlotReq>().size() == before + 1; }));
        // The server having the request does not mean the panel has the reply; this lets the
        // answer arrive before slots and model are checked.
        Settle();
        Changes out;
        const auto sent = Received<C2G::ChangeEmoticonSlotReq>();
        // The size check keeps an earlier request from being read when the wait above failed,
        // since EXPECT lets the test go on. A missing list gives the same empty result as an empty
        // one.
        if (sent.size() > before && sent.back().emoticons)
            for (const auto& [id, slots] : *sent.back().emoticons) out.emplace_back(id, slots);
        return out;
    }
    // Returns -1 for an emoticon the account lacks, which differs from 0, owned but in no slot.
    std::int32_t ModelBits(std::int32_t id) const {
        Info info;
        return session->Emoticon->TryGet(id, info) ? info.BitValueSlotNum : -1;
    }
};

TEST_F(EmoticonPanelTest, ListsInModelOrderAndSectionsByGroup) {
    Collection_Emoticon* panel = OpenPanel({{5, 0}, {1, Bit(Slot::Top)}, {2, 0}});
    ASSERT_NE(panel, nullptr);
    // 5, 1, 2 is the order of the snapshot; sorting by id or following the table would give 1, 2,
    // 5.
    EXPECT_EQ(panel->EmoticonIdList(), (std::vector<std::int32_t>{5, 1, 2}));
    EXPECT_EQ(SlotOf(*panel, Slot::Top).EmoticonId, 1);
    EXPECT_EQ(SlotOf(*panel, Slot::Left).EmoticonId, -1);
    EXPECT_FALSE(SlotOf(*panel, Slot::Left).ImageWithFrames->GetGameObject().ActiveSelf());
    // Not owned: released rows the account lacks, in table order.
    panel->FilterToggle->SetIsOn(true);
    // Of the rows 1 to 6 the account owns 1, 2 and 5, and 6 is unreleased, which leaves 3 and 4.
    EXPECT_EQ(panel->EmoticonIdList(), (std::vector<std::int32_t>{3, 4}));
    // Categorised: one section per group after the prototype, titled by group.
    panel->CategorizeToggle->SetIsOn(true);
    EXPECT_EQ(panel->CategoryCount(), 3);
    ASSERT_EQ(panel->CategorySectionParent->Children().size(), 4u);
    // Child 0 is the prototype, so the index of a section equals its group number here.
    engine::GameObject* second = panel->CategorySectionParent->GetChild(2);
    EXPECT_EQ(second->Find("SectionBar/Name")->GetComponent<engine::Text>()->GetText(), "Group 2");
    // The not-owned filter is still on, so the first item is emoticon 3 of group 3. Its cell lies
    // in a container inside the section, hence the two Parent calls.
    EXPECT_EQ(panel->ListItems()[0]->GetGameObject().Parent()->Parent(), panel->CategorySectionParent->GetChild(3));
    // A re-showing starts on the flat owned list again.
    panel->GetGameObject().SetActive(false);
    panel->GetGameObject().SetActive(true);
    EXPECT_FALSE(panel->CategorizeToggle->IsOn());
    EXPECT_EQ(panel->EmoticonIdList(), (std::vector<std::int32_t>{5, 1, 2}));
}

TEST_F(EmoticonPanelTest, MovingToAnEmptyManualSlotIsSentAndApplied) {
    Collection_Emoticon* panel = OpenPanel({{1, Bit(Slot::Top)}, {2, 0}});
    ASSERT_NE(panel, nullptr);
    Pick(*panel, 1);
    EXPECT_EQ(panel->PickedEmoticonId(), 1);
    EXPECT_TRUE(SlotOf(*panel, Slot::Top).Selected());
    EXPECT_EQ(SlotOf(*panel, Slot::Left).SlotEditMode, EmoticonSlot::EmoticonSlotEditMode::Add);
    // The request carries the emoticon's whole new slot value, not the difference: Left alone says
    // that Top was given up. Emoticon 2 did not change and is left out.
    EXPECT_EQ(Tap(*panel, Slot::Left), (Changes{{1, Bit(Slot::Left)}}));
    EXPECT_EQ(ModelBits(1), Bit(Slot::Left));
    EXPECT_EQ(SlotOf(*panel, Slot::Left).EmoticonId, 1);
    EXPECT_EQ(SlotOf(*panel, Slot::Top).EmoticonId, -1);
    EXPECT_EQ(SlotOf(*panel, Slot::Left).Shiny->PlayCount(), 1);
    EXPECT_EQ(SlotOf(*panel, Slot::Top).Shiny->PlayCount(), 0);
    // A finished placement drops the pick, so the next tap on a slot starts afresh.
    EXPECT_EQ(panel->PickedEmoticonId(), -1);
}

TEST_F(EmoticonPanelTest, SlotOperationsOnTheWorkingCopy) {
    struct Case {
        const char* name;
        std::vector<Info> owned;
        bool pickFromSlot;  // pick by tapping `from`, else from the list
        Slot from;
        std::int32_t pick;
        Slot target;
        Changes sent;
        std::vector<std::pair<std::int32_t, std::int32_t>> after;  // id, bits in the model
    };
    const std::int32_t top = Bit(Slot::Top), left = Bit(Slot::Left), start = Bit(Slot::Start), kill = Bit(Slot::Kill);
    // The request lists changed emoticons only. In the replacement case emoticon 1 holds Top and
    // Kill; placing 2 on Top takes just that bit, so 1 keeps Kill and both are sent. In the swap,
    // 1 holds Start and Top and is picked through Start; a tap on Left, where 2 sits, leaves 1
    // with Left alone and gives 2 both Top and Start.
    const Case cases[] = {
        {"same manual slot unpicks", {{1, top}}, false, Slot::None, 1, Slot::Top, {}, {{1, top}}},
        {"filled slot replaced", {{1, top | kill}, {2, 0}}, false, Slot::None, 2, Slot::Top, {{1, kill}, {2, top}}, {{1, kill}, {2, top}}},
        {"automatic slot emptied", {{4, start | kill}}, false, Slot::None, 4, Slot::Start, {{4, kill}}, {{4, kill}}},
        {"one emoticon on several automatic slots", {{4, start}}, false, Slot::None, 4, Slot::Kill, {{4, start | kill}}, {{4, start | kill}}},
        {"automatic to manual swap", {{1, start | top}, {2, left}}, true, Slot::Start, 1, Slot::Left, {{1, left}, {2, top | start}},
         {{1, left}, {2, top | start}}},
    };
    Collection_Emoticon* panel = OpenPanel({});
    ASSERT_NE(panel, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One panel serves all the cases; showing it again rebuilds the working copy and drops
        // what the previous case left behind.
        Reshow(*panel, *session, c.owned);
        if (c.pickFromSlot) {
            // With nothing picked, a tap on a filled slot picks its emoticon and also records
            // which slot it came from, which the swap depends on.
            SlotOf(*panel, c.from).Button->onClick.Invoke();
            Frames(1);
        } else {
            Pick(*panel, c.pick);
        }
        ASSERT_EQ(panel->PickedEmoticonId(), c.pick);
        // The first case expects no changes, yet Tap still waits for a request, so an empty one
        // must be sent as well.
        EXPECT_EQ(Tap(*panel, c.target), c.sent);
        for (const auto& [id, bits] : c.after) EXPECT_EQ(ModelBits(id), bits) << id;
    }
}

TEST_F(EmoticonPanelTest, AnUnownedPickAndARefusalLeaveTheArrangement) {
    Collection_Emoticon* panel = OpenPanel({{1, Bit(Slot::Top)}, {2, 0}});
    ASSERT_NE(panel, nullptr);
    // A cell of the not-owned view can be picked but not placed; the empty request still goes.
    panel->FilterToggle->SetIsOn(true);
    Pick(*panel, 3);
    EXPECT_EQ(Tap(*panel, Slot::Right), Changes{});
    EXPECT_EQ(SlotOf(*panel, Slot::Right).EmoticonId, -1);
    // Refused (the transport's time-out code too): the slots show the account's arrangement.
    panel->FilterToggle->SetIsOn(false);
    // Both rounds expect the same request from the same start, so the second passes only if the
    // first refusal was fully undone.
    for (MsgErrorCode code : {MsgErrorCode::ContentErrorFullRoomSlot, static_cast<MsgErrorCode>(1100)}) {
        Pick(*panel, 2);
        // Emoticon 1 goes to 0, no slot at all, because 2 takes the only one it had.
        EXPECT_EQ(Tap(*panel, Slot::Top, code), (Changes{{1, 0}, {2, Bit(Slot::Top)}}));
        EXPECT_EQ(ModelBits(1), Bit(Slot::Top));
        EXPECT_EQ(SlotOf(*panel, Slot::Top).EmoticonId, 1);
        // Entry 0 is emoticon 1, as the copy follows the account's order. The copy must be
        // restored along with the visible slots, or the next request would be worked out from the
        // refused arrangement.
        EXPECT_EQ(panel->WorkingCopy()[0].BitValueSlotNum, Bit(Slot::Top));
    }
}

}  // namespace
}  // namespace collectiontest
