/*
 * Builds the world-anchored displays and two HUD canvas parts in code, and connects the displays
 * to the pool. RegisterWorldDisplayPrefabs registers the builders under their paths once, then
 * gives HudRegistry a fetch and release pair for five display interfaces. Each builder creates the
 * object tree, adds the display component and stores pointers to the parts in its fields. Pictures
 * come later: a DisplayArt component carries a function that looks the display up on the created
 * object and fills in its sprites. The safe-zone indicator is the exception, built directly for
 * its caller and not registered.
 */
#include "client/Game/UI/WorldDisplayPrefabs.h"

#include <functional>
#include <map>
#include <string>

#include "client/Game/UI/AimingGuides/AimingCircleMesh.h"
#include "client/Game/UI/BuffPanel.h"
#include "client/Game/UI/DamageText.h"
#include "client/Game/UI/GUIConfigs.h"
#include "client/Game/UI/IngameCanvas.h"
#include "client/Game/UI/MapMarkers.h"
#include "client/Game/UI/MiddleGauge.h"
#include "client/Game/UI/OverHeadUI.h"
#include "client/Game/UI/PlayerExclusiveOverHeadUIGroup.h"
#include "client/Game/UI/ResurrectionGauge.h"
#include "client/Game/UI/SafeZoneIndicator.h"
#include "client/Game/UI/WorldSpace/Billboard.h"
#include "client/Game/UI/WorldSpace/LootingGauge.h"
#include "client/Game/UI/WorldSpace/SafeZoneIndicatorCircleMesh.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Utilities/AtlasManager.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Layout.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace worlddisplays {
namespace {

// Puts the art on a display when it is created: sprites of the content and the atlases are
// only reachable in a running scene, not while the template is built.
class DisplayArt final : public engine::Component {
public:
    // Assigned by the builder after AddComponent has returned, so it can still be empty when
    // OnCreate runs on the template; the check there covers that case.
    std::function<void(engine::GameObject&)> apply;
    void OnCreate() override {
        if (apply) apply(GetGameObject());
    }
};

// Looks a sprite up by name in the in-game atlas. The request carries an empty callback and
// nothing here waits for it, so the lookup gives what the atlas has at that moment. Callers have
// to cope with null, which is also the answer without an AtlasManager.
std::shared_ptr<engine::Sprite> Ingame(const std::string& name) {
    AtlasManager* atlases = AtlasManager::Instance();
    if (atlases == nullptr) return nullptr;
    atlases->RequestAtlas(AtlasManager::GetAtlasAddress(AtlasManager::eAtlasTypes::UI_Ingame), {});
    return atlases->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_Ingame, name, false);
}

// A picture of the content centred on its object: a plain picture's pivot is its lower-left
// corner, and the ground marks turn around their middle. One centred copy per picture.
std::shared_ptr<engine::Sprite> Content(engine::GameObject& o, const std::string& path) {
    std::shared_ptr<engine::Sprite> source;
    try {
        source = o.GetEngine().GetResources().Load<engine::Sprite>(path);
    } catch (const engine::ResourceKindError&) {
        // A path that holds another kind of resource counts as having no picture, so the display
        // is still created. Other exceptions pass through to the caller.
        return nullptr;
    }
    if (!source) return nullptr;
    // The weak pointer lets the loaded picture go when nobody else uses it, while the centred copy
    // stays owned by this static map until it is replaced.
    struct Entry {
        std::weak_ptr<engine::Sprite> source;
        std::shared_ptr<engine::Sprite> centred;
    };
    static std::map<std::string, Entry> centred;
    Entry& e = centred[path];
    // A new entry has neither pointer and is built here. An old one is rebuilt when the resources
    // hand out a different sprite object for the same path, so a reloaded picture doesn't leave a
    // stale copy behind.
    if (e.source.lock() != source || !e.centred) {
        // The pivot is changed on a copy because the loaded sprite may be shared with users that
        // rely on its own pivot.
        auto copy = std::make_shared<engine::Sprite>(*source);
        // A sprite cut from a sheet is measured by its own rectangle, a plain one by the whole
        // picture. A plain picture of 128 by 64 gets the pivot {64, 32}.
        const float w = source->sheet ? source->rect.width : static_cast<float>(source->width);
        const float h = source->sheet ? source->rect.height : static_cast<float>(source->height);
        copy->pivot = {w / 2, h / 2};
        e = {source, copy};
    }
    return e.centred;
}

