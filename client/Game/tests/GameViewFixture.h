/*
 * Lets a test write simulation state by hand and look at what the match views make of it. The hub
 * and the view updater's feed point at the same frame, so one change reaches both. Player() and
 * Npc() add entities to that frame, Frames() brings the views up to date and steps the engine, and
 * ViewOf() and ModelColor() read the result. The installed hub, the tables and the log sink are
 * global, so the destructor takes them down again.
 */
#pragma once
// The match-view fixture: a headless engine stepped at 1/30 s, one simulation frame shown as both
// the verified and the predicted frame, the real entity view updater with the match's view
// templates, the effect and character controllers, and the hub's answers set by the test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/Game/Character.h"
#include "client/Game/CharacterController.h"
#include "client/Game/EffectController.h"
#include "client/Game/Effect/tests/ViewFrameFixture.h"
#include "client/Game/MatchViewHub.h"
#include "client/Game/MatchViewTemplates.h"
#include "client/Graphics/Rendering/MatchShaders.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/lockstep/Assets.h"
#include "platform/lockstepview/EntityViewUpdater.h"
#include "sim/model/SimAssets.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace gametest {

// Player() and Npc() pick these entries by path. The view path is what ties an entity to the
// template its view is built from.
inline constexpr const char* kPrototypes = R"({"assets": [
  {"kind": "EntityPrototype", "path": "Proto/Player", "view": "Prefabs/Views/Player", "components": [{"type": "Transform2D"}]},
  {"kind": "EntityPrototype", "path": "Proto/NPC", "view": "Prefabs/Views/NPC", "components": [{"type": "Transform2D"}]}
]})";

// An asset database of the simulation's kinds holding the prototypes of a document.
inline lockstep::AssetDatabase LoadPrototypes(std::string_view json) {
    // The asset kinds are registered first, so that the kinds named in the document are known when
    // it is read.
    lockstep::AssetDatabase d;
    Sim::RegisterSimulationAssets(d);
    d.LoadJson(json);
    return d;
}

// Built on the first call and kept until the program ends. The fixtures' frames share this one
// database, so a test that changed it would affect the tests after it.
inline lockstep::AssetDatabase& Prototypes() {
    static lockstep::AssetDatabase db = LoadPrototypes(kPrototypes);
    return db;
}

// Serves one frame as both the verified and the predicted frame.
struct FrameFeed : lockstepview::FrameSource {
    // Not owned, and null until the fixture sets it; both getters then return null as well. With
    // one pointer behind both, a view never sees prediction differ from the verified state.
    const Sim::Frame* frame = nullptr;
    const lockstep::Frame* VerifiedFrame() const override { return frame; }
    const lockstep::Frame* PredictedFrame() const override { return frame; }
};

// The hub's answers.
class FakeHub : public MatchViewHub {
public:
    const Sim::Frame* frame = nullptr;
    bool controller = true;
    lockstep::EntityRef current;
    std::int32_t state = 2;  // Playing
    lockstepview::EntityViewUpdater* updater = nullptr;
    int shakes = 0;

    const Sim::Frame* VerifiedFrame() const override { return frame; }
    const Sim::Frame* PredictedFrame() const override { return frame; }
    bool HasController() const override { return controller; }
    lockstep::EntityRef CurrentReference() const override { return current; }
    std::int32_t LocalGameState() const override { return state; }
    // Both conditions count: with controller set to false the answer is false even while state is
    // 2.
    bool IsIngamePlaying() const override { return controller && IsPlayingState(state); }
    lockstepview::EntityViewUpdater* Updater() const override { return updater; }
    // Only the number of calls is kept. A test can tell that a shake was asked for, but not its
    // axes or strength.
    void Shake(bool, bool, bool, float, float, std::int32_t, std::int32_t, bool) override { ++shakes; }
};

// The tables the views read: buffs 103 and 104 with their effects, some effect rows, a robot and
// its skin.
inline void LoadViewTables() {
    // The rows form a chain: buff 103 names the effect "Common_BuffSpeedup_Idle", and the effect
    // row of that name leads to "Common/BuffSpeedup_Idle". Buffs 104 and 105 share one effect on
    // purpose of the data, so an effect name does not identify a single buff.
    std::vector<BuffTableRow> buffs;
    for (auto [id, effect] : std::vector<std::pair<int, const char*>>{{103, "Common_BuffSpeedup_Idle"}, {104, "Common_BuffSlow_Idle"},
                                                                      {105, "Common_BuffSlow_Idle"}, {95, "Common_BuffPoison_Idle"}}) {
        BuffTableRow b;
        b.Id = id;
        b.EffectName = effect;
        buffs.push_back(b);
    }
    viewtest::LoadRows<BuffTable>(buffs);
    std::vector<EffectTableRow> effects{viewtest::EffectRow("Common_BuffSpeedup_Idle", "Common/BuffSpeedup_Idle"),
                                        viewtest::EffectRow("Common_BuffSlow_Idle", "Common/BuffSlow_Idle"),
                                        viewtest::EffectRow("Common_BuffPoison_Idle", "Common/BuffPoison_Idle"),
                                        viewtest::EffectRow("Common_Find", "Common/Find"),
                                        viewtest::EffectRow("Common_Discover", "Common/Discover"),
                                        viewtest::EffectRow("Common_ExplosionDead_Begin", "Common/ExplosionDead_Begin", 1, 0.5f),
                                        viewtest::EffectRow("Spell_FlashBegin", "Spell/FlashBegin", 0.5f, 0.2f),
                                        viewtest::EffectRow("Spell_FlashEnd", "Spell/FlashEnd", 0, 0),
                                        viewtest::EffectRow("Spell_CurseBegin", "Spell/CurseBegin", 5, 0.2f),
                                        viewtest::EffectRow("Spell_CurseBegin_Skin1010081", "Spell/CurseBegin_PilotSkin", 5, 0.2f),
                                        viewtest::EffectRow("Spell_CurseBegin_Skin2010081", "Spell/CurseBegin_RobotSkin", 5, 0.2f),
                                        viewtest::EffectRow("Npc02_Skill02_Active", "Npc02/Skill02_Active", 0, 0)};
    // Index 6, counted from 0, is Spell_FlashBegin. A row inserted above it would move the flag to
    // another effect.
    effects[6].FollowParent = true;
    viewtest::LoadRows<EffectTable>(effects);
    RobotTableRow robot;
    robot.UnitId = 201;
    robot.PrefabName = "RapidFire";
    robot.ModelSize = 1.5f;
    // Must equal the Id of the skin row below, whose UnitId in turn points back to robot 201. The
    // model size of 1.5 is not 1, so a view that ignored it would show a different scale.
    robot.DefaultSkinId = 2010001;
    viewtest::LoadRows<RobotTable>({robot});
    SkinTableRow skin;
    skin.Id = 2010001;
    skin.UnitId = 201;
    skin.PrefabName_Ingame = "RapidFire\\RapidFire_Ingame";
    viewtest::LoadRows<SkinTable>({skin});
}

