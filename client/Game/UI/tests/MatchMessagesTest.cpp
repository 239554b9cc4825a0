// The kill log, the announcer banners, the message strips, the ping panel, the emoticon panel
// and bubble, and the ping bubble, on a hand-stepped engine over a small frame.
#include <gtest/gtest.h>

#include "client/Game/UI/CommonMessage.h"
#include "client/Game/UI/Emoticon.h"
#include "client/Game/UI/EmoticonPanel.h"
#include "client/Game/UI/IngameCanvas.h"
#include "client/Game/UI/LocalInput.h"
#include "client/Game/UI/MiniMap.h"
#include "client/Game/UI/KillLog.h"
#include "client/Game/UI/MatchMessagesCanvas.h"
#include "client/Game/UI/PingBubble.h"
#include "client/Game/UI/PingPanel.h"
#include "client/Game/UI/SystemMessage.h"
#include "client/Game/UI/tests/MessagesFixture.h"
#include "client/System/GameSettings.h"
#include "client/System/Strings.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

namespace match_messages_test {
namespace {

using hudtest::At;

class MatchMessagesTest : public hudtest::MessagesFixture {};

// ---- the HUD canvas ---------------------------------------------------------------------------------

TEST_F(MatchMessagesTest, TheCanvasCopyHoldsThePanelsWiredToItsOwnParts) {
    // Registers the canvas and then the message panels, once per process. Both have to be done
    // before the prefab is loaded, or the copy would lack the panels.
    static const bool registered = (ingamecanvas::RegisterIngameCanvas(), matchmessages::RegisterMatchMessagesUI(), true);
    (void)registered;
    const engine::GameObject* prefab = eng.GetResources().LoadPrefab(ingamecanvas::IngameCanvasPath);
    ASSERT_NE(prefab, nullptr);
    engine::GameObject& hud = engine::Instantiate(*prefab);
    Frames(1);
    const engine::Canvas* own = hud.GetComponent<engine::Canvas>();
    // Null counts as not in the HUD, so these checks also catch a panel that was not found.
    // Passing true includes inactive parents.
    auto inHud = [&](const engine::Component* c) { return c && c->GetGameObject().GetComponentInParent<engine::Canvas>(true) == own; };
    // Climbs until the parent is the HUD root, so the result is the name of the top-level group
    // that holds the component.
    auto group = [&](const engine::Component* c) {
        const engine::GameObject* o = &c->GetGameObject();
        while (o->Parent() && o->Parent() != &hud) o = o->Parent();
        return o->Name();
    };

    KillLog* log = hud.GetComponentInChildren<KillLog>(true);
    auto* messages = hud.GetComponentInChildren<CommonMessageController>(true);
    SystemMessage* strip = hud.GetComponentInChildren<SystemMessage>(true);
    MiniMap* map = hud.GetComponentInChildren<MiniMap>(true);
    PingPanel* pings = hud.GetComponentInChildren<PingPanel>(true);
    EmoticonPanel* emoticons = hud.GetComponentInChildren<EmoticonPanel>(true);
    // Has to be fatal, since the lines below dereference all six pointers.
    ASSERT_TRUE(inHud(log) && inHud(messages) && inHud(strip) && inHud(map) && inHud(pings) && inHud(emoticons));
    EXPECT_EQ(group(log), ingamecanvas::InfoAndAlertGroupName);
    EXPECT_EQ(group(messages), ingamecanvas::InfoAndAlertGroupName);
    EXPECT_EQ(group(strip), ingamecanvas::InfoAndAlertGroupName);
    EXPECT_EQ(group(map), ingamecanvas::MiniMapGroupName);
    EXPECT_EQ(group(emoticons), ingamecanvas::InputGroupName);
    // The ping panel comes to the front of the expanded minimap, its sibling.
    EXPECT_EQ(pings->GetGameObject().Parent(), map->GetGameObject().Parent());
    // Expanding the map changes the sibling order. The higher index is drawn later and so lies in
    // front.
    map->Toggle_MapSize();
    EXPECT_GT(pings->GetGameObject().GetSiblingIndex(), map->GetGameObject().GetSiblingIndex());
    // The copies point at their own parts, not the template's.
    EXPECT_TRUE(inHud(log->ItemSource->GetComponent<KillLogItem>()));
    EXPECT_TRUE(inHud(map->Big.Get()) && inHud(map->PlayerIconSource->GetComponent<engine::Image>()));
    EXPECT_TRUE(inHud(pings->PingButtonGroups[3].Icon.Get()));
    EXPECT_NE(messages->Banner(CommonMessageType::Center), nullptr);
    // The registry has to hand out this copy's panels, as other code reaches them through their
    // interfaces.
    EXPECT_EQ(HudRegistry::Service<IKillLog>(), log);
    EXPECT_EQ(HudRegistry::Service<ICommonMessageController>(), messages);
    EXPECT_EQ(HudRegistry::Service<IMiniMap>(), map);
    EXPECT_EQ(MiniMap::Instance(), map);

    // The canvas's local input's team pings reach the strip.
    LocalInput* input = hud.GetComponentInChildren<LocalInput>(true);
    ASSERT_NE(input, nullptr);
    PingMessageData line;
    line.PingType = PingType::Retreat;
    // The text is on the strip as soon as the call returns; no frame is stepped in between.
    input->OnTeamPing(line);
    EXPECT_EQ(strip->Item->MessageText->GetText(), Strings::Get("PingLog_Retreat"));

    // The bubbles come from the in-match pool.
    IPingBubble* bubble = HudRegistry::Fetch<IPingBubble>();
    ASSERT_NE(bubble, nullptr);
    EXPECT_NE(dynamic_cast<PingBubble*>(bubble)->Icon.Get(), nullptr);
    // Each fetched bubble is given back, so the pool does not end the test with one still lent
    // out.
    HudRegistry::Release(bubble);
    IEmoticonBubble* emoticon = HudRegistry::Fetch<IEmoticonBubble>();
    ASSERT_NE(emoticon, nullptr);
    HudRegistry::Release(emoticon);
}

// ---- kill log -------------------------------------------------------------------------------------

TEST_F(MatchMessagesTest, KillLogKeepsTenLinesNewestAtTheBottom) {
    engine::GameObject& holder = Holder();
    KillLog& log = matchmessages::BuildKillLog(holder);
    holder.SetActive(true);
    KillLogItem::Item a{nullptr, "a", 0, "first"}, b{nullptr, "b", 0, "b"};
    // Ten lines fill the log. The first one has its own text, so its removal can be seen when the
    // eleventh arrives.
    for (int i = 0; i < 10; ++i) log.Add(i == 0 ? a : b, b, 0);
    ASSERT_EQ(log.ActiveLines().size(), 10u);
    EXPECT_EQ(log.ActiveLines().front()->LeftText->GetText(), "first");
    KillLogItem::Item newest{nullptr, "n", 1, "newest"};
    // The last argument picks the mark: 1 shows the knockdown icon, while 0 shows the kill icon in
    // the event test below.
    log.Add(newest, b, 1);
    const auto lines = log.ActiveLines();
    // The list from ActiveLines runs from oldest to newest, so the dropped line leaves at the
    // front and the new one is at the back.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_NE(lines.front()->LeftText->GetText(), "first");
    EXPECT_EQ(lines.back()->LeftText->GetText(), "newest");
    EXPECT_EQ(lines.back()->MarkName(), "ingame_knockdown_icon");
    EXPECT_EQ(lines.back()->LeftText->GetColor(), KillLogItem::OwnColor);

    // Each line fades in 0.1 s, holds 2.9 s, fades out 0.5 s and goes back.
    Frames(1, 0.05);
    // 0.05 s into a fade of 0.1 s is half visible.
    EXPECT_NEAR(lines.back()->CanvasGroup->Alpha(), 0.5f, 1e-3);
    // 28 steps bring the time to 2.85 s, just before the hold ends at 3.0 s. Seven more reach 3.55
    // s, past the end of the fade-out at 3.5 s.
    Frames(28, 0.1);
    EXPECT_FLOAT_EQ(lines.back()->CanvasGroup->Alpha(), 1);
    Frames(7, 0.1);
    EXPECT_TRUE(log.ActiveLines().empty());
}

TEST_F(MatchMessagesTest, KillLogLinesFromEvents) {
    engine::GameObject& holder = Holder();
    KillLog& log = matchmessages::BuildKillLog(holder);
    holder.SetActive(true);
    // The expected texts are the account names, so showing names is switched on before any line is
    // added.
    GameSettings::IngameNameVisible().Set(true);

    // The danger zone knocks the local player down.
    const lockstep::EntityRef zoneEntity = frame->Create();
    Sim::DangerZone zone;
    zone.EntityRef = zoneEntity;
    // The entity counts as the danger zone because of this component; a bare entity would give no
    // line, as the end of this test shows.
    frame->Add(zoneEntity, zone);
    log.Add(*frame, zoneEntity, players[0], 1);
    ASSERT_EQ(log.ActiveLines().size(), 1u);
    KillLogItem* line = log.ActiveLines().back();
    EXPECT_EQ(line->LeftText->GetText(), Strings::Get("DangerZone"));
    EXPECT_EQ(line->RightText->GetText(), "player0");
    EXPECT_EQ(line->RightText->GetColor(), KillLogItem::OwnColor);
    EXPECT_EQ(line->LeftText->GetColor(), engine::Color::White());
    EXPECT_EQ(line->MarkName(), "ingame_knockdown_icon");
    EXPECT_EQ(log.LastSoundPath(), "Audios/Game/sfx_knockdown_1.ogg");

    // A player kills another: names are the account names, the enemy is white.
    log.Add(*frame, players[1], players[2], 0);
    // Fetched again, since the new line is a different item at the back of the list.
    line = log.ActiveLines().back();
    EXPECT_EQ(line->LeftText->GetText(), "player1");
    EXPECT_EQ(line->MarkName(), "ingame_kill_icon");
    EXPECT_EQ(log.LastSoundPath(), "Audios/Game/sfx_kill_1.ogg");

    // A killer of none of the four kinds: no line and no sound.
    const std::size_t before = log.ActiveLines().size();
    const lockstep::EntityRef nobody = frame->Create();
    log.Add(*frame, nobody, players[1], 0);
    // Here the killer is valid but the victim is missing, which stops the line as well. The sound
    // path stays that of the last real kill.
    log.Add(*frame, players[1], lockstep::EntityRef::None, 0);
    EXPECT_EQ(log.ActiveLines().size(), before);
    EXPECT_EQ(log.LastSoundPath(), "Audios/Game/sfx_kill_1.ogg");
}

// ---- announcer banners ----------------------------------------------------------------------------

TEST_F(MatchMessagesTest, BannerTimeline) {
    engine::GameObject& holder = Holder();
    CommonMessageController& controller = matchmessages::BuildCommonMessages(holder);
    holder.SetActive(true);
    CommonMessage* banner = controller.Banner(CommonMessageType::Announcer);
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(controller.Banner(CommonMessageType::Center), nullptr);
    auto args = [](const char* text) {
        CommonMessageArgs a;
        a.text = text;
        a.icon = "Announcer";
        return a;
    };
    // Steps of 0.1 s until the banner of `text` starts fading out; the seconds from its fade-in's end.
    auto shownFor = [&](const std::string& text) {
        // Each loop has a limit of 200 steps, or 20 s, so a banner that does not come fails the
        // test instead of hanging it. Showing() can be null between banners and is checked before
        // its text is read.
        for (int i = 0; i < 200 && !(banner->Showing() && banner->Showing()->Args.text == text); ++i) Frames(1, 0.1);
        for (int i = 0; i < 200 && banner->CurrentPhase() == CommonMessage::Phase::FadeIn; ++i) Frames(1, 0.1);
        double t = 0;
        // Counts the display phase alone; the fade-in is stepped through first and the fade-out
        // ends the count.
        for (int i = 0; i < 200 && banner->CurrentPhase() == CommonMessage::Phase::Display; ++i) {
            Frames(1, 0.1);
            t += 0.1;
        }
        return t;
    };
    controller.Enqueue(args("alone"));
    // The tolerance is one step of 0.1 s and a little for rounding, as the phase can change
    // anywhere within a step.
    EXPECT_NEAR(shownFor("alone"), 3.0, 0.11);

    // Two queued: the first shows 2.1 s, the second its full 3.0 s.
    controller.Enqueue(args("one"));
    // Queued before the first banner shows, because a waiting message is what shortens the display
    // from 3.0 s to 2.1 s.
    controller.Enqueue(args("two"));
    EXPECT_NEAR(shownFor("one"), 2.1, 0.11);
    EXPECT_NEAR(shownFor("two"), 3.0, 0.11);

    // A follow-up shows after its message, before messages that wait.
    controller.Enqueue(args("multi"));
    // "later" is added after the follow-up, but the follow-up would also have to pass messages
    // that were already waiting.
    controller.EnqueueContinue(args("follow-up"));
    controller.Enqueue(args("later"));
    shownFor("multi");
    // shownFor returns as the fade-out begins, so three more steps carry the banner over to the
    // next message.
    Frames(3, 0.1);
    ASSERT_NE(banner->Showing(), nullptr);
    EXPECT_EQ(banner->Showing()->Args.text, "follow-up");
    // The args set no background colour, and the banner fills in its default one.
    EXPECT_EQ(banner->Showing()->Args.backgroundColor, banner->colorDefault);

    // Nothing moves while the match is not playing.
    hub->playing = false;
    const auto phase = banner->CurrentPhase();
    // 5 s is longer than a whole display of 3.0 s, so a banner that kept running would have
    // changed phase.
    Frames(50, 0.1);
    EXPECT_EQ(banner->CurrentPhase(), phase);
}

// More banners than the queue keeps slots for, with texts longer than the kept room and shorter
// than the one before: each shows in its order with its own text, on the banner and in its text.
TEST_F(MatchMessagesTest, BannersPastTheKeptSlotsAndRoomShowInOrderWithTheirOwnTexts) {
    engine::GameObject& holder = Holder();
    CommonMessageController& controller = matchmessages::BuildCommonMessages(holder);
    holder.SetActive(true);
    CommonMessage* banner = controller.Banner(CommonMessageType::Announcer);
    ASSERT_NE(banner, nullptr);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < CommonMessage::KeptMessages + 3; ++i) {
        // Indexes 0, 3, 6 and so on get a text 40 bytes over the kept room; the others are short,
        // such as 4 and 5 bytes for 1 and 2. A short text after a long one would show leftovers if
        // the old end were not cut off.
        const std::size_t length = i % 3 == 0 ? CommonMessage::KeptTextBytes + 40 : 3 + i;
        // Each text repeats a letter of its own, so its first character and its length are enough
        // to recognise it.
        texts.push_back(std::string(length, static_cast<char>('a' + i)));
    }
    // The second round uses the slots again after the queue has run empty, with room left over
    // from the first round's texts.
    for (int round = 0; round < 2; ++round) {
        for (const std::string& t : texts) {
            CommonMessageArgs a;
            a.text = t;
            a.icon = "Announcer";
            controller.Enqueue(a);
        }
        // Read before any frame is stepped, so all the texts are still counted, including those
        // beyond the kept slots.
        EXPECT_EQ(banner->QueuedCount(), texts.size());
        for (const std::string& t : texts) {
            // The sizes are compared first, so index 0 is read when the shown text is known not to
            // be empty.
            for (int i = 0; i < 400 && !(banner->Showing() && banner->Showing()->Args.text.size() == t.size() &&
                                         banner->Showing()->Args.text[0] == t[0]);
                 ++i)
                Frames(1, 0.1);
            ASSERT_NE(banner->Showing(), nullptr) << "round " << round;
            EXPECT_EQ(banner->Showing()->Args.text, t) << "round " << round;
            ASSERT_NE(banner->MessageText.Get(), nullptr);
            EXPECT_EQ(banner->MessageText->GetText(), t) << "round " << round;
        }
        // Waits for the last banner to leave, so that the next round starts with nothing on show.
        for (int i = 0; i < 100 && banner->Showing(); ++i) Frames(1, 0.1);
        EXPECT_EQ(banner->Showing(), nullptr) << "round " << round;
    }
}

// ---- message strips -------------------------------------------------------------------------------

TEST_F(MatchMessagesTest, StripQueueAndForcedChange) {
    engine::GameObject& holder = Holder();
    SystemMessage& strip = matchmessages::BuildPingStrip(holder);
    holder.SetActive(true);
    Frames(1);
    SystemMessageItem* item = strip.Item.Get();
    auto message = [](const char* text, float seconds, bool force) {
        auto m = std::make_shared<MessageData>();
        m->Message = text;
        m->MinDurationSec = seconds;
        m->IsForceChange = force;
        return m;
    };
    // The first message shows at once and the second waits behind it. The 0.5 is the fade-in time,
    // separate from the message's own minimum of 1 s.
    strip.AddMessage(message("a", 1, false), 0.5f);
    strip.AddMessage(message("b", 1, false), 0.5f);
    EXPECT_EQ(item->MessageText->GetText(), "a");
    // After 0.5 s "a" is fully visible. At 1.1 s its minimum of 1 s is over and "b" takes its
    // place; at 2.1 s "b" is done too and the strip has no messages left.
    Frames(5, 0.1);
    EXPECT_NEAR(item->CanvasGroup->Alpha(), 1, 1e-4);
    Frames(6, 0.1);
    EXPECT_EQ(item->MessageText->GetText(), "b");
    Frames(10, 0.1);
    EXPECT_FALSE(strip.HasMessages());
    Frames(11, 0.1);
    EXPECT_FLOAT_EQ(item->CanvasGroup->Alpha(), 0);  // faded out over 1 s after the last

    // A forced change empties the queue and shows at once.
    strip.AddMessage(message("x", 5, false), 0.1f);
    strip.AddMessage(message("y", 5, false), 0.1f);
    strip.AddMessage(message("now", 5, true), 0.1f);
    // The message on show is counted as queued, so 1 means that "now" is there and both "x" and
    // "y" are gone.
    EXPECT_EQ(strip.QueuedCount(), 1u);
    EXPECT_EQ(item->MessageText->GetText(), "now");

    // Ignored while the strip is not active.
    strip.GetGameObject().SetActive(false);
    // Even a forced message is dropped here, so it does not appear later when the strip is active
    // again.
    strip.AddMessage(message("hidden", 5, true), 0.1f);
    EXPECT_EQ(item->MessageText->GetText(), "now");
}

TEST_F(MatchMessagesTest, PingLines) {
    engine::GameObject& holder = Holder();
    SystemMessage& strip = matchmessages::BuildPingStrip(holder);
    holder.SetActive(true);
    // The ping strip has to carry the item type that shows a portrait; a plain item would make the
    // cast null.
    auto* item = dynamic_cast<PingMessageItem*>(strip.Item.Get());
    ASSERT_NE(item, nullptr);
    struct Case {
        std::int32_t type;
        const char* key;  // null: the empty base text
        engine::Color color;
    };
    // Types 5 and 0 have no line of their own. Their text becomes empty, and their colour is not
    // checked.
    for (const Case& c : {Case{1, "PingLog_Combat", {1, 0.34f, 0.4f, 1}}, Case{2, "PingLog_Assemble", {0.156f, 0.69f, 1, 1}},
                          Case{3, "PingLog_Retreat", {0, 0.92f, 0.17f, 1}}, Case{4, "PingLog_Help", {1, 0.91f, 0.15f, 1}},
                          Case{5, nullptr, {}}, Case{0, nullptr, {}}}) {
        // Marks the text beforehand, so an empty result proves that it was cleared and not just
        // left alone.
        item->MessageText->SetText("stale");
        auto m = std::make_shared<PingMessageData>();
        m->PilotId = 11;
        m->PingType = static_cast<PingType>(c.type);
        strip.AddMessage(m, PingMessageData::FadeInSeconds);
        EXPECT_EQ(item->PortraitPath(), "Sprites/pilot_11") << c.type;
        EXPECT_EQ(item->MessageText->GetText(), c.key ? Strings::Get(c.key) : std::string()) << c.type;
        if (c.key) {
            EXPECT_EQ(item->MessageText->GetColor(), c.color) << c.type;
        }
    }
    EXPECT_EQ(strip.QueuedCount(), 1u);  // each ping line replaces the one before
}

// ---- ping panel -----------------------------------------------------------------------------------

class PingPanelTest : public MatchMessagesTest {
protected:
    // The panel is built before its holder is activated, and one frame passes before a test taps
    // it.
    PingPanelTest() {
        engine::GameObject& holder = Holder();
        panel = &matchmessages::BuildPingPanel(holder);
        holder.SetActive(true);
        Frames(1);
    }
    // Types count from 1 and the groups from 0, so type 4 is the group at index 3. The handler is
    // called directly, without a pointer event. A type of 0 would wrap to a huge index.
    void Tap(int type = 1) { panel->OnClickPingButton(panel->PingButtonGroups[static_cast<std::size_t>(type - 1)]); }
    PingPanel* panel = nullptr;
};

TEST_F(PingPanelTest, ThirdPingInTheWindowLocksForFifteenSeconds) {
    // Both numbers are exact in fixed point and in float, so the payload can be compared for
    // equality further down.
    frame->Get<lockstep::Transform2D>(players[0])->Position = At(2.5, -1.25);
    Tap(1);
    // The taps fall at 0, 2 and 4 s, inside one window of 5 s, so the third one locks the panel.
    // That third ping is still sent.
    Frames(20, 0.1);
    Tap(2);
    Frames(20, 0.1);
    Tap(4);
    ASSERT_EQ(hub->sent.size(), 3u);
    EXPECT_FALSE(panel->CanSelectPingButtons());
    EXPECT_EQ(panel->PingButtonGroups[0].Icon->Grayscale->GrayscaleFactor(), 1);
    // A tap during the lock sends nothing, so the number sent stays at 3.
    Tap(1);
    EXPECT_EQ(hub->sent.size(), 3u);

    // The payload: five typed keys in order.
    const auto& [code, data] = hub->sent[2];
    EXPECT_EQ(code, 1);
    const room::ValueMap* m = data.AsMap();
    ASSERT_NE(m, nullptr);
    std::vector<std::string> keys;
    for (const auto& kv : *m) keys.push_back(kv.first);
    // The names are not in alphabetical order, so the map has to keep the order in which they were
    // put in.
    EXPECT_EQ(keys, (std::vector<std::string>{"PositionX", "PositionY", "PingType", "PilotId", "Team"}));
    const std::optional<PingEvent> e = PingEvent::TryRead(data);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->PositionX, 2.5f);
    EXPECT_EQ(e->PositionY, -1.25f);
    EXPECT_EQ(e->PingType, PingType::Help);
    EXPECT_EQ(e->PilotId, 10);
    EXPECT_EQ(e->Team, 1);

