#include "client/Model/Outgame/OutgameModelTemplates.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "client/Model/Outgame/OutgamePilotModel_Dryad.h"
#include "client/Model/Outgame/OutgameUnitModel.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "sim/enums/SimEnums.h"
#include "tables/ResourcePath.h"
#include "tables/SoundTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

using P = engine::AnimatorParameter::Type;

constexpr float RobotTokenSize = 2.4f;
constexpr float PilotTokenSize = 1.4f;

// Keeps the first builder given for a path and drops later ones. Skin rows that share a prefab
// name, or a second call of Register, therefore change nothing. Paths are compared by their
// resource key and not by their raw spelling.
void RegisterOnce(const std::string& path, engine::PrefabBuilder builder) {
    static std::set<std::string> done;
    if (done.insert(engine::Resources::Key(path)).second) engine::RegisterPrefab(path, std::move(builder));
}

// A picture centred on its object (the art tool's pictures carry no pivot).
std::shared_ptr<engine::Sprite> Picture(const std::string& path) {
    std::shared_ptr<engine::Sprite> sprite = InstancePool::GetCachedResource<engine::Sprite>(path);
    // The pivot is written into the loaded sprite itself, not into a copy. Pictures cut from a
    // sheet or already given a pivot are left alone; a 256 by 128 picture gets (128, 64).
    if (sprite && !sprite->sheet && sprite->pivot.x == 0 && sprite->pivot.y == 0)
        sprite->pivot = {static_cast<float>(sprite->width) / 2, static_cast<float>(sprite->height) / 2};
    return sprite;
}

// Table names may use backslashes: "A\B" in "Character/Robot/" becomes "Character/Robot/A/B.png".
std::string PicturePath(const char* folder, const std::string& prefabName) {
    std::string name = prefabName;
    std::replace(name.begin(), name.end(), '\\', '/');
    return std::string(folder) + name + ".png";
}

// An upright token facing the lobby cameras (they look along +z), standing on the model's origin.
engine::Transform& Token(engine::GameObject& parent, const std::string& picture, float size, int order) {
    engine::GameObject& token = parent.CreateChild("Token");
    // Raised by half its size so that the centred picture stands on the origin: a robot's 2.4 puts
    // the centre at 1.2.
    token.GetTransform().SetLocalPosition({0, size / 2, 0});
    token.GetTransform().SetLocalScale({size, size, size});
    auto& sprite = token.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = Picture(picture);
    auto material = std::make_shared<engine::Material>("Sprites/Default");
    material->name = "LobbyUnit";
    material->SetColor("_Color", engine::Color::White());
    sprite.SetSharedMaterial(material);
    // The orders passed in stack the pictures: robot 10, pilot 12, turret 13, with the signature
    // sparks at 14 in front.
    sprite.sortingOrder = order;
    return token.GetTransform();
}

engine::AnimationEvent Event(float time, const char* function, const char* text = "", int i = 0, float f = 0) {
    engine::AnimationEvent e;
    e.time = time;
    e.functionName = function;
    e.stringParameter = text;
    e.intParameter = i;
    e.floatParameter = f;
    return e;
}

// An empty voice key means the model has no signature voice, and an empty effect parent hangs the
// effect on the model's own object. The effect is appended, so a second call on one model would
// spawn it twice.
void Fill(OutgameUnitModel& model, std::string_view clipPath, std::string voiceKey, std::string effectParent) {
    model.SignatureClip = InstancePool::GetCachedResource<engine::AudioClip>(clipPath);
    model.SignatureVoiceKey = std::move(voiceKey);
    model.SignatureEffectDatas.push_back({std::string(OutgameModelTemplates::SignatureEffectPath), std::move(effectParent)});
}

void Draw(engine::GameObject& root, engine::Animator& animator, engine::Transform& token, float size) {
    auto& drawing = root.AddComponent<OutgameStandInDrawing>();
    drawing.Source = &animator;
    drawing.Token = &token;
    // Must equal the height Token gave the picture, because OnLateUpdate overwrites the token's
    // position from this value.
    drawing.BaseHeight = size / 2;
}

void BuildRobot(engine::GameObject& root, const std::string& picture) {
    auto& animator = root.AddComponent<engine::Animator>();
    animator.SetController(OutgameModelTemplates::RobotController());
    auto& model = root.AddComponent<OutgameRobotModel>();
    // PlaySignature looks this joint up by name when the signature plays, so the child may be
    // created later, but a differing name would silently lose the effect.
    Fill(model, OutgameModelTemplates::RobotSignatureClipPath, "", "Fx_Dummy01");
    engine::Transform& token = Token(root, picture, RobotTokenSize, 10);
    // The seat in front of the robot's middle (towards the camera), so the pilot shows on it.
    root.CreateChild("pilotSlot_jnt").GetTransform().SetLocalPosition({0, RobotTokenSize * 0.35f, -0.2f});
    // Half of 2.4 is 1.2, the middle of the robot; z -0.4 puts the effect nearer the camera than
    // the seat at -0.2.
    root.CreateChild("Fx_Dummy01").GetTransform().SetLocalPosition({0, RobotTokenSize * 0.5f, -0.4f});
    root.CreateChild("Fx_Dummy02").GetTransform().SetLocalPosition({0, 0.1f, -0.4f});
    Draw(root, animator, token, RobotTokenSize);
}

