#pragma once
// A one-frame match for the combat tests: the small test map of the model tests (a wall box on
// layer 11 at (5, 5)), the model's reacting systems plus any extra ones (after them, or some
// before them), and entity builders.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstep/Runner.h"
#include "sim/model/Frame.h"
#include "sim/model/SimAssets.h"
#include "sim/model/tests/SimModelFixture.h"

namespace combattest {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;

inline FPVector2 V(int x, int y) { return {FP(x), FP(y)}; }

struct Match {
    lockstep::AssetDatabase db;
    Sim::RuntimeConfig config;
    std::unique_ptr<lockstep::FrameContext> ctx;
    std::unique_ptr<Sim::Frame> frame;

    explicit Match(std::vector<std::unique_ptr<lockstep::SystemBase>> extraSystems = {}) {
        Sim::RegisterSimulationAssets(db);
        db.LoadJson(simtest::kTestMapJson);
        config = simtest::ThreePlayerConfig(db.Get<lockstep::MapAsset>("Resources/DB/Map/Test")->Ref,
                                            db.Get<lockstep::SimulationConfigAsset>("Resources/DB/SimulationConfig")->Ref);
        auto systems = simtest::ReactingSystems(false);
        for (auto& s : extraSystems) systems.push_back(std::move(s));
        ctx = Sim::CreateFrameContext(std::move(systems), db, config, simtest::SmallSettings());
        frame = std::make_unique<Sim::Frame>(*ctx, &config);
    }
    // The same over another asset document, which must hold the map "Resources/DB/Map/Test" and
    // the settings "Resources/DB/SimulationConfig" (a map with bushes, water or walls of a test's own).
    Match(const char* assetJson, std::vector<std::unique_ptr<lockstep::SystemBase>> extraSystems)
        : Match(assetJson, {}, std::move(extraSystems)) {}
    // The same with systems that run before the reacting ones, as a match runs its simplified
    // physics before the sight and character systems (the extra systems run after them).
    Match(const char* assetJson, std::vector<std::unique_ptr<lockstep::SystemBase>> earlySystems,
          std::vector<std::unique_ptr<lockstep::SystemBase>> extraSystems) {
        Sim::RegisterSimulationAssets(db);
        db.LoadJson(assetJson);
        config = simtest::ThreePlayerConfig(db.Get<lockstep::MapAsset>("Resources/DB/Map/Test")->Ref,
                                            db.Get<lockstep::SimulationConfigAsset>("Resources/DB/SimulationConfig")->Ref);
        std::vector<std::unique_ptr<lockstep::SystemBase>> systems = std::move(earlySystems);
        for (auto& s : simtest::ReactingSystems(false)) systems.push_back(std::move(s));
        for (auto& s : extraSystems) systems.push_back(std::move(s));
        ctx = Sim::CreateFrameContext(std::move(systems), db, config, simtest::SmallSettings());
        frame = std::make_unique<Sim::Frame>(*ctx, &config);
    }
    Sim::Frame& f() { return *frame; }

    // An entity with a transform and a circle collider of radius 0.5 on the layer (kinematic).
    EntityRef Body(FPVector2 position, std::int32_t layer = 8) {
        const EntityRef e = frame->Create();
        frame->Add(e, lockstep::Transform2D{position, FP::Zero});
        lockstep::PhysicsCollider2D c;
        c.Shape = lockstep::Shape2D::Circle(FP::_0_5);
        c.Layer = layer;
        frame->Add(e, c);
        return e;
    }
};

// A local session over the match's context with the sync test on (check distance 15), for the
// given number of players, with the simulation's input codec in the game callbacks.
struct SyncTestSession {
    lockstep::Simulator sim;
    lockstep::LocalSession session;

    SyncTestSession(Match& m, lockstep::GameCallbacks callbacks, int players = 3)
        : sim(*m.ctx, Settings(players), WithInputCodec(std::move(callbacks))), session(sim) {
        session.EnableSyncTest(15);
        session.Start();
    }

private:
    static lockstep::SessionSettings Settings(int players) {
        lockstep::SessionSettings settings;
        settings.PlayerCount = players;
        return settings;
    }
    static lockstep::GameCallbacks WithInputCodec(lockstep::GameCallbacks callbacks) {
        callbacks.Input.SerializedBytes = 7;
        callbacks.Input.RecordSize = 8;
        callbacks.Input.Decode = [](lockstep::BitStream& s, void* record) { *static_cast<Sim::Input*>(record) = Sim::Input::Read(s); };
        return callbacks;
    }
};

}  // namespace combattest
