/*
 * Builds the view templates of the tutorial's wall and step area out of tinted pictures of one
 * sprite, laid flat on the ground. Each root gets an EntityView that ties it to its entity, and
 * the effects below it start inactive and are found by their child names, so those names are part
 * of the contract with the code that switches them. Registration is guarded per path and can be
 * repeated.
 */
#include "client/Tutorial/TutorialViews.h"

#include <memory>
#include <set>
#include <string>

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Resources.h"
#include "platform/lockstepview/EntityView.h"

namespace {

// A tinted picture lying on the ground under parent (seen from above).
engine::GameObject& Flat(engine::GameObject& parent, const std::string& name, engine::Vector3 scale, engine::Color color, int order) {
    // Two levels on purpose: the named object keeps an unrotated transform that others can move
    // along the world's height, while the child carries the tilt and the scale.
    engine::GameObject& o = parent.CreateChild(name);
    engine::GameObject& picture = o.CreateChild("Picture");
    // A sprite stands in the X-Y plane. Turning it by 90 degrees about X lays it down, so the Y
    // scale becomes depth: {2, 18, 1} covers 2 along X and 18 along Z.
    picture.GetTransform().SetLocalEulerAngles({90, 0, 0});
    picture.GetTransform().SetLocalScale(scale);
    auto& sprite = picture.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = InstancePool::GetCachedResource<engine::Sprite>("Art/Fx/Dot.png");
    // Centres the picture on its object, but leaves sheets and sprites with a pivot of their own
    // alone. A 33 x 20 picture gets 16.5, 10, since the cast comes before the division.
    if (sprite.sprite && !sprite.sprite->sheet && sprite.sprite->pivot.x == 0 && sprite.sprite->pivot.y == 0)
        sprite.sprite->pivot = {static_cast<float>(sprite.sprite->width) / 2, static_cast<float>(sprite.sprite->height) / 2};
    // Each picture has its own material, so the colour set here does not tint the others that use
    // the same sprite.
    auto material = std::make_shared<engine::Material>("Sprites/Default");
    material->name = name;
    material->SetColor("_Color", color);
    sprite.SetSharedMaterial(material);
    sprite.sortingOrder = order;
    return o;
}

lockstepview::EntityView& ViewOn(engine::GameObject& root) {
    auto& view = root.AddComponent<lockstepview::EntityView>();
    view.BindBehaviour = lockstepview::EntityViewBindBehaviour::Verified;
    view.FollowTransform = true;
    return view;
}

void RegisterOnce(const std::string& path, engine::PrefabBuilder builder) {
    static std::set<std::string> done;
    // insert reports false for a path already in the set, and the new builder is then dropped: the
    // first registration wins.
    if (done.insert(path).second) engine::RegisterPrefab(path, std::move(builder));
}

}  // namespace

void RegisterTutorialViews() {
    RegisterOnce(TutorialWayBlockerView, [](engine::GameObject& root) {
        ViewOn(root);
        // The sample's way blocker is 2 x 18 units (its collider's extents 1 x 9).
        Flat(root, "Env_Wall_Move01", {2, 18, 1}, engine::Color::FromBytes(120, 110, 100), 6);
        // The dust hangs beside the wall, not below it, so moving the wall does not carry the dust
        // along.
        engine::GameObject& dust = root.CreateChild("fx_tutorial_dust");
        auto& particles = dust.AddComponent<engine::ParticleSystem>();
        particles.emissionRate = 20;
        particles.startLifetime = 1.0f;
        particles.startSpeed = 1.5f;
        particles.startSize = 0.6f;
        dust.SetActive(false);
    });
    RegisterOnce(TutorialNextStepAreaView, [](engine::GameObject& root) {
        ViewOn(root);
        // Order 4 against the wall's 6 draws the zone beneath a wall that overlaps it.
        engine::GameObject& zone = Flat(root, "fx_tutorial_zone", {6, 6, 1}, engine::Color::FromBytes(90, 200, 255, 120), 4);
        zone.SetActive(false);
    });
}
