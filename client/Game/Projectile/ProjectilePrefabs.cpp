/*
 * Registers how the projectile objects are built: a view object for each of nine kinds and a flat
 * 2D model for each model name. RegisterProjectilePrefabs adds the views, then the models, and
 * leaves a scene hook that repeats the model pass. The names come from ModelNames, so a table has
 * to be loaded before a pass can see its names. Each registration goes through RegisterOnce, so a
 * repeated pass adds just the new names.
 */
#include "client/Game/Projectile/ProjectilePrefabs.h"

#include <memory>
#include <set>

#include "client/Common/LifetimeComponents.h"
#include "client/Game/GameScenes.h"
#include "client/Game/Projectile/Projectile.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Resources.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

// The first builder given for a path stays; a later one for the same path is dropped without a
// word. Views and models share the set, which lives as long as the process.
void RegisterOnce(const std::string& path, engine::PrefabBuilder builder) {
    static std::set<std::string> done;
    if (done.insert(path).second) engine::RegisterPrefab(path, std::move(builder));
}

// Centres the pivot on the sprite itself, not on a copy, so other holders of that sprite see it
// too. A 64 by 32 picture gets (32, 16). Sprites from a sheet or with a pivot already set are left
// alone, and a missing picture comes back as null.
std::shared_ptr<engine::Sprite> Picture(const std::string& path) {
    std::shared_ptr<engine::Sprite> sprite = InstancePool::GetCachedResource<engine::Sprite>(path);
    if (sprite && !sprite->sheet && sprite->pivot.x == 0 && sprite->pivot.y == 0)
        sprite->pivot = {static_cast<float>(sprite->width) / 2, static_cast<float>(sprite->height) / 2};
    return sprite;
}

std::shared_ptr<engine::Material> FlatMaterial(const char* name, const char* shader = "Sprites/Default") {
    auto m = std::make_shared<engine::Material>(shader);
    m->name = name;
    m->SetColor("_Color", engine::Color::White());
    return m;
}

std::shared_ptr<const engine::AnimatorController> BoomerangAnimator() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "VampireSkill";
        c->parameters.push_back({"State", engine::AnimatorParameter::Type::Int});
        engine::AnimatorLayer base;
        base.name = "Base Layer";
        for (const char* state : {"Idle", "Shoot", "Return"}) base.states.push_back({state, 1, 1, true});
        c->layers.push_back(std::move(base));
        return std::shared_ptr<const engine::AnimatorController>(std::move(c));
    }();
    return controller;
}

// The template argument fixes the script type, so the builder captures nothing. As view objects
// are reused, a Script has to reset at each new shot whatever the last one left in it.
template <typename Script>
void RegisterView(const std::string& kind) {
    RegisterOnce(ProjectilePrefabs::kViewPrefix + kind, [](engine::GameObject& root) {
        auto& view = root.AddComponent<lockstepview::EntityView>();
        view.BindBehaviour = lockstepview::EntityViewBindBehaviour::NonVerified;
        view.FollowTransform = true;
        view.ReuseObject = true;  // a view object per shot at once, not per shot
        root.AddComponent<Script>();
    });
}

// A particle object that stands for a model's named effect.
engine::GameObject& NamedParticles(engine::GameObject& parent, const char* name, engine::Color color, bool active) {
    engine::GameObject& fx = parent.CreateChild(name);
    auto& ps = fx.AddComponent<engine::ParticleSystem>();
    // At 30 a second for 0.5 s a burst gives about 15 particles, the last of them gone after about
    // 0.9 s, within the one second lifetime given to the smoke and the blast below.
    ps.duration = 0.5f;
    ps.looping = false;
    ps.emissionRate = 30;
    ps.startLifetime = 0.4f;
    ps.startSpeed = 1.5f;
    ps.startSize = 0.3f;
    ps.startColor = color;
    fx.AddComponent<engine::ParticleSystemRenderer>().SetSharedMaterial(FlatMaterial("ProjectileFx", "Unlit/Additive"));
    fx.SetActive(active);
    return fx;
}

