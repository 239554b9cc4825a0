/*
 * Registers the builders that make the sub-object views and the Dryad turret model in code.
 * RegisterSubObjectPrefabs walks a static table keyed by type name; each entry calls RegisterView
 * with that type's script class and, for some types, a function that adds child objects. The
 * turret model goes a separate way, because its path is read from the pilot table, which may not
 * give one at the first call, so a game scene hook tries again. Both ways end in RegisterOnce, so
 * a path keeps the first builder it was given however often registration runs.
 */
#include "client/Game/SubObject/SubObjectPrefabs.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <type_traits>

#include "client/Game/Effect/LineRendererLinker.h"
#include "client/Game/GameScenes.h"
#include "client/Game/SubObject/StatefulSubObjects.h"
#include "client/Game/SubObject/SubObjects.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Resources.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

// For a path already in the set, insert reports false and the new builder is dropped. The set
// lives as long as the program, which is what lets the scene hook and repeated calls of
// RegisterSubObjectPrefabs go through here without registering a path twice.
void RegisterOnce(const std::string& path, engine::PrefabBuilder builder) {
    static std::set<std::string> done;
    if (done.insert(path).second) engine::RegisterPrefab(path, std::move(builder));
}

// Centres the pivot of a plain picture: one of 64 by 32 gets the pivot (32, 16). Sprites from a
// sheet and those with a non-zero pivot stay as they are. The change is made on the cached sprite
// itself, so other holders of it see the new pivot and a later call finds it already set. A null
// sprite is handed on to the caller.
std::shared_ptr<engine::Sprite> Picture(const std::string& path) {
    std::shared_ptr<engine::Sprite> sprite = InstancePool::GetCachedResource<engine::Sprite>(path);
    if (sprite && !sprite->sheet && sprite->pivot.x == 0 && sprite->pivot.y == 0)
        sprite->pivot = {static_cast<float>(sprite->width) / 2, static_cast<float>(sprite->height) / 2};
    return sprite;
}

// Makes a new material at each call, so a caller can set properties on the result, as ChainLinker
// does with _Hot, without changing another renderer's material.
std::shared_ptr<engine::Material> FlatMaterial(const char* name, const char* shader = "Sprites/Default") {
    auto m = std::make_shared<engine::Material>(shader);
    m->name = name;
    m->SetColor("_Color", engine::Color::White());
    return m;
}

// The team shadow under the view, inactive until the script shows it.
void AddShadow(engine::GameObject& root, float size) {
    engine::GameObject& shadow = root.CreateChild("Shadow");
    shadow.GetTransform().SetLocalEulerAngles({90, 0, 0});
    shadow.GetTransform().SetLocalScale({size, size, size});
    auto& sprite = shadow.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = Picture("Prefabs/Game/Marker/Shadow.png");
    sprite.SetSharedMaterial(FlatMaterial("Shadow"));
    sprite.sortingOrder = 5;
    shadow.SetActive(false);
}

using Extra = std::function<void(engine::GameObject& root)>;

// The script class is fixed at compile time by the template argument. The extra function is copied
// into the builder, since the builder can run after this call has returned; an empty one adds no
// children.
template <typename Script>
void RegisterView(const std::string& type, Extra extra = {}) {
    RegisterOnce(SubObjectPrefabs::kViewPrefix + type, [extra](engine::GameObject& root) {
        auto& view = root.AddComponent<lockstepview::EntityView>();
        view.BindBehaviour = lockstepview::EntityViewBindBehaviour::NonVerified;
        view.FollowTransform = true;
        view.ReuseObject = true;  // a view object per sub-object at once, not per sub-object
        // The children must exist before the script is added, because the next step looks up
        // "Guide" among them.
        if (extra) extra(root);
        auto& script = root.AddComponent<Script>();
        // The field exists in the fox script alone, so the branch has to be dropped at compile
        // time for the other classes. The reference points into the template;
        // SubObject_KumihoFox::OnCloned redirects it in each copy.
        if constexpr (std::is_same_v<Script, SubObject_KumihoFox>) script.guideEffectPrefab = root.Find("Guide");
        (void)script;
    });
}