// Anchors and pivot all sit at the centre, so position is the offset from the parent's centre to
// the child's centre. That is why the groups below can have size zero: they serve as points to
// hang children on, and moving one moves its whole block.
engine::GameObject& Rect(engine::GameObject& parent, const char* name, engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject& o = parent.CreateChild(name);
    engine::RectTransform& rt = o.MakeRect();
    rt.SetAnchorMin({0.5f, 0.5f});
    rt.SetAnchorMax({0.5f, 0.5f});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return o;
}

engine::Image& Img(engine::GameObject& parent, const char* name, engine::Vector2 position, engine::Vector2 size, engine::Color color) {
    engine::Image& image = engine::uibuild::AddFill(Rect(parent, name, position, size));
    image.SetColor(color);
    // These pictures are display only and must not catch pointer input meant for what lies beneath
    // them.
    image.SetRaycastTarget(false);
    return image;
}

// A bar filled from the left.
engine::Image& Bar(engine::GameObject& parent, const char* name, engine::Vector2 size, engine::Color color) {
    // The bar keeps its full rectangle and shows a part of it through the fill amount, so gauges
    // change that amount and not the width.
    engine::Image& image = Img(parent, name, {0, 0}, size, color);
    image.SetType(engine::Image::Type::Filled);
    image.SetFillMethod(engine::Image::FillMethod::Horizontal);
    return image;
}

engine::Text& Txt(engine::GameObject& parent, const char* name, engine::Vector2 position, engine::Vector2 size, float fontSize) {
    engine::Text& text = Rect(parent, name, position, size).AddComponent<engine::Text>();
    text.SetFontSize(fontSize);
    text.SetAlignment(engine::Text::Anchor::MiddleCenter);
    text.SetRaycastTarget(false);
    return text;
}

constexpr engine::Color kDark{0.08f, 0.08f, 0.1f, 0.85f};
constexpr engine::Color kTrail{1, 0.95f, 0.8f, 1};

// ---- the HP gauge of "Prefabs/Game/OverHeadUI" -----------------------------------------------

void BuildOverHeadUI(engine::GameObject& root) {
    root.MakeRect().SetSizeDelta({0, 0});
    // The Handle holds all visible parts, apart from the root that carries OverHeadUI, so the
    // display can be moved or hidden through it while the root stays as it is.
    engine::GameObject& handle = Rect(root, "Handle", {0, 0}, {0, 0});
    engine::GameObject& gaugeObject = Rect(handle, "HpGauge", {0, 0}, {88, 10});
    engine::CanvasGroup& group = gaugeObject.AddComponent<engine::CanvasGroup>();
    // At 92 by 14 behind bars of 88 by 10, the background leaves a dark border of 2 units on each
    // side.
    engine::Image& background = Img(gaugeObject, "Background", {0, 0}, {92, 14}, kDark);
    engine::Image& delta = Bar(gaugeObject, "Delta", {88, 10}, kTrail);
    engine::Image& fill = Bar(gaugeObject, "Fill", {88, 10}, {1, 1, 1, 1});
    // Starts with alpha 0: the object is active but invisible until its colour is changed.
    engine::Image& hit = Img(gaugeObject, "HitFeedback", {0, 0}, {88, 10}, {1, 1, 1, 0});
    engine::Text& value = Txt(gaugeObject, "Value", {0, 16}, {88, 16}, 12);
    engine::GameObject& tick = Img(gaugeObject, "PassiveTick", {0, 0}, {2, 12}, {1, 1, 1, 0.9f}).GetGameObject();
    tick.SetActive(false);
    engine::Text& ko = Txt(gaugeObject, "KO", {0, 0}, {88, 12}, 11);
    // The text is fixed here, so showing it takes no more than activating the object.
    ko.SetText("KO");
    ko.GetGameObject().SetActive(false);

    auto& gauge = gaugeObject.AddComponent<HPGauge>();
    gauge.GaugeFill = &fill;
    gauge.GaugeBackground = &background;
    gauge.GaugeDelta = &delta;
    gauge.GaugeValueText = &value;
    gauge.CanvasGroup = &group;
    gauge.PassiveConditionIndicator = &tick;
    gauge.KOText = &ko;
    gauge.HitFeedback = &hit;
    // The function gets the created object and looks the gauge up on it. Capturing the gauge
    // reference from this builder would tie the art to the template's gauge instead.
    gaugeObject.AddComponent<DisplayArt>().apply = [](engine::GameObject& o) {
        std::vector<HPGauge::GaugeFillSprite> sprites;
        // The index serves both as the HealthType value and as the position in HpFillSprites, so
        // the order of the two has to match. Types 0 to 5 are covered; a further type needs a
        // longer loop and another sprite name.
        for (int t = 0; t < 6; ++t) sprites.push_back({static_cast<HPGauge::HealthType>(t), Ingame(HpFillSprites[t])});
        if (auto* g = o.GetComponent<HPGauge>()) g->SetSpritesSource(std::move(sprites));
    };

    auto& ui = root.AddComponent<OverHeadUI>();
    ui.Handle = &handle;
    ui.HpGauge = &gauge;
}