void RegisterModel(const std::string& name) {
    // The builder holds its own copy of the name, since it can run after the caller's string is
    // gone.
    RegisterOnce(Projectile::ModelPath(name), [name](engine::GameObject& root) {
        ProjectileClientData* data = nullptr;
        if (name.rfind("NPC_", 0) == 0)
            data = &root.AddComponent<NPCProjectile>();
        else if (name.rfind("Hook_", 0) == 0)
            data = &root.AddComponent<HookSkill_ProjectileClientData>();
        else
            data = &root.AddComponent<ProjectileClientData>();
        (void)data;
        engine::GameObject& geo = root.CreateChild(name.rfind("Hook_", 0) == 0 ? "geo_grp" : "Picture");
        geo.GetTransform().SetLocalEulerAngles({90, 0, 0});
        auto& sprite = geo.AddComponent<engine::SpriteRenderer>();
        sprite.sprite = Picture("Prefabs/Projectiles/" + name + ".png");
        sprite.SetSharedMaterial(FlatMaterial("Projectile"));
        sprite.sortingOrder = 30;
        engine::GameObject& trail = root.CreateChild("Trail");
        auto& t = trail.AddComponent<engine::TrailRenderer>();
        t.time = 0.15f;
        t.startWidth = 0.25f;
        t.startColor = {1, 1, 1, 0.5f};
        t.SetSharedMaterial(FlatMaterial("ProjectileTrail", "Unlit/Additive"));
        t.sortingOrder = 29;
        if (name == "VampireSkill") root.AddComponent<engine::Animator>().SetController(BoomerangAnimator());
        // The tip starts under the bandage and is handed to the script, whose SetTarget moves it
        // to the target's view.
        if (name == "MummySkillBandage") {
            auto& bandage = root.AddComponent<MummySkillBandage>();
            engine::GameObject& tip = root.CreateChild("BandageTipGrow");
            auto& tipSprite = tip.AddComponent<engine::SpriteRenderer>();
            tip.GetTransform().SetLocalEulerAngles({90, 0, 0});
            tipSprite.sprite = Picture("Prefabs/Projectiles/" + name + ".png");
            tipSprite.SetSharedMaterial(FlatMaterial("BandageTip"));
            bandage.BandageTipGrow = &tip;
        }
        if (name == "Dragonian_Skill01") {
            NamedParticles(root, "Flame", {1, 0.5f, 0.1f, 0.8f}, true);
            root.AddComponent<AutoDestroyWithEmission>().ExtendTime = 0.5f;
        }
        // The bombs' smoke and blast (copied by the bomb view at its bounces and its end).
        NamedParticles(root, "pt_smoke", {0.8f, 0.8f, 0.8f, 0.6f}, false).AddComponent<AutoDestroyWithLifetime>().Lifetime = 1;
        // The name isn't tested here, so each model carries the smoke and the blast, bomb or not.
        // Both start inactive, and TrailClear leaves them so, as it restarts just the particles
        // active in the hierarchy.
        NamedParticles(root, "fx_char_bomber_skill_01_active_01", {1, 0.6f, 0.2f, 0.9f}, false)
            .AddComponent<AutoDestroyWithLifetime>()
            .Lifetime = 1;
    });
}

void RegisterFromTables() {
    for (const std::string& name : ProjectilePrefabs::ModelNames()) RegisterModel(name);
}

}  // namespace

namespace ProjectilePrefabs {

const std::vector<std::string>& FixedModelNames() {
    static const std::vector<std::string> names{"ZazivurovSkill1_1", "ZazivurovSkill1_2", "ZazivurovSkill1_3", "ZazivurovSkill2",
                                                "VampireSkill",      "MummySkillBandage", "NinjaSkill1",       "NinjaSkill2"};
    return names;
}

// The set drops duplicates, such as one replacement used by several skins, and sorts the names. A
// table that isn't loaded adds nothing, while the fixed names are there even then.
// IsChangeProjectile isn't asked, so replacements of a skin with the flag off are listed too.
std::vector<std::string> ModelNames() {
    std::set<std::string> names(FixedModelNames().begin(), FixedModelNames().end());
    if (const auto& rows = Tables::Projectile())
        for (const ProjectileTableRow& r : rows->Rows())
            if (!r.PrefabName.empty()) names.insert(r.PrefabName);
    if (const auto& skins = Tables::Skin())
        for (const SkinTableRow& s : skins->Rows())
            for (const rk::tables::TableString* n : {&s.Projectile1_Replace, &s.Projectile2_Replace, &s.Projectile3_Replace, &s.Projectile4_Replace})
                if (!n->empty()) names.insert(*n);
    return {names.begin(), names.end()};
}

}  // namespace ProjectilePrefabs

void RegisterProjectilePrefabs() {
    RegisterView<Projectile>("Projectile");
    RegisterView<CurveProjectile>("CurveProjectile");
    RegisterView<TurtleBomb>("TurtleBomb");
    RegisterView<ClusterProjectile>("ClusterProjectile");
    RegisterView<VampireBoomerang>("VampireBoomerang");
    RegisterView<KumihoFox>("KumihoFox");
    RegisterView<DoomBreathProjectile>("DoomBreathProjectile");
    RegisterView<SharpshooterProjectile>("SharpshooterProjectile");
    RegisterView<BounceBomb>("BounceBomb");
    RegisterFromTables();
    // The registrations above run at each call, but the hook is added once; otherwise each further
    // call would add one more model pass to each scene build.
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    AddGameSceneHook([](GameSceneContext&) { RegisterFromTables(); });
}