void ChainLinker(engine::GameObject& root) {
    engine::GameObject& chain = root.CreateChild("ChainLine");
    auto& line = chain.AddComponent<engine::LineRenderer>();
    line.startWidth = line.endWidth = 0.15f;
    line.startColor = line.endColor = {0.75f, 0.75f, 0.8f, 1};
    auto m = FlatMaterial("Kusarigama");
    m->SetFloat("_Hot", 0);
    line.SetSharedMaterial(m);
    line.sortingOrder = 25;
    chain.AddComponent<LineRendererLinker>().LineRenderer = &line;
}

// Built at the first call and then shared by the turret models. It is handed out as const, so no
// holder can alter it for the rest.
std::shared_ptr<const engine::AnimatorController> TurretAnimator() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "DryadTurret";
        for (const char* trigger : {"Attack", "Disappear"}) c->parameters.push_back({trigger, engine::AnimatorParameter::Type::Trigger});
        engine::AnimatorLayer base;
        base.name = "Base Layer";
        for (const char* state : {"Idle", "Attack", "Disappear"}) base.states.push_back({state, 1, 1, true});
        c->layers.push_back(std::move(base));
        return std::shared_ptr<const engine::AnimatorController>(std::move(c));
    }();
    return controller;
}

// Leaves without registering while the pilot table is not there, the pilot has no row or its skin
// gives no path. Nothing is remembered about such a try, so a later call starts afresh and
// succeeds once the data is present.
void RegisterTurretModel() {
    const auto& pilots = Tables::Pilot();
    const PilotTableRow* dryad = pilots ? pilots->GetByUnitId(124) : nullptr;
    if (dryad == nullptr) return;
    const std::string path = SubObject_DryadTurret::TurretPath(dryad->DefaultSkinId);
    if (path.empty()) return;
    std::string picture = path;
    // The picture lies beside the prefab under the same name: "a/B.prefab" becomes "a/B.png", with
    // 7 being the length of ".prefab". A path without that ending is used unchanged.
    if (const auto dot = picture.rfind(".prefab"); dot != std::string::npos) picture.replace(dot, 7, ".png");
    RegisterOnce(path, [picture](engine::GameObject& root) {
        root.AddComponent<engine::Animator>().SetController(TurretAnimator());
        engine::GameObject& token = root.CreateChild("Token");
        token.GetTransform().SetLocalEulerAngles({90, 0, 0});
        token.GetTransform().SetLocalScale({1.2f, 1.2f, 1.2f});
        auto& sprite = token.AddComponent<engine::SpriteRenderer>();
        sprite.sprite = Picture(picture);
        sprite.SetSharedMaterial(FlatMaterial("DryadTurret"));
        sprite.sortingOrder = 12;
    });
}