    // 14.9 s after the third ping the panel is still locked; two more steps make 15.1 s and free
    // it.
    Frames(149, 0.1);
    EXPECT_FALSE(panel->CanSelectPingButtons());
    Frames(2, 0.1);
    EXPECT_TRUE(panel->CanSelectPingButtons());
    EXPECT_EQ(panel->PingButtonGroups[0].Icon->Grayscale->GrayscaleFactor(), 0);
}

TEST_F(PingPanelTest, WindowRestartsAfterFiveSeconds) {
    Tap();
    Tap();
    EXPECT_EQ(panel->PingCount(), 2);
    // 5.1 s is just past the window, so the count falls back to 0. The two taps that follow make
    // it 2 again, one short of the lock, and all four pings are sent.
    Frames(51, 0.1);
    EXPECT_EQ(panel->PingCount(), 0);
    Tap();
    Tap();
    EXPECT_TRUE(panel->CanSelectPingButtons());
    EXPECT_EQ(hub->sent.size(), 4u);
}

TEST_F(PingPanelTest, SentOnlyWhileJoinedAndPanelLeavesOutsidePlaying) {
    hub->joined = false;
    Tap();
    EXPECT_TRUE(hub->sent.empty());
    // A ping made while not joined is not sent but still counts towards the lock.
    EXPECT_EQ(panel->PingCount(), 1);
    hub->followed = lockstep::EntityRef::None;
    Tap();
    EXPECT_EQ(panel->PingCount(), 1);  // nothing followed: ignored
    hub->OnLocalGameStateChanged(3);
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
}