class GameViewTest : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0 / 30;

    // Shaders, tables and view templates are registered before the updater exists, so they are
    // ready when the first view is built.
    GameViewTest() : frame(&Prototypes()) {
        MatchShaders::Register();
        LoadViewTables();
        MatchViewTemplates::Register();
        hub.frame = frame.get();
        MatchViewHub::Install(&hub);
        engine::GameObject& scene = engine::GameObject::Create("IngameController");
        updater = &scene.AddComponent<lockstepview::EntityViewUpdater>();
        updater->SetFrameSource(&frames);
        // Set before the effect and character controllers are added, so they meet a hub that
        // already has its updater.
        hub.updater = updater;
        effects = &scene.AddComponent<EffectController>();
        characters = &scene.AddComponent<CharacterController>();
        // The feed was handed over with a null frame. That is early enough, since the fixture
        // calls UpdateViews only from Frames(), after construction.
        frames.frame = frame.get();
        // The sink captures this fixture, so the destructor must put the previous one back. While
        // it is installed, lines below Error are dropped and nothing is passed on to the previous
        // sink. Messages from the setup above are not collected.
        previousSink = rk::Log::SetSink([this](rk::LogLevel level, std::string_view line) {
            if (level >= rk::LogLevel::Error) errors.emplace_back(line);
        });
    }
    ~GameViewTest() override {
        rk::Log::SetSink(previousSink);
        MatchViewHub::Install(nullptr);
        Tables::Clear();
    }

    // A player (or NPC) entity with its view made by the updater.
    lockstep::EntityRef Player(std::int16_t team) {
        // The prototype has to be chosen before the entity is made. The view itself appears only
        // at the next Frames() call; until then ViewOf() gives null.
        frame.UsePrototype("Proto/Player");
        const lockstep::EntityRef e = frame.Player(team);
        Sim::Player* p = frame->TryGet<Sim::Player>(e);
        p->RobotType = Sim::RobotType::RapidFire;
        frame->Add(e, Sim::Sight{});
        frame.UsePrototype("");
        return e;
    }
    lockstep::EntityRef Npc(std::int32_t type) {
        frame.UsePrototype("Proto/NPC");
        const lockstep::EntityRef e = frame.Npc(type);
        frame.UsePrototype("");
        return e;
    }
    // Views up to the frame, then engine frames.
    void Frames(int n = 1) {
        // Views are updated before each step, so the engine runs on views that match the frame.
        // Frames(3) advances the engine by 0.1 s, while the simulation frame stays as the test
        // wrote it.
        for (int i = 0; i < n; ++i) {
            updater->UpdateViews();
            eng.Step(kDt);
        }
    }
    // Null has two meanings here: the entity has no view, or its view carries no Character.
    Character* ViewOf(lockstep::EntityRef e) {
        lockstepview::EntityView* view = updater->TryGetView(e);
        return view ? view->GetGameObject().GetComponent<Character>() : nullptr;
    }
    // "_Color" (or another property) of the first material of the character's model.
    engine::Color ModelColor(Character& c, const char* property = "_Color") {
        // Needs a character whose model is already built, with a MaterialController and at least
        // one material; none of these is checked.
        auto* mc = c.PrefabRoot->GetComponent<MaterialController>();
        return mc->Materials().front()->GetColor(property);
    }

    // Members are built in declaration order, so the engine exists before the constructor body
    // creates objects in it, and it is destroyed last. The three component pointers below belong
    // to the scene object, not to the fixture.
    engine::Engine eng;
    viewtest::SimFrame frame;
    FakeHub hub;
    FrameFeed frames;
    lockstepview::EntityViewUpdater* updater = nullptr;
    EffectController* effects = nullptr;
    CharacterController* characters = nullptr;
    std::vector<std::string> errors;
    rk::Log::Sink previousSink;
};

}  // namespace gametest