// Returns the key only when the Voice table is loaded and has that row; otherwise the empty result
// makes PlaySignature skip the voice.
std::string VoiceKeyOf(Sim::PilotType type) {
    const std::string key = std::string(rk::EnumName(type)) + "Idle";
    const VoiceTableRow* row = nullptr;
    const auto& voices = Tables::Voice();
    return voices && voices->TryGetByKey(key, row) ? key : std::string();
}

// The Dryad's model class and its controller are chosen by the same flag and belong together: the
// controller's "PlayEvent" events are handled only by the Dryad's class.
void BuildPilot(engine::GameObject& root, Sim::PilotType type, const std::string& picture) {
    const bool dryad = type == Sim::PilotType::Dryad;
    auto& animator = root.AddComponent<engine::Animator>();
    animator.SetController(OutgameModelTemplates::PilotController(dryad));
    OutgamePilotModel* model = nullptr;
    if (dryad) {
        auto& d = root.AddComponent<OutgamePilotModel_Dryad>();
        d.TurretPrefabPath = std::string(OutgameModelTemplates::DryadTurretPath);
        model = &d;
    } else {
        model = &root.AddComponent<OutgamePilotModel>();
    }
    // The voice is looked up when the builder runs and not in Register, so the Voice table has to
    // be loaded by then.
    Fill(*model, OutgameModelTemplates::PilotSignatureClipPath, VoiceKeyOf(type), "");
    engine::Transform& token = Token(root, picture, PilotTokenSize, 12);
    Draw(root, animator, token, PilotTokenSize);
}

void BuildSignatureEffect(engine::GameObject& root) {
    auto& ps = root.AddComponent<engine::ParticleSystem>();
    ps.looping = false;
    // PlaySignature starts the particles itself after fetching the effect. 40 per second for 0.8 s
    // gives about 32 sparks, the last gone after 0.8 + 0.6 = 1.4 s, within the 2 s signature.
    ps.playOnAwake = false;
    ps.duration = 0.8f;
    ps.emissionRate = 40;
    ps.startLifetime = 0.6f;
    ps.startSpeed = 1.2f;
    ps.startSize = 0.2f;
    ps.startColor = {1.0f, 0.85f, 0.3f, 1};
    ps.shape.type = engine::ParticleSystem::Shape::Type::Circle;
    ps.shape.radius = 0.5f;
    auto material = std::make_shared<engine::Material>("Unlit/Additive");
    material->name = "LobbySignatureSparks";
    material->SetTexture("_MainTex", Picture("Art/Fx/Spark.png"));
    auto& renderer = root.AddComponent<engine::ParticleSystemRenderer>();
    renderer.SetSharedMaterial(material);
    renderer.sortingOrder = 14;
}

void BuildDryadTurret(engine::GameObject& root) {
    // Beside the pilot, on the ground.
    engine::GameObject& body = root.CreateChild("Turret");
    body.GetTransform().SetLocalPosition({0.9f, 0, 0});
    Token(body, "Art/Fx/Dot.png", 0.6f, 13);
}

}  // namespace

namespace OutgameModelTemplates {

std::shared_ptr<const engine::AnimatorController> RobotController() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "Robot_Outgame";
        engine::AnimatorState signature{"Signature", SignatureLength, 1, false, "", {}};
        // Robots ignore sound events; their shake is vertical.
        signature.events = {Event(0.15f, "AnimationEventPlaySound", "sfx_unit_skill"), Event(0.5f, "AnimationEventCameraShakeV", "", 30, 0.3f)};
        engine::AnimatorLayer base{"Base Layer", {{"Idle", 2, 1, true}, signature}, "Idle", {}, 1};
        // Leaves the state by itself once the clip has played. PlaySignature refuses to start
        // while the current state is not an idle one, so without this way back a second signature
        // would be refused.
        base.transitions.push_back({"Signature", "Idle", {}, true, 1, 0.1f});
        c->layers = {base};
        return std::shared_ptr<const engine::AnimatorController>(std::move(c));
    }();
    return controller;
}