// ---- "Prefabs/Game/PlayerExclusiveOverHeadUIGroup" ------------------------------------------

void BuildPlayerGroup(engine::GameObject& root) {
    root.MakeRect().SetSizeDelta({0, 0});
    auto& g = root.AddComponent<PlayerExclusiveOverHeadUIGroup>();
    // The group is its own Handle here, unlike OverHeadUI, which gets a separate child for it.
    g.Handle = &root;

    engine::GameObject& top = Rect(root, "TopGroup", {0, 46}, {0, 0});
    g.TopGroup = &top;
    engine::Text& name = Txt(top, "Name", {0, 0}, {200, 18}, 14);
    // Names are free text, so markup in one is shown as typed and not interpreted.
    name.SetRichTextEnabled(false);
    g.NameText = &name;
    // Offsets add up through the parents: TopGroup sits at 46, so the level text at -22 ends up 24
    // units above the root.
    g.LevelText = &Txt(top, "Level", {-62, -22}, {50, 18}, 10);
    g.AscensionBadge = &Img(top, "AscensionBadge", {-106, 0}, {16, 16}, {1, 1, 1, 1});
    g.AscensionBadge->GetGameObject().SetActive(false);
    engine::GameObject& grimoire = Img(top, "Grimoire", {84, 0}, {16, 16}, {0.61f, 0.31f, 0.78f, 1}).GetGameObject();
    grimoire.SetActive(false);
    g.GrimoireIcon = &grimoire;
    engine::GameObject& kills = Rect(top, "KillBonus", {0, 16}, {70, 10});
    g.KillBonusGroup = &kills;
    // The four pips stand at x = -18, -6, 6 and 18, a row centred on the group. Icons 0 to 3 are
    // these pips; index 4 is the single wider picture built after the loop in the middle of the
    // same row.
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& pip = Img(kills, "Pip", {-18.0f + 12.0f * static_cast<float>(i), 0}, {8, 8}, {1, 0.8f, 0.2f, 1}).GetGameObject();
        pip.SetActive(false);
        g.KillBonusIcons[static_cast<std::size_t>(i)] = &pip;
    }
    engine::GameObject& five = Img(kills, "Five", {0, 0}, {14, 10}, {1, 0.5f, 0.1f, 1}).GetGameObject();
    five.SetActive(false);
    g.KillBonusIcons[4] = &five;
    engine::GameObject& buffBox = Rect(top, "BuffBox", {104, 0}, {18, 18});
    g.BuffBoxIconCanvasGroup = &buffBox.AddComponent<engine::CanvasGroup>();
    g.BuffBoxIcon = &Img(buffBox, "Icon", {0, 0}, {18, 18}, {1, 1, 1, 1});
    g.BuffBoxIcon->GetGameObject().SetActive(false);
    engine::GameObject& bush = Img(top, "Bush", {0, 34}, {18, 18}, {0.18f, 0.42f, 0.17f, 1}).GetGameObject();
    bush.SetActive(false);
    g.BushNoticeIcon = &bush;

    engine::GameObject& playerOnly = Rect(root, "PlayerOnly", {0, 0}, {0, 0});
    g.PlayerOnlyGroup = &playerOnly;
    g.PilotThumbnail = &Img(playerOnly, "Portrait", {-62, 0}, {22, 22}, {1, 1, 1, 1});

    engine::GameObject& bottomObject = Rect(root, "BottomGroup", {0, 0}, {0, 0});
    // The CanvasGroup lets everything under BottomGroup be faded together, with no need to touch
    // the colours of the single gauges.
    g.BottomGroup = &bottomObject.AddComponent<engine::CanvasGroup>();
    engine::GameObject& shieldObject = Rect(bottomObject, "Shield", {0, -10}, {88, 5});
    auto& shield = shieldObject.AddComponent<ShieldGauge>();
    shield.GaugeBackground = &Bar(shieldObject, "Level", {88, 5}, {0.3f, 0.5f, 0.7f, 0.6f});
    // The level bar starts empty because a filled picture would otherwise show a full shield level
    // before the first value arrives.
    shield.GaugeBackground->SetFillAmount(0);
    shield.GaugeDelta = &Bar(shieldObject, "Delta", {88, 5}, kTrail);
    shield.GaugeFill = &Bar(shieldObject, "Fill", {88, 5}, {0.49f, 0.88f, 0.96f, 1});
    g.Shield = &shield;
    g.KOGaugeBackground = &Img(bottomObject, "KOBackground", {0, -10}, {88, 5}, {0.1f, 0.1f, 0.1f, 1});
    // The gauge is a child of its background, so switching the background on or off takes both
    // along. They share the place and size of the shield bar at y = -10.
    g.KOGauge = &Bar(g.KOGaugeBackground->GetGameObject(), "KOGauge", {88, 5}, {1, 1, 1, 1});
    g.KOGaugeBackground->GetGameObject().SetActive(false);
    engine::GameObject& extra = Rect(bottomObject, "Extra", {0, -16}, {88, 4});
    g.ExtraFillBackground = &Img(extra, "Background", {0, 0}, {88, 4}, kDark);
    g.ExtraFillImage = &Bar(extra, "Fill", {88, 4}, {1, 1, 1, 1});
    g.ExtraFillImage->GetGameObject().SetActive(false);  // shown by the pilots that fill it
    g.ExtraCustomFillImage = &Bar(extra, "CustomFill", {88, 4}, {1, 1, 1, 0});  // clear until a tint is given
    g.ExtraCustomFillImage->SetFillAmount(0);
    engine::GameObject& shine = Img(extra, "Shine", {0, 0}, {88, 4}, {1, 1, 1, 0.3f}).GetGameObject();
    shine.SetActive(false);
    g.ExtraFillShinyEffect = &shine;
    g.ExtraFillBackground->GetGameObject().SetActive(false);
    // The stack marks stand at x = 52 and 61, just right of the 88 wide bars, which end at x = 44.
    for (int i = 0; i < 2; ++i) {
        engine::Image& pip = Img(bottomObject, "Stack", {52.0f + 9.0f * static_cast<float>(i), -10}, {7, 7}, kDark);
        engine::GameObject& on = Img(pip.GetGameObject(), "On", {0, 0}, {5, 5}, {1, 0.8f, 0.2f, 1}).GetGameObject();
        // Mark and lit centre are switched off separately. A lit stack needs both active, while an
        // empty one needs just the outer mark.
        pip.GetGameObject().SetActive(false);
        on.SetActive(false);
        g.Stacks[static_cast<std::size_t>(i)] = &pip;
        g.StackOns[static_cast<std::size_t>(i)] = &on;
    }
    engine::GameObject& frame = Rect(bottomObject, "RadozoziFrame", {0, -24}, {60, 8});
    frame.SetActive(false);
    g.RadozoziStackFrame = &frame;
    // Five marks at x = -24, -12, 0, 12 and 24, in line with the frame. They are children of
    // BottomGroup and not of the frame, so hiding the frame leaves them as they are and each has
    // to be switched by itself.
    for (int i = 0; i < 5; ++i) {
        engine::GameObject& pip = Img(bottomObject, "RadozoziStack", {-24.0f + 12.0f * static_cast<float>(i), -24}, {8, 8}, kDark).GetGameObject();
        engine::Image& on = Img(pip, "On", {0, 0}, {6, 6}, {0.9f, 0.3f, 0.9f, 1});
        pip.SetActive(false);
        on.GetGameObject().SetActive(false);
        g.RadozoziStacks[static_cast<std::size_t>(i)] = &pip;
        g.RadozoziStackOns[static_cast<std::size_t>(i)] = &on;
    }
    g.RadozoziStackText = &Txt(bottomObject, "RadozoziCount", {40, -24}, {20, 12}, 10);
    g.RadozoziStackText->GetGameObject().SetActive(false);

    engine::Image& notice = Img(root, "Notice", {0, 64}, {40, 40}, {1, 1, 1, 1});
    notice.GetGameObject().SetActive(false);
    g.ItemNoticeImage = &notice;

    root.AddComponent<DisplayArt>().apply = [](engine::GameObject& o) {
        auto* group = o.GetComponent<PlayerExclusiveOverHeadUIGroup>();
        if (group == nullptr) return;
        // Badges are stored by index even when a sprite is null, so a missing picture doesn't
        // shift the ones after it.
        for (std::size_t i = 0; i < 3; ++i) group->AscensionBadges[i] = Ingame(AscensionBadgeSprites[i]);
        group->ItemNoticeSprites = {Ingame(NoticeSprites[0]), Ingame(NoticeSprites[1])};
        // The fill keeps its plain tinted look when the atlas has no sprite for it. A null is not
        // assigned.
        if (ShieldGauge* s = group->Shield.Get())
            if (engine::Image* fill = s->GaugeFill.Get())
                if (auto sprite = Ingame(ShieldFillSprite)) fill->SetSprite(sprite);
        // Unlike the shield fill, the two icons below are given a sprite just when they have none
        // yet, so a picture set earlier wins.
        if (engine::GameObject* gi = group->GrimoireIcon.Get())
            if (auto* image = gi->GetComponent<engine::Image>(); image && !image->GetSprite()) image->SetSprite(Ingame("ingame_grimoire_icon"));
        if (engine::GameObject* bi = group->BushNoticeIcon.Get())
            if (auto* image = bi->GetComponent<engine::Image>(); image && !image->GetSprite()) image->SetSprite(Ingame("ingame_bush_icon"));
    };
}