// ---- emoticons ------------------------------------------------------------------------------------

TEST(EmoticonPanelTest, IndexOfAngleAndPoint) {
    struct Case {
        float angle;
        int index;
    };
    // A sector includes its upper edge but not its lower one: above -45 up to 45 is slot 3, above
    // 45 up to 135 is slot 0, and above -135 up to -45 is slot 4. Slot 1 takes what lies beyond
    // 135 and down to -135. Angles outside the range, -180 itself and 400, fall back to the
    // centre, slot 2.
    for (const Case& c : {Case{0, 3}, Case{45, 3}, Case{45.01f, 0}, Case{135, 0}, Case{135.01f, 1}, Case{180, 1}, Case{-180, 2},
                          Case{-135, 1}, Case{-134.99f, 4}, Case{-45, 4}, Case{-44.99f, 3}, Case{400, 2}})
        EXPECT_EQ(EmoticonPanel::GetIndex(c.angle), c.index) << c.angle;
    EXPECT_EQ(EmoticonPanel::IndexOfLocalPoint({30, 40}), 2);  // 50 units away: still the centre
    // One unit past the radius of 50 the direction decides: straight up is 90 degrees, slot 0. The
    // point to the left below is 180 degrees, slot 1.
    EXPECT_EQ(EmoticonPanel::IndexOfLocalPoint({0, 51}), 0);
    EXPECT_EQ(EmoticonPanel::IndexOfLocalPoint({-60, 0}), 1);
}

