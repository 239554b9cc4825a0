// The level-up confirm popup on the fake game server: hit points at both levels, whole-number
// skill values ("007" → "7", an empty next value), the value rows rebuilt per opening, the
// request (with the collectible key, and at a price of 0 whatever the gold), the tooltip when
// gold is short (shown once, nothing sent) and the analytics of a success.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Popup/LevelUpConfirmPopup/LevelUpConfirmPopup.h"
#include "client/System/Managers/PelkManager.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/PilotStructure.h"
#include "platform/pelk/ScriptedKit.h"

namespace lobbytest {
namespace {

// Builds one skill row. The grades keep their order, which matters because the popup shows the
// first one only.
SkillUITableRow Ui(int id, int skill, int level, std::vector<std::string> grades) {
    SkillUITableRow r;
    r.Id = id;
    r.SkillId = skill;
    r.Level = level;
    for (auto& g : grades) r.ValueGrade.push_back(rk::tables::TableString(g));
    return r;
}

// Each test starts with one owned pilot, 101 at level 1, whose skills are 11 and 12, and with a
// scripted kit that records the analytics calls.
class LevelUpConfirmPopupTest : public LobbyTest {
protected:
    LevelUpConfirmPopupTest() {
        // The constructor runs once per test, but the static initialiser registers the prefabs
        // only the first time; the comma expression merely supplies the value true.
        static const bool registered = (RegisterLevelUpConfirmPopup(), true);
        (void)registered;
        PilotTableRow row;
        row.UnitId = 101;
        row.ReleaseState = 2;
        row.HP = 1000;
        // The raw value 6553 of 65536 is slightly below 0.1. This is why level 2 gives 1099.99,
        // floored to 1099, and not 1100.
        row.HP_Lv = Real(0.1f, 6553);
        row.RakmoorSkill1 = 11;
        row.RakmoorSkill2 = 12;
        usertest::Load<PilotTable>({row});
        // Skill 12 deliberately has no row for level 2, which gives the case of a next value that
        // stays empty.
        usertest::Load<SkillUITable>({Ui(1, 11, 1, {"007"}), Ui(2, 11, 2, {"+12"}), Ui(3, 12, 1, {"1.5"})});
        kit = std::make_shared<pelk::ScriptedKit>();
        PelkManager::UseKit(kit);
        PelkManager::Instance()->SetIsInitialized(true);
        PilotData p(101);
        p.Lv = 1;
        session->Pilot->Entries = {p};
    }
    // The kit is set through a static call and would outlast the fixture, so it is taken out again
    // before the next test.
    ~LevelUpConfirmPopupTest() override { PelkManager::UseKit(nullptr); }
    // Connects and loads the lobby only if no UI controller is there yet, then lets one frame pass
    // between opening the popup and filling it. Returns null when a step fails, so callers assert
    // on the result.
    LevelUpConfirmPopup* Open(int cost, const std::string& key = "") {
        if (UIController::Instance() == nullptr) {
            Connect();
            if (LoadLobby() == nullptr) return nullptr;
        }
        auto* popup = dynamic_cast<LevelUpConfirmPopup*>(LobbyPages::OpenPopup(LevelUpConfirmPopup::ResourcePath));
        if (popup == nullptr) return nullptr;
        Frames(1);
        popup->SetUnitLevelConfirmPopup(101, key, cost);
        return popup;
    }
    // Collects the texts in child order, current value before next, and includes inactive ones, so
    // a hidden leftover row would show up too.
    static std::vector<std::string> Values(const engine::GameObject& container) {
        std::vector<std::string> out;
        for (engine::Text* t : container.GetComponentsInChildren<engine::Text>(true)) out.push_back(t->GetText());
        return out;
    }
    std::shared_ptr<pelk::ScriptedKit> kit;
};

TEST_F(LevelUpConfirmPopupTest, TextsAndRows) {
    LevelUpConfirmPopup* popup = Open(100);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CurrentLevelText->GetText(), "1");
    EXPECT_EQ(popup->NextLevelText->GetText(), "2");
    EXPECT_EQ(popup->CurrentHpText->GetText(), "1000");  // level 1: the base
    EXPECT_EQ(popup->NextHpText->GetText(), "1099");     // 1000 × (1 + 6553 / 65536), floored
    EXPECT_EQ(Values(*popup->Skill1), (std::vector<std::string>{"7", "12"}));
    EXPECT_EQ(Values(*popup->Skill2), (std::vector<std::string>{"1.5", ""}));  // not whole: as written; no next row
    // Filling the same popup a second time must replace the rows, not add to them. The children
    // are counted a frame later, which gives the old rows time to go.
    popup->SetUnitLevelConfirmPopup(101, "", 100);
    Frames(1);
    EXPECT_EQ(popup->skillValues.size(), 2u);
    EXPECT_EQ(popup->Skill1->GetComponentsInChildren<engine::Text>(true).size(), 2u);  // one row
    EXPECT_EQ(LevelUpConfirmPopup::GetSkillValue({}, 1), std::nullopt);
}

TEST_F(LevelUpConfirmPopupTest, GoldCheckRequestAndAnalytics) {
    // One gold less than the price of 100, so the check is tried right at its edge.
    session->Currency->Set(CurrencyType::Gold, 99);
    LevelUpConfirmPopup* popup = Open(100);
    ASSERT_NE(popup, nullptr);
    popup->LevelUp();
    EXPECT_TRUE(popup->CurrencyTooltip->GetGameObject().ActiveSelf());
    popup->LevelUp();  // already shown: unchanged
    EXPECT_TRUE(popup->CurrencyTooltip->GetGameObject().ActiveSelf());
    // A request sent by mistake would need some frames to reach the server; checking at once could
    // pass too early.
    Frames(5);
    EXPECT_TRUE(Received<C2G::PilotLevelUpReq>().empty());

    C2G::PilotLevelUpRes reply;
    auto& base = rk::proto::EnsurePresent(reply.pilotBaseInfo);
    base.PilotMasterID = 101;
    base.Level = 2;
    // The reply has to be in place before the LevelUp call that sends the request.
    server.ReplyTo(MsgType::CtoG_PilotLevelUpReq, reply);
    popup->SetUnitLevelConfirmPopup(101, "nft-7", 0);  // free: sent whatever the gold
    EXPECT_FALSE(popup->CurrencyTooltip->GetGameObject().ActiveSelf());
    popup->LevelUp();
    // The analytics call follows the server's reply, so once it is counted the request has surely
    // been received and can be read.
    ASSERT_TRUE(StepUntil([&] { return kit->CountOf("SendAnalyticsLog") == 1; }));
    const auto sent = Received<C2G::PilotLevelUpReq>();
    // Exactly one request in the whole test: the two refused confirmations before it must not have
    // sent anything.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].pilotMasterID, 101);
    EXPECT_EQ(rk::proto::OrDefault(sent[0].nftKeyId), "nft-7");
    for (const auto& c : kit->Calls())
        if (c.name == "SendAnalyticsLog") {
            EXPECT_EQ(c.detail, "category=\"pub_levelup_log\", level_up_type=\"medusa\"");
        }
}

}  // namespace
}  // namespace lobbytest