// ---- world pieces -----------------------------------------------------------------------------

engine::SpriteRenderer& GroundSprite(engine::GameObject& parent, const char* name, engine::Color color, int order) {
    engine::GameObject& o = parent.CreateChild(name);
    o.GetTransform().SetLocalEulerAngles({90, 0, 0});  // lying on the ground
    auto& sprite = o.AddComponent<engine::SpriteRenderer>();
    sprite.color = color;
    // Callers rank the pieces by this number since they lie in the same plane: shadow 1, team ring
    // 2, the small marks 3 and the revive ring 4. Within one sorting layer a higher number is
    // drawn over a lower one.
    sprite.sortingOrder = order;
    return sprite;
}

void BuildResurrectionGauge(engine::GameObject& root) {
    engine::SpriteRenderer& ring = GroundSprite(root, "Ring", {1, 1, 1, 1}, 4);
    ring.SetSharedMaterial(std::make_shared<engine::Material>("Sprites/Default"));
    // The revive range outline: the aiming guides' thin ring on the ground, scaled to the revive
    // radius and coloured by the gauge when it is first enabled.
    engine::GameObject& range = root.CreateChild("Range");
    // The mesh sits on a child of its own, while AimingCircleMesh is added to the Range parent and
    // reaches it through the filter pointer. The gauge is given the parent, so it handles outline
    // and mesh as one object.
    engine::GameObject& rangeMesh = range.CreateChild("Mesh");
    auto& rangeFilter = rangeMesh.AddComponent<engine::MeshFilter>();
    auto& rangeRenderer = rangeMesh.AddComponent<engine::MeshRenderer>();
    rangeRenderer.SetSharedMaterial(std::make_shared<engine::Material>("Unlit/Transparent"));
    rangeRenderer.sortingOrder = 4;
    range.AddComponent<AimingCircleMesh>().CircleMeshFilter = &rangeFilter;
    auto& gauge = root.AddComponent<ResurrectionGauge>();
    gauge.CircleGauge = &ring;
    gauge.CircleRange = &range;
    // The sprite first (the gauge reads its rectangle when it is created after this).
    root.AddComponent<DisplayArt>().apply = [](engine::GameObject& o) {
        auto* g = o.GetComponent<ResurrectionGauge>();
        if (g == nullptr || !g->CircleGauge) return;
        g->CircleGauge->sprite = Content(o, "Prefabs/Game/ResurrectionGauge/Ring.png");
        // Has to follow the assignment above, so that the gauge takes its data from the new sprite
        // and not from the one it had before.
        g->RefreshSpriteData();
    };
}

