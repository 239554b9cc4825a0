// The lobby widgets: the reward slot's states (background, check, claimable layer, tint and
// effects, the info mark, the Invalid group), the battle-token counter's format.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/LobbyWidgets.h"
#include "platform/engine/Animator.h"
#include "platform/engine/UIEffects.h"

namespace lobbytest {
namespace {

// The colour starts at the maximum itself and not above it: 4 of 5 stays plain, 5 of 5 is
// coloured. A value over the maximum is printed as it is, so 7 of 5 shows 7 and is not cut to 5.
TEST(ChargedBattleTokens, ValueInColourFromTheMaximum) {
    EXPECT_EQ(ChargedBattleTokenText::Format(4, 5), "4 / 5");
    EXPECT_EQ(ChargedBattleTokenText::Format(5, 5), "<color=#00FFB6>5</color> / 5");
    EXPECT_EQ(ChargedBattleTokenText::Format(7, 5), "<color=#00FFB6>7</color> / 5");
}

// Builds one reward slot by hand, with the child objects and references the slot works on, so that
// each test starts from a fresh slot.
class ItemRewardTest : public LobbyTest {
protected:
    using GameObject = engine::GameObject;
    using State = ItemReward::ClaimableState;
    ItemRewardTest() {
        GameObject& root = eng.CreateObject("Slot");
        root.MakeRect();
        slot = &root.AddComponent<ItemReward>();
        // Returns the image and not its object, so a caller can assign it to a slot field or reach
        // the object again to add more components, as the Frame does below.
        auto image = [](GameObject& parent, const char* name) -> engine::Image& {
            GameObject& go = parent.CreateChild(name);
            go.MakeRect();
            return go.AddComponent<engine::Image>();
        };
        slot->RewardBackground = engine::Ref<engine::Image>(&image(root, "Background"));
        slot->CurrencyIcon = engine::Ref<engine::Image>(&image(root, "CurrencyIcon"));
        GameObject& thumbs = root.CreateChild("Thumbnails");
        // The order matters: "Default" comes before "Spare", and the first name that is no reward
        // type becomes the Invalid group. With the two swapped, "Spare" would take that place and
        // the grouping test would fail.
        for (const char* name : {"Currency", "Default", "Pilot", "Spare"}) {
            GameObject& group = thumbs.CreateChild(name);
            image(group, "Thumbnail");
            // Starts switched off, so an enabled effect in the state test can only come from the
            // slot itself.
            image(group, "Frame").GetGameObject().AddComponent<engine::UIEffect>().SetEnabled(false);
            image(group, "Background");
        }
        slot->ItemThumbnailTransform = engine::Ref<GameObject>(&thumbs);
        slot->RewardCountText = engine::Ref<engine::Text>(&root.CreateChild("Count").AddComponent<engine::Text>());
        slot->ItemNameText = engine::Ref<engine::Text>(&root.CreateChild("Name").AddComponent<engine::Text>());
        slot->Check = engine::Ref<GameObject>(&root.CreateChild("Check"));
        slot->InfoMark = engine::Ref<GameObject>(&root.CreateChild("Info"));
        GameObject& layer = root.CreateChild("Claimable");
        layer.AddComponent<engine::Animator>();
        slot->ClaimableEffectLayer = engine::Ref<GameObject>(&layer);
    }
    // Id and name are the same in every record, so two records differ only in the type, info flag
    // and grade a test passes in.
    static std::shared_ptr<Utilities::Item::ItemUIDisplayData> Record(RewardType type, bool info, int grade = 0) {
        auto d = std::make_shared<Utilities::Item::ItemUIDisplayData>();
        d->RewardType = type;
        d->Id = 1;
        d->Name = "Reward_Name";
        d->InfoPopupCompatibility = info;
        d->Grade = grade;
        return d;
    }
    ItemReward* slot = nullptr;
};

TEST_F(ItemRewardTest, GroupsByChildNameWithTheFirstUnparsableAsInvalid) {
    slot->Initialize();
    const auto& groups = slot->ThumbnailGroups();
    ASSERT_EQ(groups.size(), 3u);  // Currency, Pilot and the Invalid group "Default"; "Spare" skipped
    EXPECT_EQ(groups.at(RewardType::Invalid).groupRoot->Name(), "Default");
    // A type without its own group shows the Invalid group, the name instead of the count.
    slot->SetDisplayData(Record(RewardType::Robot, false));
    EXPECT_EQ(slot->CurrentGroup()->groupRoot->Name(), "Default");
    EXPECT_TRUE(slot->ItemNameText->GetGameObject().ActiveSelf());
    EXPECT_FALSE(slot->RewardCountText->GetGameObject().ActiveSelf());
    // Choosing a group must also hide the others: Currency exists here but is not the one shown.
    EXPECT_FALSE(slot->ItemThumbnailTransform->Find("Currency")->ActiveSelf());
    // A second record on the same slot must undo the first one's choices, so the name hides again
    // and the count returns.
    slot->SetDisplayData(Record(RewardType::Currency, false));
    EXPECT_EQ(slot->CurrentGroup()->groupRoot->Name(), "Currency");
    EXPECT_TRUE(slot->RewardCountText->GetGameObject().ActiveSelf());
    EXPECT_TRUE(slot->CurrencyIcon->GetGameObject().ActiveSelf());
    EXPECT_FALSE(slot->ItemNameText->GetGameObject().ActiveSelf());
}

TEST_F(ItemRewardTest, StatesSetBackgroundMarksTintAndTheInfoMark) {
    // The record allows the info popup, so the info column below varies with the state alone.
    slot->SetDisplayData(Record(RewardType::Currency, true, 2));
    struct Case {
        State state;
        bool check, claimable, info, grey;
    };
    // The rows run in order on one slot, so each also checks that the row before left nothing
    // behind. LockedByPremiumPass follows BeenClaimed and must lose the check and the grey tint;
    // Unlocked comes after each of the two locked states and must drop the info mark.
    const Case cases[] = {
        {State::Locked, false, false, true, false},        {State::Unlocked, false, false, false, false},
        {State::Claimable, false, true, false, false},     {State::BeenClaimed, true, false, true, true},
        {State::LockedByPremiumPass, false, false, true, false}, {State::Unlocked, false, false, false, false},
    };
    const engine::Color grey{0.5f, 0.5f, 0.5f, 1};
    for (const Case& c : cases) {
        // Names the state in a failure message, since all rows share the same expectations.
        SCOPED_TRACE(static_cast<int>(c.state));
        slot->SetState(c.state);
        EXPECT_EQ(slot->State(), c.state);
        EXPECT_EQ(slot->Check->ActiveSelf(), c.check);
        EXPECT_EQ(slot->ClaimableEffectLayer->ActiveSelf(), c.claimable);
        EXPECT_EQ(slot->InfoMark->ActiveSelf(), c.info);
        engine::GameObject* thumb = slot->CurrentGroup()->groupRoot->Find("Thumbnail");
        // Compares two truth values: a row without grey only demands that the tint differs from
        // this exact grey, not a particular colour.
        EXPECT_EQ(thumb->GetComponent<engine::Image>()->GetColor() == grey, c.grey);
        EXPECT_EQ(slot->CurrentGroup()->groupRoot->Find("Frame")->GetComponent<engine::UIEffect>()->Enabled(), c.grey);
        EXPECT_EQ(slot->RewardCountText->GetColor() == grey, c.grey);
    }
    // Claimable twice restarts the claimable animation each time and changes nothing else.
    const int restarts = slot->ClaimableRestarts();
    // Counted from a baseline because the table has already passed through Claimable. The first
    // call comes from Unlocked, the last row, and the second repeats the current state; skipping
    // an unchanged state would give restarts + 1.
    slot->SetState(State::Claimable);
    slot->SetState(State::Claimable);
    EXPECT_EQ(slot->ClaimableRestarts(), restarts + 2);
    EXPECT_TRUE(slot->ClaimableEffectLayer->ActiveSelf());
}

}  // namespace
}  // namespace lobbytest
