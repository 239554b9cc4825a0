/*
 * Registers the prefab builders the match views are made from, as flat pictures lying on the
 * ground, and keeps a player's picture in step with its bound entity. Register hands the engine
 * one builder per path; a builder may run long after Register has returned, so it captures nothing
 * or only plain values. Small helpers share the making of sprites, materials and the Model and
 * Token pair. While a match runs, PlayerTokenStandIn chooses between the token and the robot that
 * Player built, and HeightAsScale turns the height of Model into the scale of the chosen one.
 */
#include "client/Game/MatchViewTemplates.h"

#include <algorithm>
#include <set>

#include "client/Common/MaterialController.h"
#include "client/Game/Character.h"
#include "client/Game/Effect/Effect.h"
#include "client/Game/EntityViewExtensions.h"
#include "client/Game/NPC.h"
#include "client/Game/Player.h"
#include "client/Game/UI/AimingGuides/AimingCircleMesh.h"
#include "client/Game/UnitViewSetters.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "platform/base/Format.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "sim/combat/PlayerOps.h"
#include "tables/BuffTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

// Registers a builder once per path (the builders do not depend on the tables).
void RegisterOnce(const std::string& path, engine::PrefabBuilder builder) {
    // The set lives as long as the program, so a path keeps its first builder. A second Register
    // call adds only the paths not seen before, such as those of newly loaded Effect rows, and
    // drops the other builders unused.
    static std::set<std::string> done;
    if (done.insert(path).second) engine::RegisterPrefab(path, std::move(builder));
}

// A stand-in picture, centred on its object (the art tool's pictures carry no pivot).
std::shared_ptr<engine::Sprite> Picture(const std::string& path) {
    std::shared_ptr<engine::Sprite> sprite = InstancePool::GetCachedResource<engine::Sprite>(path);
    // The sprite is shared through the cache, so the pivot set here holds for other users of the
    // picture too, and later calls find it already set. A picture of 128 by 64 gets (64, 32).
    // Sprites from a sheet, or with a pivot of their own, keep theirs, and a null sprite is passed
    // on to the caller.
    if (sprite && !sprite->sheet && sprite->pivot.x == 0 && sprite->pivot.y == 0)
        sprite->pivot = {static_cast<float>(sprite->width) / 2, static_cast<float>(sprite->height) / 2};
    return sprite;
}

// Makes a new material on every call, so that recolouring one, as the weapon materials below do,
// leaves the other objects alone.
std::shared_ptr<engine::Material> UnitMaterial(const std::string& name) {
    auto m = std::make_shared<engine::Material>("Sprites/Default");
    m->name = name;
    m->SetColor("_Color", engine::Color::White());
    m->SetColor("_Flash", engine::Color::Clear());
    return m;
}

// The ring of the bush sight radius around the followed player in a bush: hidden until the
// character view shows, scales and fades it.
IAimingCircleMesh& BushSightCircle(engine::GameObject& root) {
    engine::GameObject& circle = root.CreateChild("BushSightCircleRange");
    engine::GameObject& mesh = circle.CreateChild("Mesh");
    auto& filter = mesh.AddComponent<engine::MeshFilter>();
    auto material = std::make_shared<engine::Material>("Unlit/Transparent");
    material->SetColor("_Color", engine::Color{1, 1, 1, 0});
    mesh.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
    auto& ring = circle.AddComponent<AimingCircleMesh>();
    // The ring component sits on the circle but the mesh filter sits on its child, so the two have
    // to be joined by hand.
    ring.CircleMeshFilter = &filter;
    ring.SetOutlineColor(engine::Color{1, 1, 1, 0.35f});
    circle.SetActive(false);
    return ring;
}