// The fan has a filter and a renderer but no mesh yet. LootingGauge receives the filter, through
// which the shape can be supplied.
void BuildLootingGauge(engine::GameObject& root) {
    engine::GameObject& fan = root.CreateChild("Fan");
    auto& filter = fan.AddComponent<engine::MeshFilter>();
    auto& renderer = fan.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(std::make_shared<engine::Material>("Unlit/Transparent"));
    renderer.sortingOrder = 3;
    root.AddComponent<LootingGauge>().MeshFilter = &filter;
}

// Four flat sprites around one unit. Shadow starts visible; the team ring, the robot power mark
// and the ascension mark start hidden until the marker has something to show on them.
void BuildMarker(engine::GameObject& root) {
    auto& marker = root.AddComponent<Marker>();
    marker.Shadow = &GroundSprite(root, "Shadow", {1, 1, 1, 1}, 1);
    marker.TeamTypeMarker = &GroundSprite(root, "TeamType", {1, 1, 1, 1}, 2);
    marker.TeamTypeMarker->GetGameObject().SetActive(false);
    // The ring and the shadow reach out from under the unit token.
    marker.Shadow->GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    marker.TeamTypeMarker->GetTransform().SetLocalScale({2.2f, 2.2f, 2.2f});
    marker.RobotPowerMarker = &GroundSprite(root, "RobotPower", {1, 1, 1, 1}, 3);
    // Offsets on the ground use x and z, and y stays 0, so the small marks share the plane of the
    // ring and depend on their sorting order to appear on top.
    marker.RobotPowerMarker->GetTransform().SetLocalPosition({0.9f, 0, -0.9f});
    marker.RobotPowerMarker->GetTransform().SetLocalScale({0.4f, 0.4f, 0.4f});
    marker.RobotPowerMarker->GetGameObject().SetActive(false);
    marker.AscensionMarker = &GroundSprite(root, "Ascension", {1, 1, 1, 1}, 3);
    marker.AscensionMarker->GetTransform().SetLocalPosition({0, 0, 1.1f});
    marker.AscensionMarker->GetTransform().SetLocalScale({0.4f, 0.4f, 0.4f});
    marker.AscensionMarker->GetGameObject().SetActive(false);
    root.AddComponent<DisplayArt>().apply = [](engine::GameObject& o) {
        auto* m = o.GetComponent<Marker>();
        if (m == nullptr) return;
        if (m->Shadow) m->Shadow->sprite = Content(o, "Prefabs/Game/Marker/Shadow.png");
        if (m->TeamTypeMarker) m->TeamTypeMarker->sprite = Content(o, "Prefabs/Game/Marker/TeamRing.png");
        // Cleared first so that running the function again replaces the list and doesn't append a
        // second set.
        m->RobotPowerSprites.clear();
        // Entry 0 holds RobotPower1 and entry 3 RobotPower4. A picture that fails to load is still
        // pushed as null, which keeps index and number in step.
        for (int i = 1; i <= 4; ++i) m->RobotPowerSprites.push_back(Content(o, "Prefabs/Game/Marker/RobotPower" + std::to_string(i) + ".png"));
        m->AscensionSprites.clear();
        // The file numbers start at 1001, so number g lands at index g - 1001: 1002 becomes entry
        // 1.
        for (int g = 1001; g <= 1003; ++g) m->AscensionSprites.push_back(Content(o, "Prefabs/Game/Marker/Ascension" + std::to_string(g) + ".png"));
    };
}