TEST_F(MatchMessagesTest, EmoticonPanelSendsThePickedSlot) {
    engine::GameObject& holder = Holder();
    EmoticonPanel& panel = matchmessages::BuildEmoticonPanel(holder);
    holder.SetActive(true);
    engine::PointerEventData e;
    panel.OnPointerDown(e);
    EXPECT_TRUE(panel.ImagesRoot->ActiveSelf());
    // A press starts on the centre slot, so letting go without moving would pick that one.
    EXPECT_EQ(panel.LatestIndex(), 2);
    EXPECT_TRUE(panel.Emoticons[2].Select->ActiveSelf());
    panel.AccentEmoticon(4);
    // Moving to another slot has to switch off the old highlight, since each slot has its own
    // Select object.
    EXPECT_FALSE(panel.Emoticons[2].Select->ActiveSelf());
    panel.OnPointerUp(e);
    EXPECT_FALSE(panel.ImagesRoot->ActiveSelf());
    // The picked slot is sent as a bit, not as an index: slot 4 is 1 << 4 = 16, to which 100 is
    // added here.
    EXPECT_EQ(hub->emoticons, (std::vector<std::int32_t>{100 + 16}));  // Bottom's slot bit
    // -1 means that no slot is picked, so the next press starts afresh.
    EXPECT_EQ(panel.LatestIndex(), -1);
}