// A model root under the view and a picture under it, with the height shown as scale.
engine::GameObject& ModelWithPicture(engine::GameObject& root, Character& character, const std::string& picture, float size) {
    engine::GameObject& model = root.CreateChild("Model");
    // PrefabRoot is the node that Player hangs the fetched robot under, and the one whose height
    // HeightAsScale reads. The token is a separate child so that its scale can change without
    // scaling the robot beside it.
    character.PrefabRoot = &model;
    engine::GameObject& token = model.CreateChild("Token");
    token.GetTransform().SetLocalEulerAngles({90, 0, 0});  // lies on the ground, seen from above
    token.GetTransform().SetLocalScale({size, size, size});
    auto& sprite = token.AddComponent<engine::SpriteRenderer>();
    // With an empty path the renderer starts without a sprite; for a player,
    // PlayerTokenStandIn::Apply sets one when the view is bound.
    if (!picture.empty()) sprite.sprite = Picture(picture);
    sprite.SetSharedMaterial(UnitMaterial("Unit"));
    sprite.sortingOrder = 10;
    auto& height = root.AddComponent<HeightAsScale>();
    height.ModelRoot = &model.GetTransform();
    height.Picture = &token.GetTransform();
    // The same size as the token's own scale, so at height 0 the first late update changes
    // nothing.
    height.BaseScale = size;
    model.AddComponent<MaterialController>();
    engine::GameObject& wave = model.CreateChild("wave_01_effect");
    auto& ps = wave.AddComponent<engine::ParticleSystem>();
    // The wave stays still until something starts it. At 6 particles a second living 0.6 s, about
    // 3 or 4 are alive at a time.
    ps.playOnAwake = false;
    ps.emissionRate = 6;
    ps.startLifetime = 0.6f;
    ps.startSpeed = 0.5f;
    ps.startSize = 0.4f;
    ps.startColor = {0.6f, 0.8f, 1.0f, 0.6f};
    wave.AddComponent<engine::ParticleSystemRenderer>().SetSharedMaterial(UnitMaterial("Wave"));
    // The token goes back to the caller because Register needs its SpriteRenderer for
    // PlayerTokenStandIn.
    return token;
}

std::shared_ptr<const engine::AnimatorController> NpcAnimator() {
    // Built on first use and then shared by the NPC models, whatever their type. The pointer is to
    // const, since a change made for one model would reach the others.
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "NPC";
        using P = engine::AnimatorParameter;
        // These names have to match the strings NPC passes to SetTrigger and SetBool. Triggers
        // start one-off actions, while the bools below hold for as long as the state lasts.
        for (const char* trigger : {"Initialize", "Skill1", "Skill2", "Skill3", "CanUseShield"}) c->parameters.push_back({trigger, P::Type::Trigger});
        for (const char* flag : {"IsWalking", "IsStunned"}) c->parameters.push_back({flag, P::Type::Bool});
        engine::AnimatorLayer base;
        base.name = "Base Layer";
        for (const char* state : {"Idle", "Walk", "Stun", "Skill1", "Skill2", "Skill3", "Shield"}) base.states.push_back({state, 1, 1, true});
        // Builds a condition on one parameter: Mode::If passes while it is set, and the IfNot
        // given by some callers passes while it is not.
        auto cond = [](const char* p, engine::AnimatorCondition::Mode m = engine::AnimatorCondition::Mode::If) {
            return engine::AnimatorCondition{m, p, 0};
        };
        base.transitions.push_back({"", "Stun", {cond("IsStunned")}});
        base.transitions.push_back({"Stun", "Idle", {cond("IsStunned", engine::AnimatorCondition::Mode::IfNot)}});
        base.transitions.push_back({"Idle", "Walk", {cond("IsWalking")}});
        base.transitions.push_back({"Walk", "Idle", {cond("IsWalking", engine::AnimatorCondition::Mode::IfNot)}});
        // A skill state is entered by the trigger of the same name. Its way back to Idle has no
        // condition on a parameter, so NPC never has to send an end signal.
        for (const char* skill : {"Skill1", "Skill2", "Skill3"}) {
            base.transitions.push_back({"", skill, {cond(skill)}});
            base.transitions.push_back({skill, "Idle", {}, true, 1});
        }
        base.transitions.push_back({"", "Shield", {cond("CanUseShield")}});
        base.transitions.push_back({"Shield", "Idle", {}, true, 1});
        c->layers.push_back(std::move(base));
        return std::shared_ptr<const engine::AnimatorController>(std::move(c));
    }();
    return controller;
}