// Both texts share the same centre and are meant as alternatives: the number starts active and the
// common text hidden, so whoever shows one should hide the other.
void BuildDamageText(engine::GameObject& root) {
    root.MakeRect().SetSizeDelta({0, 0});
    auto& text = root.AddComponent<DamageText>();
    text.NumberText = &Txt(root, "Number", {0, 0}, {160, 32}, 24);
    text.CommonText = &Txt(root, "Common", {0, 0}, {220, 28}, 20);
    text.CommonText->SetRichTextEnabled(false);
    text.CommonText->GetGameObject().SetActive(false);
}

// ---- HUD canvas parts -------------------------------------------------------------------------

MiddleGauge& BuildMiddleGauge(engine::GameObject& parent, const char* name) {
    engine::GameObject& o = parent.CreateChild(name);
    engine::RectTransform& rt = o.MakeRect();
    rt.SetSizeDelta({260, 34});
    auto& gauge = o.AddComponent<MiddleGauge>();
    Img(o, "Background", {0, -6}, {260, 12}, kDark);
    gauge.FillImage = &Bar(o, "Fill", {256, 8}, {1, 0.8f, 0.3f, 1});
    // Bar puts its picture at the centre of the parent, so it is moved down onto the background
    // here. At 256 by 8 inside 260 by 12 it leaves a margin of 2 units all round.
    gauge.FillImage->GetRectTransform()->SetAnchoredPosition({0, -6});
    gauge.DescriptionText = &Txt(o, "Description", {-60, 10}, {140, 16}, 13);
    gauge.TimeText = &Txt(o, "Time", {100, 10}, {60, 16}, 13);
    o.SetActive(false);
    return gauge;
}