TEST_F(MatchMessagesTest, TheHighlightedEmoticonPlaysItsFrames) {
    engine::GameObject& holder = Holder();
    EmoticonPanel& panel = matchmessages::BuildEmoticonPanel(holder);
    holder.SetActive(true);
    Frames(1);
    ASSERT_EQ(panel.Emoticons.size(), 5u);
    auto sprite = [] { return std::make_shared<engine::Sprite>(); };
    for (auto& entry : panel.Emoticons) {
        ASSERT_TRUE(entry.Frames);
        // Every slot gets three sprites, as an animation with a single frame could not show that
        // its index moves.
        entry.Frames->SetFrames(std::vector<std::shared_ptr<engine::Sprite>>{sprite(), sprite(), sprite()});
    }
    auto playing = [&] {
        std::vector<bool> out;
        for (auto& entry : panel.Emoticons) out.push_back(entry.Frames->IsPlaying);
        return out;
    };
    engine::PointerEventData e;
    panel.OnPointerDown(e);  // the centre
    EXPECT_EQ(playing(), (std::vector<bool>{false, false, true, false, false}));
    // The 0.4 s are long enough for the index to leave 0, so the reset checked below is a real
    // change.
    Frames(4, 0.1);  // the frames move on while it stays highlighted
    EXPECT_GT(panel.Emoticons[2].Frames->Index(), 0);
    panel.AccentEmoticon(0);
    EXPECT_EQ(playing(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(panel.Emoticons[2].Frames->Index(), 0);  // stopped on its still frame
    panel.OnPointerUp(e);
    // Closing the panel stops the animation that was still running, so that none plays on unseen.
    EXPECT_EQ(playing(), (std::vector<bool>(5, false)));
}

TEST_F(MatchMessagesTest, EmoticonBubble) {
    EmoticonTableRow frames, empty;
    frames.EmoticonID = 1;
    frames.Emoticon_Resource = {"f0", "f1"};
    empty.EmoticonID = 2;
    // The table holds ids 1 and 2. Row 2 has no pictures, and id 99 has no row at all, which are
    // two different cases for the bubble.
    rk::tables::TableSlot<EmoticonTable>::value = std::make_shared<const EmoticonTable>(std::vector<EmoticonTableRow>{frames, empty});
    engine::GameObject& holder = Holder();
    engine::GameObject& o = holder.CreateChild("Bubble");
    matchmessages::BuildEmoticonBubble(o);
    holder.SetActive(true);
    Emoticon* bubble = o.GetComponent<Emoticon>();
    engine::GameObject& target = canvas->CreateChild("Target");

    bubble->Initialize(target.GetTransform(), {0, 0, 7.5f}, 99);  // no row: as it was
    EXPECT_TRUE(o.ActiveSelf());
    // -1 means that no frame has been shown yet.
    EXPECT_EQ(bubble->CurrentFrame(), -1);

    bubble->Initialize(target.GetTransform(), {0, 0, 7.5f}, 1);
    Frames(1, 0.1);
    EXPECT_EQ(bubble->CurrentFrame(), 0);
    Frames(30, 0.1);  // 3 repeats of 1 s
    EXPECT_TRUE(bubble->IsFading());
    Frames(2, 0.1);
    EXPECT_TRUE(o.ActiveSelf());  // fading over 0.2 s, hidden the frame after
    Frames(3, 0.1);
    EXPECT_FALSE(o.ActiveSelf());

    // The bubble hid itself after its fade, so it is switched on again; otherwise the check below
    // would pass without Initialize doing anything.
    o.SetActive(true);
    bubble->Initialize(target.GetTransform(), {0, 0, 7.5f}, 2);  // no frames: hidden at once
    EXPECT_FALSE(o.ActiveSelf());
}

// ---- ping bubble ----------------------------------------------------------------------------------

TEST_F(MatchMessagesTest, PingBubbleSequenceAndRestart) {
    engine::GameObject& holder = Holder();
    engine::GameObject& o = holder.CreateChild("PingBubble");
    matchmessages::BuildPingBubble(o);
    holder.SetActive(true);
    PingBubble* bubble = o.GetComponent<PingBubble>();
    engine::GameObject& target = canvas->CreateChild("Target");
    target.GetTransform().SetPosition({10, 0, 20});

    bubble->Show(target.GetTransform(), {2.5f, 0, 4.5f}, 3);
    EXPECT_EQ(bubble->Icon->SpriteName(), "ingame_ping_dissolve");
    // The target's position and the offset add up to (12.5, 0, 24.5), and the ground's x and z
    // become the bubble's x and y.
    EXPECT_EQ(o.GetTransform().LocalPosition(), (engine::Vector3{12.5f, 24.5f, 0}));
    // Half of a fade-in of 0.1 s, so the bubble is half visible.
    Frames(1, 0.05);
    EXPECT_NEAR(bubble->CanvasGroup->Alpha(), 0.5f, 1e-4);
    Frames(20, 0.1);
    EXPECT_FLOAT_EQ(bubble->CanvasGroup->Alpha(), 1);
    bubble->Show(target.GetTransform(), {2.5f, 0, 4.5f}, 7);  // restarts; an unknown type keeps the icon
    EXPECT_EQ(bubble->Icon->SpriteName(), "ingame_ping_dissolve");
    // The restart puts the alpha back to 0 at once, before a frame is stepped.
    EXPECT_EQ(bubble->CanvasGroup->Alpha(), 0);
    // The bubble lives about 5 s from the latest Show: it is still there after 4.9 s and gone
    // after 5.1 s. Counted from the first Show it would be 6.95 s here, so a restart that kept the
    // old clock would have hidden it already.
    Frames(49, 0.1);
    EXPECT_TRUE(o.ActiveSelf());
    Frames(2, 0.1);
    EXPECT_FALSE(o.ActiveSelf());
}

}  // namespace

}  // namespace match_messages_test
