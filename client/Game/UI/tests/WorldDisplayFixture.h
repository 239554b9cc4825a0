/*
 * Lets a test write simulation state by hand and see what the displays make of it, with no game
 * systems running. Character() and Player() create entities holding the components and collections
 * that the other helpers look up, and the displays reach the same frame through the installed
 * match. Player() also appends to the config, so config indices follow the order of its calls. The
 * match, the registry and the tables are reached through static calls, so the destructor resets
 * them for the next test.
 */
#pragma once
// The world displays' fixture: the HUD engine and canvas, a systemless frame with characters,
// players and buffs written in directly, and a fake match (frames, followed entity, local state)
// installed while the test lives; the displays' prefabs and providers registered.
#include <memory>

#include "client/Game/HudInterfaces.h"
#include "client/Game/UI/WorldDisplayMatch.h"
#include "client/Game/UI/WorldDisplayPrefabs.h"
#include "client/Game/UI/tests/HudFixture.h"
#include "platform/lockstep/FP.h"
#include "sim/model/CombatRecords.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "sim/model/RuntimeConfig.h"
#include "tables/Tables.h"

namespace worldtest {

// Fixed point has 16 fractional bits: 1.5 becomes raw 98304. The cast truncates, so 2.1 becomes
// 137625, a hair below 2.1.
inline lockstep::FP F(double v) { return lockstep::FP::FromRaw(static_cast<std::int64_t>(v * 65536.0)); }

// Verified and predicted are one frame, so a write shows in both at once. Clearing controller
// gives an empty reference and state -1, whatever followed and state hold. The pointers are
// borrowed from the fixture.
struct FakeWorldMatch : WorldDisplayMatch {
    const Sim::Frame* frame = nullptr;
    lockstep::EntityRef followed;
    std::int32_t state = 2;
    bool controller = true;
    engine::Transform* root = nullptr;
    const Sim::Frame* VerifiedFrame() override { return frame; }
    const Sim::Frame* PredictedFrame() override { return frame; }
    bool HasController() override { return controller; }
    lockstep::EntityRef CurrentReference() override { return controller ? followed : lockstep::EntityRef{}; }
    std::int32_t LocalGameState() override { return controller ? state : -1; }
    engine::Transform* ThreeDUIRoot() override { return root; }
};

class WorldDisplayTest : public hudtest::HudFixture {
protected:
    WorldDisplayTest() {
        lockstep::SimulationSettings settings;
        settings.EntityCapacity = 64;
        settings.HeapBytes = std::size_t{1} << 20;
        ctx = Sim::CreateFrameContext({}, settings);
        frame = std::make_unique<Sim::Frame>(*ctx, &config);
        worlddisplays::RegisterWorldDisplayPrefabs();
        match = std::make_shared<FakeWorldMatch>();
        match->frame = frame.get();
        match->root = &canvas->GetTransform();
        WorldDisplayMatch::Install(match);
    }
    // Uninstalls the match first: it points into the frame and the canvas, which are destroyed
    // after this body.
    ~WorldDisplayTest() override {
        WorldDisplayMatch::Install(nullptr);
        HudRegistry::Clear();
        Tables::Clear();
    }
    // The buff list and the visible set are allocated here because AddBuff() and SetSeen() resolve
    // them without a check.
    lockstep::EntityRef Character(std::int16_t team) {
        const lockstep::EntityRef e = frame->Create();
        Sim::Character c;
        c.Team = team;
        c.EntityRef = e;
        c.SetBuffs(frame->AllocateList<Sim::CharacterBuff>());
        frame->Add(e, c);
        Sim::Health h;
        h.Current = 800;
        h.Max = 1000;
        h.ShowOverHeadUi = true;
        frame->Add(e, h);
        Sim::Sight sight;
        sight.EntityRef = e;
        sight.Host = e;
        sight.SetVisibles(frame->AllocateHashSet<lockstep::EntityRef>());
        frame->Add(e, sight);
        return e;
    }
    // The name takes the count before the push and the index the count after it less one, so the
    // first player is "P0" at index 0.
    lockstep::EntityRef Player(std::int16_t team, Sim::PilotType pilot = Sim::PilotType::Medusa) {
        const lockstep::EntityRef e = Character(team);
        Sim::RuntimeConfig::Player p;
        p.Team = team;
        p.Name = "P" + std::to_string(config.Players.size());
        config.Players.push_back(p);
        Sim::Player player;
        player.EntityRef = e;
        player.PilotType = pilot;
        player.ConfigIndex = static_cast<std::int32_t>(config.Players.size()) - 1;
        frame->Add(e, player);
        return e;
    }
    Sim::Character& C(lockstep::EntityRef e) { return *frame->TryGet<Sim::Character>(e); }
    Sim::Player& P(lockstep::EntityRef e) { return *frame->TryGet<Sim::Player>(e); }
    void AddBuff(lockstep::EntityRef e, Sim::CharacterBuff b) { frame->ResolveList(C(e).Buffs()).Add(b); }
    // One-way: the target's own set is not touched.
    void SetSeen(lockstep::EntityRef viewer, lockstep::EntityRef target, bool seen) {
        auto set = frame->ResolveHashSet(frame->TryGet<Sim::Sight>(viewer)->Visibles());
        if (seen)
            set.Add(target);
        else
            set.Remove(target);
    }
    static Sim::CharacterBuff Buff(Sim::CharacterBuffType type, double value = 0, std::int32_t subValue = 0) {
        Sim::CharacterBuff b;
        b.Type = type;
        b.Value = F(value);
        b.SubValue = subValue;
        return b;
    }

    // Declared in order of dependence: destruction runs backwards, so the frame goes before the
    // context and config it was built on.
    Sim::RuntimeConfig config;
    std::unique_ptr<lockstep::FrameContext> ctx;
    std::unique_ptr<Sim::Frame> frame;
    std::shared_ptr<FakeWorldMatch> match;
};

}  // namespace worldtest