// Called with the canvas when the canvas is put together. The panel goes into the info and alert
// group if that exists and otherwise straight under the canvas root, so a missing group changes
// the parent but doesn't lose the gauges.
void BuildMiddleGaugePanel(engine::GameObject& canvasRoot) {
    engine::GameObject* group = canvasRoot.Find(ingamecanvas::InfoAndAlertGroupName);
    engine::GameObject& parent = group ? *group : canvasRoot;
    engine::GameObject& panel = parent.CreateChild(MiddleGaugePanel::PartName);
    engine::RectTransform& rt = panel.MakeRect();
    rt.SetAnchorMin({0.5f, 0.5f});
    rt.SetAnchorMax({0.5f, 0.5f});
    rt.SetSizeDelta({260, 80});
    rt.SetAnchoredPosition({0, -140});
    auto& layout = panel.CreateChild("Gauges");
    layout.MakeRect().StretchToParent();
    MiddleGauge& pilot = BuildMiddleGauge(layout, "PilotMiddleGauge");
    MiddleGauge& robot = BuildMiddleGauge(layout, "RobotMiddleGauge");
    // The two gauges are 40 units apart and 34 high, which leaves a gap of 6 and lets both be
    // shown at once without overlap.
    pilot.GetGameObject().GetRectTransform()->SetAnchoredPosition({0, 20});
    robot.GetGameObject().GetRectTransform()->SetAnchoredPosition({0, -20});
    auto& p = panel.AddComponent<MiddleGaugePanel>();
    p.PilotMiddleGauge = &pilot;
    p.RobotMiddleGauge = &robot;
}

void BuildBuffPanel(engine::GameObject& canvasRoot) {
    engine::GameObject* group = canvasRoot.Find(ingamecanvas::InfoAndAlertGroupName);
    engine::GameObject& parent = group ? *group : canvasRoot;
    engine::GameObject& panel = parent.CreateChild(BuffPanel::PartName);
    engine::RectTransform& rt = panel.MakeRect();
    // Anchors and pivot at {0, 0} fix the panel's lower-left corner 24 units right of and 236
    // above the parent's lower-left corner, whatever the parent's size.
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    // Room for five items: 5 * 40 plus four gaps of 4 makes 216, within the 220 given. Changing
    // the item size or the spacing means changing this width too.
    rt.SetSizeDelta({5 * 44, 44});
    rt.SetAnchoredPosition({24, 236});
    auto& row = panel.AddComponent<engine::HorizontalLayoutGroup>();
    row.spacing = 4;
    // Without forced expansion, the layout doesn't spread a few items over the spare width of the
    // row.
    row.childForceExpandWidth = false;
    row.childForceExpandHeight = false;
    engine::GameObject& item = panel.CreateChild("BuffPanelItem");
    item.MakeRect().SetSizeDelta({40, 40});
    auto& it = item.AddComponent<BuffPanelItem>();
    // Four units larger than the icon, so when active it shows as a rim of 2 units around it.
    engine::Image& frame = Img(item, "Frame", {0, 0}, {44, 44}, {1, 0.9f, 0.4f, 0.8f});
    frame.GetGameObject().SetActive(false);
    it.FrameParticle = &frame.GetGameObject();
    it.IconImage = &Img(item, "Icon", {0, 0}, {40, 40}, {1, 1, 1, 1});
    engine::GameObject& time = Img(item, "Time", {0, -14}, {40, 14}, kDark).GetGameObject();
    // The handle is the dark strip and the text is its child, so hiding the handle hides the
    // remaining time as a whole.
    it.TimeHandle = &time;
    it.TimeText = &Txt(time, "Text", {0, 0}, {40, 14}, 12);
    // The one item built here is handed to the panel as its Original.
    panel.AddComponent<BuffPanel>().Original = &it;
}