void RegisterNpcModel(int type) {
    // The path must be formed exactly as in NPC::OnEntityInstantiated, which fetches it: type 901
    // gives "Prefabs/NPCs/NPC901.prefab". The type is captured by value because the caller's loop
    // variable is gone once registration ends.
    RegisterOnce(rk::net::Format("Prefabs/NPCs/NPC{0}.prefab", type), [type](engine::GameObject& root) {
        root.AddComponent<engine::Animator>().SetController(NpcAnimator());
        engine::GameObject& token = root.CreateChild("Token");
        token.GetTransform().SetLocalEulerAngles({90, 0, 0});
        const float size = type == 903 ? 1.6f : 1.2f;
        token.GetTransform().SetLocalScale({size, size, size});
        auto& sprite = token.AddComponent<engine::SpriteRenderer>();
        sprite.sprite = Picture(rk::net::Format("Prefabs/NPCs/NPC{0}.png", type));
        sprite.SetSharedMaterial(UnitMaterial("NPC"));
        sprite.sortingOrder = 10;
        if (type == 901 || type == 902) {
            engine::GameObject& weapon = root.CreateChild("weaponEquipped_geo");
            weapon.GetTransform().SetLocalPosition({0.5f, 0.1f, 0});
            weapon.GetTransform().SetLocalEulerAngles({90, 0, 0});
            weapon.GetTransform().SetLocalScale({0.3f, 0.3f, 0.3f});
            auto& mesh = weapon.AddComponent<engine::SkinnedMeshRenderer>();
            mesh.sharedMesh = engine::Mesh::Quad(1, 1);
            mesh.SetSharedMaterial(UnitMaterial("Weapon"));
            // Gets three materials that differ only in _Color, in the order brown, silver, gold.
            // They are separate objects, so choosing one for a model does not recolour the rest.
            auto& setter = root.AddComponent<NPCMaterialSetter>();
            for (const engine::Color c : {engine::Color{0.7f, 0.5f, 0.3f, 1}, engine::Color{0.8f, 0.8f, 0.85f, 1}, engine::Color{1, 0.85f, 0.2f, 1}}) {
                auto m = UnitMaterial("WeaponLevel");
                m->SetColor("_Color", c);
                setter.Materials.push_back(m);
            }
        }
    });
}

void RegisterEffectStandIn(const std::string& path) {
    // The same builder serves all the effect paths, so these effects look alike and differ only in
    // the path they are fetched by.
    RegisterOnce(path, [](engine::GameObject& root) {
        // The Effect component goes on the root because callers handle the effect through it:
        // Player looks at its parent and calls its EffectDestroy.
        root.AddComponent<Effect>();
        engine::GameObject& disc = root.CreateChild("Disc");
        disc.GetTransform().SetLocalEulerAngles({90, 0, 0});
        disc.GetTransform().SetLocalScale({0.8f, 0.8f, 0.8f});
        auto& sprite = disc.AddComponent<engine::SpriteRenderer>();
        sprite.sprite = Picture("Art/Fx/Dot.png");
        auto m = std::make_shared<engine::Material>("Unlit/Additive");
        m->name = "EffectDisc";
        m->SetColor("_Color", {1.0f, 0.75f, 0.3f, 0.55f});
        sprite.SetSharedMaterial(m);
        // Above the 10 used by the unit pictures, so effects draw over units; the sparks take 21
        // to lie over their own disc.
        sprite.sortingOrder = 20;
        engine::GameObject& sparks = root.CreateChild("Sparks");
        auto& ps = sparks.AddComponent<engine::ParticleSystem>();
        ps.duration = 1;
        // 12 sparks a second living 0.5 s keep about 6 alive. At speed 1.5 a spark travels 0.75
        // units, starting within a circle of radius 0.3.
        ps.emissionRate = 12;
        ps.startLifetime = 0.5f;
        ps.startSpeed = 1.5f;
        ps.startSize = 0.25f;
        ps.startColor = {1.0f, 0.9f, 0.5f, 0.9f};
        ps.shape.type = engine::ParticleSystem::Shape::Type::Circle;
        ps.shape.radius = 0.3f;
        auto& psr = sparks.AddComponent<engine::ParticleSystemRenderer>();
        auto pm = std::make_shared<engine::Material>("Unlit/Additive");
        pm->name = "EffectSparks";
        pm->SetTexture("_MainTex", Picture("Art/Fx/Spark.png"));
        psr.SetSharedMaterial(pm);
        psr.sortingOrder = 21;
    });
}

}  // namespace

