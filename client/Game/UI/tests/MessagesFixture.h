/*
 * Builds the state the HUD tests lean on: assets and config feed a frame context, the context
 * feeds a frame, and the frame is handed to a fake hub. Displays reach that frame through two
 * installed globals, the messages hub and the world match, and the second forwards to whichever
 * hub is current. A test edits components in the frame, steps the engine and looks at the result.
 * The destructor takes the globals down again, so the next test starts without them.
 */
#pragma once
// The HUD fixture with a small match around the message, ping and minimap displays: a frame of
// three players (teams 1, 2, 3 by default; the first is the local, followed one) on the 40-unit
// test map, the pilot table's rows, and a fake MatchMessagesHub that reads that frame, records
// what is sent to the room and maps world points to canvas points as (x, z).
#include <memory>
#include <vector>

#include "client/Game/UI/MatchMessagesHub.h"
#include "client/Game/UI/WorldDisplayMatch.h"
#include "client/Game/UI/tests/HudFixture.h"
#include "client/System/Utilities/UtilitiesFrame.h"
#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "sim/model/SimAssets.h"
#include "sim/model/tests/SimModelFixture.h"
#include "tables/AllTables.h"
#include "tables/Tables.h"

namespace hudtest {

// Predicted and verified are the same frame here, so one edit shows in both. The plain fields are
// answers a test may change between steps; sent and emoticons keep the calls in order.
struct FakeMessagesHub : MatchMessagesHub {
    Sim::Frame* frame = nullptr;
    lockstep::EntityRef followed;
    bool playing = true, joined = true;
    int state = 2;
    std::int32_t pilot = 10, mapId = 0;
    std::vector<std::pair<std::uint8_t, room::Value>> sent;
    std::vector<std::int32_t> emoticons;