template <typename I, typename T>
void Provide(const char* path) {
    HudRegistry::SetProvider<I>({[path](engine::GameObject* parent) -> I* {
                                     engine::GameObject* o = InstancePool::Fetch(path, InstancePool::Category::Ingame, parent);
                                     // The display is null if the pool has no object for the path
                                     // or the object lacks the component T, so users of the
                                     // provider must check it.
                                     return o ? o->GetComponent<T>() : nullptr;
                                 },
                                 [](I& display) { InstancePool::Release(&display.Object()); }});
}

// Declared ahead because RegisterWorldDisplayPrefabs calls it, while the definition follows in the
// reopened unnamed namespace at the end.
void RegisterPrefabs();

}  // namespace

// Builds a new indicator on each call, under the given parent or as an object of its own when
// parent is null. It doesn't come from the pool, so it must not be handed back there.
SafeZoneIndicator& BuildSafeZoneIndicator(engine::GameObject* parent) {
    engine::GameObject& root = parent ? parent->CreateChild("SafeZoneIndicator") : engine::GameObject::Create("SafeZoneIndicator");
    engine::GameObject& ring = root.CreateChild("Ring");
    auto& filter = ring.AddComponent<engine::MeshFilter>();
    auto& renderer = ring.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(std::make_shared<engine::Material>("Unlit/Transparent"));
    renderer.sortingLayerName = "Ground";
    renderer.sortingOrder = 5;
    auto& mesh = ring.AddComponent<SafeZoneIndicatorCircleMesh>();
    mesh.CircleMeshFilter = &filter;
    mesh.OutlineWidth = 0.15f;  // wide enough to see from the match camera
    auto& indicator = root.AddComponent<SafeZoneIndicator>();
    indicator.CircleMesh = &mesh;
    // Just the ring child is switched off. The root with SafeZoneIndicator stays active and can
    // turn the ring on when it is needed.
    ring.SetActive(false);  // hidden until an odd phase
    return indicator;
}

// May be called repeatedly. The static initialiser runs RegisterPrefabs on the first call alone,
// so prefabs and canvas parts aren't added twice, while the providers are set anew each time and
// so return after having been replaced, for example by a test.
void RegisterWorldDisplayPrefabs() {
    static const bool registered = [] {
        RegisterPrefabs();
        return true;
    }();
    (void)registered;
    Provide<IOverHeadUI, OverHeadUI>(OverHeadUI::Path);
    Provide<IDamageText, DamageText>(DamageText::Path);
    Provide<IMarker, Marker>(Marker::Path);
    Provide<ILootingGauge, LootingGauge>(LootingGauge::Path);
    Provide<IResurrectionGauge, ResurrectionGauge>(ResurrectionGauge::Path);
}

namespace {

void RegisterPrefabs() {
    engine::RegisterPrefab(OverHeadUI::Path, BuildOverHeadUI);
    engine::RegisterPrefab(PlayerExclusiveOverHeadUIGroup::Path, BuildPlayerGroup);
    engine::RegisterPrefab(ResurrectionGauge::Path, BuildResurrectionGauge);
    engine::RegisterPrefab(LootingGauge::Path, BuildLootingGauge);
    engine::RegisterPrefab(Marker::Path, BuildMarker);
    engine::RegisterPrefab(DamageText::Path, BuildDamageText);
    engine::RegisterPrefab(GUIConfigs::Path, [](engine::GameObject& root) { root.AddComponent<GUIConfigs>(); });
    // Canvas parts differ from the prefabs above: their builders receive the canvas and add a
    // child to it, where a prefab builder fills the root object it is given.
    ingamecanvas::AddCanvasPart(MiddleGaugePanel::PartName, BuildMiddleGaugePanel);
    ingamecanvas::AddCanvasPart(BuffPanel::PartName, BuildBuffPanel);
}

}  // namespace

}  // namespace worlddisplays