namespace MatchViewTemplates {

// Finds the skin row in steps: the given skin, for skin 0 the robot's default, and failing both
// the first skin listed for that robot type. An empty result means there is no skin table or no
// row at all.
std::string RobotTokenPath(std::int32_t robotType, std::int32_t robotSkin) {
    const auto& skins = Tables::Skin();
    const auto& robots = Tables::Robot();
    if (!skins) return {};
    const SkinTableRow* skin = nullptr;
    // Skin 0 stands for no choice made. It is replaced by the DefaultSkinId of the robot's row,
    // and stays 0 when no row has this UnitId, which leaves the matter to the fallback by unit
    // below.
    if (robotSkin == 0 && robots)
        for (const RobotTableRow& r : robots->Rows())
            if (r.UnitId == robotType) robotSkin = r.DefaultSkinId;
    if (!skins->TryGetById(robotSkin, skin) || skin == nullptr) {
        if (const auto* group = skins->GetByUnitId(robotType); group != nullptr && !group->empty()) skin = (*group)[0];
    }
    if (skin == nullptr) return {};
    std::string name = skin->PrefabName_Ingame;
    // Table names may hold backslashes while resource paths use slashes: "A\B" ends as
    // "Character/Robot/A/B.png".
    std::replace(name.begin(), name.end(), '\\', '/');
    return "Character/Robot/" + name + ".png";
}

void Register() {
    RegisterOnce(std::string(kViewPrefix) + "Player", [](engine::GameObject& root) {
        auto& view = root.AddComponent<lockstepview::EntityView>();
        view.BindBehaviour = lockstepview::EntityViewBindBehaviour::NonVerified;
        view.FollowTransform = true;
        auto& character = root.AddComponent<Character>();
        // The size 1.4 equals the starting value of PlayerTokenStandIn::pictureScale_, the scale
        // that Restore gives back. Change the two together.
        engine::GameObject& token = ModelWithPicture(root, character, "", 1.4f);
        character.BushSightCircleRange = &BushSightCircle(root);
        root.AddComponent<Player>();  // before the stand-in: the models exist when it looks
        root.AddComponent<PlayerTokenStandIn>().Token = token.GetComponent<engine::SpriteRenderer>();
    });
    RegisterOnce(std::string(kViewPrefix) + "NPC", [](engine::GameObject& root) {
        auto& view = root.AddComponent<lockstepview::EntityView>();
        view.BindBehaviour = lockstepview::EntityViewBindBehaviour::NonVerified;
        view.FollowTransform = true;
        auto& character = root.AddComponent<Character>();
        // Model is left empty here: NPC fetches the model for the entity's type under it when the
        // view is bound.
        engine::GameObject& model = root.CreateChild("Model");
        character.PrefabRoot = &model;
        root.AddComponent<NPC>();
    });
    for (int type : {901, 902, 903}) RegisterNpcModel(type);
    // The effects the character view fetches by path, beside the rows' ones.
    std::set<std::string> paths{"Prefabs/Effects/fx_common_firedamage_begin00", "Prefabs/Effects/fx_common_firedamage_small_begin00"};
    // Without the Effect table only the two fixed paths are registered, and a later call adds the
    // rest. The set merges rows that share a prefab. A row with an empty name is skipped, as it
    // would register the bare folder path.
    if (const auto& effects = Tables::Effect())
        for (const EffectTableRow& row : effects->Rows())
            if (!row.PrefabName.empty()) paths.insert("Prefabs/Effects/" + row.PrefabName);
    for (const std::string& path : paths) RegisterEffectStandIn(path);
}

}  // namespace MatchViewTemplates