// Maps a type name to a function that registers its view. Building the table registers nothing;
// that happens when RegisterSubObjectPrefabs calls the entries.
const std::map<std::string, std::function<void()>>& Registrars() {
    static const std::map<std::string, std::function<void()>> table = [] {
        std::map<std::string, std::function<void()>> t;
        // The pointer argument is there to let the compiler deduce S. It is null at each call and
        // never read. Adding a type name twice would replace the earlier entry.
        auto add = [&t]<typename S>(const std::string& type, S*, Extra extra = {}) { t[type] = [type, extra] { RegisterView<S>(type, extra); }; };
        add("ZazivUrov_Cluster", static_cast<SubObject_ZazivUrovCluster*>(nullptr));
        add("ZazivUrov_Trap", static_cast<SubObject_ZazivUrovTrap*>(nullptr));
        add("Cannoneer_EMP", static_cast<SubObject_CannoneerEMP*>(nullptr));
        add("CircularFillingRange", static_cast<SubObject_CircularFillingRange*>(nullptr));
        add("Dokkaebi_Wisp", static_cast<SubObject_DokkaebiWisp*>(nullptr), [](engine::GameObject& r) { AddShadow(r, 1.2f); });
        add("Dryad_Turret", static_cast<SubObject_DryadTurret*>(nullptr), [](engine::GameObject& r) { AddShadow(r, 1.6f); });
        add("Dryad_ChainBomb", static_cast<SubObjectBase*>(nullptr));
        add("HumanoidSkill1_Missile", static_cast<SubObject_HumanoidSkill1Missile*>(nullptr));
        add("HumanoidSkill1_Missile_Generator", static_cast<SubObject_HumanoidSkill1MissileGenerator*>(nullptr));
        add("HumanoidSkill2_LaserBeam", static_cast<SubObject_HumanoidSkill2LaserBeam*>(nullptr));
        add("IFF", static_cast<SubObject_IFF*>(nullptr));
        add("J3FF_BuffField", static_cast<SubObject_J3ffBuffField*>(nullptr));
        add("Radozozi_BlackHole", static_cast<SubObject_RadozoziBlackHole*>(nullptr));
        add("Radozozi_Catalyst", static_cast<SubObject_RadozoziCatalyst*>(nullptr));
        add("Radozozi_CosmicRay", static_cast<SubObject_RadozoziCosmicRay*>(nullptr));
        add("Kumiho_Fox", static_cast<SubObject_KumihoFox*>(nullptr), [](engine::GameObject& r) {
            // The name must stay "Guide", since RegisterView finds the object by it. It starts
            // inactive, and the fox script shows it once it knows who is watching.
            engine::GameObject& guide = r.CreateChild("Guide");
            guide.CreateChild("Arrow").GetTransform().SetLocalPosition({0, 0.1f, 1.5f});
            guide.SetActive(false);
        });
        add("MadDoc_SuicideDrone", static_cast<SubObject_MadDocSuicideDrone*>(nullptr));
        add("MedusaPoisonZone", static_cast<SubObject_MedusaPoisonZone*>(nullptr));
        add("MummySkill2_Bandage", static_cast<SubObject_MummySkill2Bandage*>(nullptr));
        add("NinjaSkill1_Kusarigama", static_cast<SubObject_NinjaSkill1Kusarigama*>(nullptr), ChainLinker);
        add("NinjaSkill2_Caltrop", static_cast<SubObject_NinjaSkill2Caltrop*>(nullptr), [](engine::GameObject& r) { AddShadow(r, 1.0f); });
        add("NPCDropDownGear", static_cast<SubObject_NPCDropDownGear*>(nullptr));
        // Both orbs use one script, which picks its effect by the sub-object's type.
        add("Kumiho_Orb", static_cast<SubObject_Orb*>(nullptr));
        add("RockStarSkill2_Orb", static_cast<SubObject_Orb*>(nullptr));
        add("RockStarPassive_OverPower", static_cast<SubObject_RockStarPassive*>(nullptr));
        add("RockStarSkill1_ThunderStroke", static_cast<SubObject_RockStarSkill1ThunderStroke*>(nullptr));
        add("Saja_Book", static_cast<SubObject_SajaBook*>(nullptr));
        add("Saja_Draw", static_cast<SubObject_SajaDraw*>(nullptr));
        add("Saja_Soul", static_cast<SubObject_SajaSoul*>(nullptr));
        add("SethAvatar", static_cast<SubObject_SethAvatar*>(nullptr), [](engine::GameObject& r) { AddShadow(r, 1.4f); });
        add("SethWZone", static_cast<SubObject_SethWZone*>(nullptr));
        add("SnowQueen_IceArea", static_cast<SubObject_SnowQueen_IceArea*>(nullptr));
        add("TargetPlaceHolder", static_cast<SubObject_TargetPlaceHolder*>(nullptr));
        add("VampireBloodZone", static_cast<SubObject_VampireBloodZone*>(nullptr));
        add("WitchSlowZone", static_cast<SubObject_WitchSlowZone*>(nullptr));
        return t;
    }();
    return table;
}

}  // namespace

namespace SubObjectPrefabs {

// The names come out in the sorted order of the map, not in the order of the add calls. Asking for
// them registers no prefab.
const std::vector<std::string>& TypeNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, _] : Registrars()) out.push_back(name);
        return out;
    }();
    return names;
}

}  // namespace SubObjectPrefabs

void RegisterSubObjectPrefabs() {
    for (const auto& [name, registrar] : Registrars()) registrar();
    RegisterTurretModel();
    // Guards the hook alone: without it, each further call would add another hook to run at every
    // scene.
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    AddGameSceneHook([](GameSceneContext&) { RegisterTurretModel(); });
}