// The first call builds both variants, whichever was asked for; later calls return the same shared
// controllers, which are const because many models use them.
std::shared_ptr<const engine::AnimatorController> PilotController(bool dryad) {
    static const auto make = [](bool withTurret) {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = withTurret ? "Pilot_Outgame_Dryad" : "Pilot_Outgame";
        c->parameters.push_back({"OnRobot", P::Trigger});
        engine::AnimatorState signature{"Signature", SignatureLength, 1, false, "", {}};
        signature.events = {Event(0.1f, "AnimationEventPlaySound", std::string(PilotSoundKey).c_str()),
                            Event(0.35f, "AnimationEventCameraShake"),  // the defaults: 0.5 s, 0.25
                            Event(0.7f, "AnimationEventCameraShakeH", "", 10, 0.2f)};
        if (withTurret) {
            signature.events.push_back(Event(0.2f, "PlayEvent", "", 1));
            signature.events.push_back(Event(0.9f, "PlayEvent", "", 2));
            // The turret's events were appended at the end; sorting puts them in time order: 0.1,
            // 0.2, 0.35, 0.7, 0.9. The turret is thus shown from 0.2 to 0.9.
            std::sort(signature.events.begin(), signature.events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
        }
        engine::AnimatorLayer base{"Base Layer", {{"Idle", 2, 1, true}, {"Idle_OnRobot", 2, 1, true}, signature}, "Idle", {}, 1};
        // Names no source state and depends on the trigger alone, which OnModelRenderer sets when
        // a pilot is combined with a robot.
        base.transitions.push_back({"", "Idle_OnRobot", {{engine::AnimatorCondition::Mode::If, "OnRobot", 0}}});
        base.transitions.push_back({"Signature", "Idle", {}, true, 1, 0.1f});
        // The result screens' poses, back to the idle clip when done.
        for (const char* pose : {"Victory", "Lose1", "Lose2", "Lose3"}) {
            // These names lack "Idle", so IsPlayingSignature is also true during a result pose and
            // PlaySignature does nothing until it ends.
            base.states.push_back({pose, 1.5f, 1, false, "", {}});
            base.transitions.push_back({pose, "Idle", {}, true, 1, 0.1f});
        }
        c->layers = {base};
        return std::shared_ptr<const engine::AnimatorController>(std::move(c));
    };
    static const auto normal = make(false);
    static const auto turret = make(true);
    return dryad ? turret : normal;
}

void Register() {
    // The effect and the turret need no table, so they are registered even when the Skin table is
    // absent.
    RegisterOnce(std::string(SignatureEffectPath), BuildSignatureEffect);
    RegisterOnce(std::string(DryadTurretPath), BuildDryadTurret);
    const auto& skins = Tables::Skin();
    if (!skins) return;
    for (const SkinTableRow& skin : skins->Rows()) {
        if (skin.PrefabName_Outgame.empty()) continue;
        // The unit id decides the kind: 201 to 211 are robots, 101 to 130 pilots, and rows outside
        // both ranges are skipped.
        if (skin.UnitId >= 201 && skin.UnitId <= 211) {
            const std::optional<std::string> path = rk::tables::ResourcePath("Character/Robot/", skin.PrefabName_Outgame, ".prefab");
            if (!path) continue;
            const std::string picture = PicturePath("Character/Robot/", skin.PrefabName_Outgame);
            RegisterOnce(*path, [picture](engine::GameObject& root) { BuildRobot(root, picture); });
        } else if (skin.UnitId >= 101 && skin.UnitId <= 130) {
            const std::optional<std::string> path = rk::tables::ResourcePath("Character/Pilot/", skin.PrefabName_Outgame, ".prefab");
            if (!path) continue;
            // The unit id is used directly as the enum's value, so the numbers of PilotType must
            // match the table's ids.
            const auto type = static_cast<Sim::PilotType>(skin.UnitId);
            const std::string picture = PicturePath("Character/Pilot/", skin.PrefabName_Outgame);
            // Captured by value, since the builder can run after this loop's locals are gone.
            RegisterOnce(*path, [type, picture](engine::GameObject& root) { BuildPilot(root, type, picture); });
        }
    }
}

}  // namespace OutgameModelTemplates

void OutgameStandInDrawing::OnLateUpdate() {
    engine::Animator* animator = Source.Get();
    engine::Transform* token = Token.Get();
    if (animator == nullptr || token == nullptr) return;
    const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    const bool signature = state.IsName("Signature");
    // Three hops per signature: the sine's argument runs from 0 to 3 pi. At a normalized time of
    // 1/6 the token is 0.25 up, at 1/3 it is down again. The position is set from BaseHeight every
    // frame, so nothing adds up and the token is back at rest once the state ends.
    const float hop = signature ? 0.25f * std::fabs(std::sin(state.normalizedTime * 3.1415927f * 3)) : 0.0f;
    token->SetLocalPosition({0, BaseHeight + hop, 0});
}