// Runs in the late update so that a height given to the model during this frame's update shows in
// the same frame.
void HeightAsScale::OnLateUpdate() {
    engine::Transform* model = ModelRoot.Get();
    engine::Transform* picture = Picture.Get();
    if (model == nullptr || picture == nullptr) return;
    // At height 2 the factor is 1 + 0.24 = 1.24, so a base of 1.4 gives 1.736. The floor of 0.2 is
    // reached at about 6.7 units below ground and keeps the picture from vanishing or turning
    // inside out.
    const float s = BaseScale * std::max(0.2f, 1.0f + 0.12f * model->LocalPosition().y);
    picture->SetLocalScale({s, s, s});
}

// Both handlers capture this, so OnDestroy has to take them off the view again. Player on the same
// object subscribes first, and Apply relies on that to find the robot already built.
void PlayerTokenStandIn::OnCreate() {
    if (auto* view = GetGameObject().GetComponent<lockstepview::EntityView>()) {
        instantiated_ = view->OnEntityInstantiated.Subscribe([this](lockstepview::EntityView& v) { Apply(v); });
        destroyed_ = view->OnEntityDestroyed.Subscribe([this](lockstepview::EntityView&) { Restore(); });
    }
}

void PlayerTokenStandIn::OnDestroy() {
    if (auto* view = GetGameObject().GetComponent<lockstepview::EntityView>()) {
        view->OnEntityInstantiated.Unsubscribe(instantiated_);
        view->OnEntityDestroyed.Unsubscribe(destroyed_);
    }
}

// The robot went back to the pool: the height shows on the template's picture again.
void PlayerTokenStandIn::Restore() {
    engine::SpriteRenderer* token = Token.Get();
    auto* height = GetGameObject().GetComponent<HeightAsScale>();
    // Nothing to undo when Apply never handed the height to a robot, or when it has been handed
    // back already.
    if (token == nullptr || height == nullptr || height->Picture.Get() == &token->GetTransform()) return;
    height->Picture = &token->GetTransform();
    height->BaseScale = pictureScale_;
}

// Runs when the view is bound to an entity: picks the token picture for the player's robot and
// skin, then decides whether the token or the robot model is shown and scaled.
void PlayerTokenStandIn::Apply(lockstepview::EntityView& view) {
    const Sim::Frame* frame = EntityViewExtensions::GetFrame(view);
    engine::SpriteRenderer* token = Token.Get();
    if (frame == nullptr || token == nullptr) return;
    const Sim::Player* player = frame->TryGet<Sim::Player>(view.EntityRef());
    if (player == nullptr) return;
    const std::optional<Sim::PlayerRecord> record = Sim::GetPlayerConfig(*frame, *player);
    // A player without a config record gets skin 0, which RobotTokenPath turns into the robot's
    // default skin.
    const std::int32_t skin = record ? record->RobotSkin : 0;
    token->sprite = Picture(MatchViewTemplates::RobotTokenPath(static_cast<std::int32_t>(player->RobotType), skin));
    // Once the player view built the robot, the robot's own token shows and takes the height.
    const ::Player* playerView = GetGameObject().GetComponent<::Player>();
    engine::GameObject* robot = playerView ? playerView->RobotObject() : nullptr;
    token->GetGameObject().SetActive(robot == nullptr);
    if (auto* height = GetGameObject().GetComponent<HeightAsScale>(); height != nullptr && robot != nullptr) {
        // The token's scale is saved only while the height still points at the token. If Apply ran
        // again with the robot already in place, saving would overwrite 1.4 with the robot's
        // scale, and Restore would then give the token the wrong size.
        if (height->Picture.Get() == &token->GetTransform()) pictureScale_ = height->BaseScale;
        height->Picture = &robot->GetTransform();
        // One axis is enough because Player::Initialize gives the robot the same scale on all
        // three. Without this, HeightAsScale would resize the robot to the token's base.
        height->BaseScale = robot->GetTransform().LocalScale().x;
    }
    if (Character* character = GetGameObject().GetComponent<Character>()) {
        // Comes last, when the token and the robot are in the state this binding will show.
        if (auto* materials = character->PrefabRoot ? character->PrefabRoot->GetComponent<MaterialController>() : nullptr) materials->Initialize();
        character->UpdateReferences();
    }
}
