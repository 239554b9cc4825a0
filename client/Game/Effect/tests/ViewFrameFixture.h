/*
 * Lets view tests run without a real match. SimFrame builds a small simulation frame and puts
 * entities into it, with players and NPCs made as characters that get one more component.
 * FakeEffectScene installs itself as the scene that effects ask, answers from its public fields
 * and records the requests it receives. The two are not linked by themselves: a test points the
 * scene's predicted field at the frame it wants shown, and that frame must live as long as it is
 * used.
 */
#pragma once
// Shared helpers of the match-view tests: a fresh engine per test, a simulation frame to show
// (entities with characters, players, NPCs and buffs written in directly) and an effect scene
// whose answers the test sets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "client/Game/Effect/EffectScene.h"
#include "platform/engine/Engine.h"
#include "platform/lockstep/Assets.h"
#include "platform/lockstep/FP.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "sim/model/RuntimeConfig.h"
#include "tables/BuffTables.h"
#include "tables/Tables.h"
#include "tables/tests/TableLoad.h"

namespace viewtest {

inline lockstep::FP F(double v) { return lockstep::FP::FromRaw(static_cast<std::int64_t>(v * 65536.0)); }

// A frame of a match without systems: tests write components and globals directly.
class SimFrame {
public:
    // With an asset database, entities can be made from its prototypes (and get views).
    explicit SimFrame(const lockstep::AssetDatabase* assets = nullptr) : assets_(assets) {
        lockstep::SimulationSettings settings;
        // Room for 64 entities and a heap of 1 MiB, which also has to hold the buff list of each
        // character.
        settings.EntityCapacity = 64;
        settings.HeapBytes = std::size_t{1} << 20;
        ctx_ = assets ? Sim::CreateFrameContext({}, *assets, config_, settings) : Sim::CreateFrameContext({}, settings);
        // The frame receives the address of config_, so that member has to outlive it.
        frame_ = std::make_unique<Sim::Frame>(*ctx_, &config_);
        // Raw 2184 divided by 65536 is about 0.0333, close to one thirtieth.
        frame_->Global()->DeltaTime = lockstep::FP::FromRaw(2184);
    }
    // The next entities are made from this prototype of the database (empty: plain entities).
    void UsePrototype(std::string path) { prototype_ = std::move(path); }
    Sim::Frame& operator*() { return *frame_; }
    Sim::Frame* operator->() { return frame_.get(); }
    Sim::Frame* get() { return frame_.get(); }
    Sim::RuntimeConfig& Config() { return config_; }

    lockstep::EntityRef Character(std::int16_t team) {
        const lockstep::EntityRef e = NewEntity();
        Sim::Character c;
        c.Team = team;
        c.EntityRef = e;
        // The list is allocated before the component is added, so AddBuff and ClearBuffs have a
        // list to resolve from the start.
        c.SetBuffs(frame_->AllocateList<Sim::CharacterBuff>());
        frame_->Add(e, c);
        return e;
    }
    lockstep::EntityRef Player(std::int16_t team, std::int32_t pilotSkin = 0, std::int32_t robotSkin = 0) {
        const lockstep::EntityRef e = Character(team);
        Sim::RuntimeConfig::Player p;
        p.Team = team;
        p.PilotSkin = pilotSkin;
        p.RobotSkin = robotSkin;
        config_.Players.push_back(p);
        Sim::Player player;
        // Taken after the push, so it points at the entry just added: the first player gets 0, the
        // second 1. Plain characters and NPCs do not use up an index.
        player.ConfigIndex = static_cast<std::int32_t>(config_.Players.size()) - 1;
        frame_->Add(e, player);
        return e;
    }
    lockstep::EntityRef Npc(std::int32_t type) {
        // Team 100 keeps NPCs apart from the small team numbers tests give to characters.
        const lockstep::EntityRef e = Character(100);
        Sim::NPC npc;
        npc.Type = type;
        frame_->Add(e, npc);
        return e;
    }
    // The entity must have a Character component, because the result is dereferenced without a
    // check. Entities made by Character, Player and Npc have one.
    Sim::Character& CharacterOf(lockstep::EntityRef e) { return *frame_->TryGet<Sim::Character>(e); }
    void AddBuff(lockstep::EntityRef e, Sim::CharacterBuff buff) {
        auto list = frame_->ResolveList(CharacterOf(e).Buffs());
        list.Add(buff);
    }
    void ClearBuffs(lockstep::EntityRef e) {
        auto list = frame_->ResolveList(CharacterOf(e).Buffs());
        list.Clear();
    }

private:
    lockstep::EntityRef NewEntity() {
        // Without a database, without a chosen path or with a path the database does not know, the
        // entity is a plain one.
        if (assets_ != nullptr && !prototype_.empty())
            if (const auto* proto = assets_->Get<lockstep::EntityPrototypeAsset>(prototype_)) return lockstep::CreateEntity(*frame_, *proto);
        return frame_->Create();
    }
    const lockstep::AssetDatabase* assets_ = nullptr;
    std::string prototype_;
    // Declared before ctx_ and frame_, so it is destroyed after both of them.
    Sim::RuntimeConfig config_;
    std::unique_ptr<lockstep::FrameContext> ctx_;
    std::unique_ptr<Sim::Frame> frame_;
};

inline Sim::CharacterBuff Buff(Sim::CharacterBuffType type, double value = 0, std::int32_t subValue = 0) {
    Sim::CharacterBuff b;
    b.Type = type;
    b.Value = F(value);
    b.SubValue = subValue;
    b.UseCommonEffect = true;
    return b;
}

// The answers of the match scene, set by the test; installed while it lives.
class FakeEffectScene : public EffectScene {
public:
    // There is one installed scene at a time. Destroying this object leaves none installed,
    // whichever was there before.
    FakeEffectScene() { EffectScene::Install(this); }
    ~FakeEffectScene() override { EffectScene::Install(nullptr); }
    const Sim::Frame* PredictedFrame() const override { return predicted; }
    bool HasIngameController() const override { return hasController; }
    lockstep::EntityRef CurrentReference() const override { return current; }
    bool TryRemoveEffect(std::int32_t id, std::int32_t type) override {
        // The request is recorded whatever the answer is; removeAnswer alone decides what the
        // caller is told.
        removeRequests.emplace_back(id, type);
        return removeAnswer;
    }
    void Shake(bool h, bool v, bool b, float duration, float strength, std::int32_t vibrato, std::int32_t randomness,
               bool fadeOut) override {
        shakes.push_back({h, v, b, duration, strength, vibrato, randomness, fadeOut});
    }
    // The fields follow the parameter order of Shake, because Shake fills the struct by position.
    struct ShakeCall {
        bool h, v, b;
        float duration, strength;
        std::int32_t vibrato, randomness;
        bool fadeOut;
    };
    // Not owned, and null until the test sets it, which stands for having no predicted frame.
    const Sim::Frame* predicted = nullptr;
    bool hasController = true;
    lockstep::EntityRef current;
    bool removeAnswer = false;
    std::vector<std::pair<std::int32_t, std::int32_t>> removeRequests;
    std::vector<ShakeCall> shakes;
};

using rk::tables::testing::LoadRows;

// An effect-table row.
inline EffectTableRow EffectRow(std::string name, std::string prefab, float time = 0, float destroyTime = 0) {
    EffectTableRow r;
    r.Name = std::move(name);
    r.PrefabName = std::move(prefab);
    r.Time = time;
    r.DestroyTime = destroyTime;
    return r;
}

}  // namespace viewtest