    Sim::Frame* PredictedFrame() override { return frame; }
    Sim::Frame* VerifiedFrame() override { return frame; }
    lockstep::EntityRef CurrentReference() override { return followed; }
    int LocalGameState() override { return state; }
    bool IsIngamePlaying() override { return playing; }
    bool HasMatchController() override { return true; }
    engine::Transform* ThreeDUIRoot() override { return nullptr; }
    bool IsRoomJoined() override { return joined; }
    void SendRawEventToAll(std::uint8_t code, const room::Value& data) override { sent.emplace_back(code, data); }
    std::int32_t SelectedPilotId() override { return pilot; }
    std::int32_t EmoticonIdBySlot(std::int32_t slot) override { return 100 + slot; }
    void SendEmoticon(std::int32_t id) override { emoticons.push_back(id); }
    std::int32_t MatchMapId() override { return mapId; }
    // Height is dropped: (5, 1, 7) lands on (5, 7). The rectangle is ignored and a point comes
    // back for any input, never the empty result.
    std::optional<engine::Vector2> CanvasPoint(const engine::RectTransform&, engine::Vector3 w) override {
        return engine::Vector2{w.x, w.z};
    }
};

// The minimap's markers read the match as the world displays do: the same answers as the
// installed messages hub.
struct HubWorldMatch : WorldDisplayMatch {
    const Sim::Frame* VerifiedFrame() override { return hub() ? hub()->VerifiedFrame() : nullptr; }
    const Sim::Frame* PredictedFrame() override { return hub() ? hub()->PredictedFrame() : nullptr; }
    bool HasController() override { return hub() && hub()->HasMatchController(); }
    lockstep::EntityRef CurrentReference() override { return hub() ? hub()->CurrentReference() : lockstep::EntityRef{}; }
    std::int32_t LocalGameState() override { return hub() ? hub()->LocalGameState() : -1; }
    engine::Transform* ThreeDUIRoot() override { return nullptr; }
    // Looked up on each call instead of being stored, so a newly installed hub takes effect at
    // once. With none installed the callers above answer null, false, an empty reference or -1.
    static MatchMessagesHub* hub() { return MatchMessagesHub::Current(); }
};

// Builds raw fixed-point values with 65536 steps to the unit: 1.5 becomes 98304. The cast cuts
// finer fractions off towards zero, so whole numbers and halves stay exact.
inline lockstep::FPVector2 At(double x, double y) {
    return {lockstep::FP::FromRaw(static_cast<std::int64_t>(x * 65536)), lockstep::FP::FromRaw(static_cast<std::int64_t>(y * 65536))};
}

class MessagesFixture : public HudFixture {
protected:
    MessagesFixture() {
        Sim::RegisterSimulationAssets(db);
        db.LoadJson(simtest::kTestMapJson);
        config = simtest::ThreePlayerConfig(db.Get<lockstep::MapAsset>("Resources/DB/Map/Test")->Ref,
                                            db.Get<lockstep::SimulationConfigAsset>("Resources/DB/SimulationConfig")->Ref);
        // Gives pilots 10, 11 and 12, the same ids as the table rows below and the ones AddPlayer
        // writes.
        for (std::size_t i = 0; i < config.Players.size(); ++i) config.Players[i].PilotType = static_cast<Sim::PilotType>(10 + i);
        ctx = Sim::CreateFrameContext({}, db, config, simtest::SmallSettings());
        frame = std::make_unique<Sim::Frame>(*ctx, &config);
        frame->Global()->GameState = Sim::GameState::Playing;
        // The positions are (0, 0), (3, -1) and (6, -2), all different, so an icon placed for the
        // wrong player fails a position check.
        for (int i = 0; i < 3; ++i) players.push_back(AddPlayer(i, static_cast<std::int16_t>(i + 1), At(i * 3.0, -i)));

        std::vector<PilotTableRow> pilots;
        for (int id = 10; id < 13; ++id) {
            PilotTableRow r;
            r.UnitId = id;
            r.Icon = "pilot_" + std::to_string(id);
            pilots.push_back(r);
        }
        rk::tables::TableSlot<PilotTable>::value = std::make_shared<const PilotTable>(std::move(pilots));
        Utilities::SetLocalUidProvider([] { return std::int64_t{1000}; });

        hub = std::make_shared<FakeMessagesHub>();
        hub->frame = frame.get();
        hub->followed = players[0];
        MatchMessagesHub::Install(hub);
        WorldDisplayMatch::Install(std::make_shared<HubWorldMatch>());
    }
    // This body runs before the members are destroyed, so the hub is uninstalled while the frame
    // it points to still exists.
    ~MessagesFixture() override {
        WorldDisplayMatch::Install(nullptr);
        MatchMessagesHub::Install(nullptr);
        Utilities::SetLocalUidProvider({});
        Tables::Clear();
    }

    // The caller appends the result to players. The buff list is allocated here because AddBuff
    // resolves it straight away.
    lockstep::EntityRef AddPlayer(int configIndex, std::int16_t team, lockstep::FPVector2 position) {
        const lockstep::EntityRef e = frame->Create();
        Sim::Character c;
        c.EntityRef = e;
        c.Team = team;
        c.BuffsPtr = frame->AllocateList<Sim::CharacterBuff>(4);
        frame->Add(e, c);
        frame->Add(e, lockstep::Transform2D{position, {}});
        Sim::Player p;
        p.EntityRef = e;
        p.ConfigIndex = configIndex;
        p.PilotType = static_cast<Sim::PilotType>(10 + configIndex);
        frame->Add(e, p);
        return e;
    }
    void AddBuff(lockstep::EntityRef e, Sim::CharacterBuffType type) {
        Sim::CharacterBuff b;
        b.Type = type;
        frame->ResolveList(frame->Get<Sim::Character>(e)->BuffsPtr).Add(b);
    }
    // Under an inactive holder, so references can be set before the components are created.
    engine::GameObject& Holder() {
        engine::GameObject& h = canvas->CreateChild("Holder");
        h.MakeRect().StretchToParent();
        h.SetActive(false);
        return h;
    }

    // Members are destroyed in reverse order, so the frame goes before the context it was built on
    // and the config it points to.
    lockstep::AssetDatabase db;
    Sim::RuntimeConfig config;
    std::unique_ptr<lockstep::FrameContext> ctx;
    std::unique_ptr<Sim::Frame> frame;
    std::vector<lockstep::EntityRef> players;
    std::shared_ptr<FakeMessagesHub> hub;
};

}  // namespace hudtest
