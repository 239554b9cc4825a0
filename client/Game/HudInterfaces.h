#pragma once
// The HUD and world-display calls of the match views, as small interfaces. The components that
// implement them (voice player, overhead displays, damage texts, markers, looting gauges, the
// local input, the minimap, aiming circles) live in the match HUD library above this one; they
// register here. Until something is registered a call finds nothing and does nothing: Fetch
// gives null, Service gives null, and the With helpers skip their call.
//
// Two kinds:
//   - scene services, one instance at a time (VoiceController, LocalInput, MiniMap): the
//     implementation registers itself with its owner object (HudRegistry::SetService) and is
//     found while the owner lives;
//   - pooled world displays (OverHeadUI, DamageText, Marker, LootingGauge, AimingCircleMesh):
//     the implementation registers a provider that fetches one from the in-match pool and
//     releases it again (HudRegistry::SetProvider); Fetch and Release go through it.
//     AimingCircleMesh is also found on objects of templates (FindOn).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/lockstep/Frame.h"
#include "platform/lockstep/Refs.h"

// ---- scene services ----------------------------------------------------------------------------

class IVoiceController {
public:
    virtual ~IVoiceController() = default;
    // Plays a voice key when its voice-table type and subtype are off cooldown.
    virtual void PlayVoice(std::string_view key) = 0;
    // Plays a voice key ignoring cooldowns; its audio source, or null.
    virtual engine::AudioSource* PlayVoiceForce(std::string_view key) = 0;
};

class ILocalInput {
public:
    virtual ~ILocalInput() = default;
    virtual void SetVisibleMoveMarker(bool visible) = 0;
    // Fire states: RobotSkill1 1, RobotSkill2 2, PilotSkill1 4, PilotSkill2 5; amount 0 to 1.
    virtual void UpdateThumbstickSubTimer(std::int32_t fireState, float amount) = 0;
    // The stick of a fire state: its sprite from an atlas (AtlasType; nothing while the stick's
    // sprite is fixed), its fixed-sprite flag, its power-up mark.
    virtual void SetThumbstickSprite(std::int32_t fireState, std::int32_t atlasType, std::string_view sprite) {
        (void)fireState, (void)atlasType, (void)sprite;
    }
    virtual void SetThumbstickFixedSprite(std::int32_t fireState, bool fixed) { (void)fireState, (void)fixed; }
    virtual void SetThumbstickPowerUpMark(std::int32_t fireState, bool shown) { (void)fireState, (void)shown; }
};

// The middle gauge panel's two gauges (pilot and robot): initialised once with a type
// (Increase 0, Decrease 1), a title and a maximum; then updated each frame it shows (the fill is
// current / maximum, the text is time with one decimal).
class IMiddleGaugePanel {
public:
    virtual ~IMiddleGaugePanel() = default;
    virtual bool IsInitialized(bool robotGauge) const = 0;
    virtual void Initialize(bool robotGauge, std::int32_t gaugeType, const std::string& title, float maximum) = 0;
    virtual void UpdateValue(bool robotGauge, float time, float current) = 0;
};

class IMiniMap {
public:
    virtual ~IMiniMap() = default;
    virtual void UpdateNPCIcon(lockstep::EntityRef campEntity, std::int32_t npcType) = 0;
};

// The banner queue of the match HUD. Announcer banners queue at the top; Center banners show in
// the middle (and win over a showing announcer banner).
enum class CommonMessageType : std::int32_t { Announcer = 0, Center = 1 };

struct CommonMessageArgs {
    CommonMessageType type = CommonMessageType::Announcer;
    std::string text;
    std::string icon;                         // a sprite name of the in-match atlas, or empty
    std::optional<engine::Color> backgroundColor;
    std::int32_t pilotType = 0;               // 101: the announcer's portrait
    std::shared_ptr<engine::AudioClip> audioClip;
    float audioVolume = 1;
    bool isVoice = false;
};

class ICommonMessageController {
public:
    virtual ~ICommonMessageController() = default;
    virtual void Enqueue(const CommonMessageArgs& message) = 0;
    // A follow-up line of the message queued last.
    virtual void EnqueueContinue(const CommonMessageArgs& message) = 0;
    // A showing message is playing its audio (the showdown banner then keeps its voice back).
    virtual bool IsAudioPlaying() const { return false; }
};

// The match HUD's controller: its alert banners (the rest of it is reached by its own library).
class IIngameUIController {
public:
    virtual ~IIngameUIController() = default;
    virtual void PlayHalfLeft() = 0;
    virtual void PlayShowdown() = 0;
    virtual void PlayNoWayOut() = 0;
};

// Kill-log row types: Kill 0, Knockdown 1.
class IKillLog {
public:
    virtual ~IKillLog() = default;
    virtual void Add(const lockstep::Frame& frame, lockstep::EntityRef source, lockstep::EntityRef target, std::int32_t type) = 0;
};

// ---- pooled world displays ---------------------------------------------------------------------

// Every pooled display names the scene object it lives on (to place, parent and show it).
class IHudObject {
public:
    virtual ~IHudObject() = default;
    virtual engine::GameObject& Object() = 0;
};

// A pooled display held by a view: reads as null once the display's object is gone (a scene
// change or the engine's teardown can take the pool with it before the view), so a view never
// touches a display that no longer exists.
template <typename I>
class HudDisplay {
public:
    HudDisplay() = default;
    HudDisplay(std::nullptr_t) {}
    HudDisplay(I* display) { *this = display; }
    HudDisplay& operator=(I* display) {
        display_ = display;
        object_ = display != nullptr ? &display->Object() : nullptr;
        return *this;
    }
    I* Get() const { return object_.Get() != nullptr ? display_ : nullptr; }
    I* operator->() const { return Get(); }
    operator I*() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Handed out once and gone since.
    bool Lost() const { return display_ != nullptr && object_.Get() == nullptr; }
    // The display as it was handed out, and forgets it (null when it is gone).
    I* Take() {
        I* d = Get();
        display_ = nullptr;
        object_.Reset();
        return d;
    }

private:
    I* display_ = nullptr;
    engine::Ref<engine::GameObject> object_;
};

// The end-of-life panels of the match HUD that the result panel switches. Each lives on the HUD
// canvas (the result panel finds it there, active or not) or registers itself as the service.
class IDefeatPanel : public IHudObject {
public:
    // Refreshes the panel from the local player's result data.
    virtual void UpdateUI() = 0;
};

class ISpectatingPanel : public IHudObject {};

class IFinishAlertPanel : public IHudObject {
public:
    // Starts the alert of a finish state (FinishWin 7, FinishLose 8).
    virtual void UpdateUI(std::int32_t localGameState) = 0;
};

class IOverHeadUI : public IHudObject {
public:
    // Parents the display under the in-match 3D UI root, follows `followObject` at local height
    // offsetY; the player-only parts only when isPlayerExclusiveUI.
    virtual void Initialize(engine::Transform& followObject, float offsetY, bool isPlayerExclusiveUI) = 0;
    // Refreshes the health gauge from the character's health and the handle's visibility.
    virtual void UpdateData(const lockstep::Frame& frame, lockstep::EntityRef character) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetInBush(bool inBush) = 0;
    virtual void OnHit() = 0;
    virtual void CleanUpBeforeRelease() = 0;
    virtual bool IsSmoothFollowing() const = 0;
    virtual void SetSmoothFollowing(bool smooth) = 0;
};

// What a damage text shows (the display's text types).
enum class DamageTextType : std::int32_t { HitDamage = 0, HurtDamage = 1, Heal = 2, ShieldHeal = 3, NewbieResurrection = 4 };

class IDamageText : public IHudObject {
public:
    // Over a view's transform, under parent (the match's 3D UI root).
    virtual void Initialize(engine::Transform* parent, engine::Transform& target) = 0;
    // Over a world position (an entity without a view: its 2D transform on the ground plane).
    virtual void Initialize(engine::Transform* parent, engine::Vector3 worldPosition) = 0;
    virtual void SetText(const std::string& text, DamageTextType type) = 0;
};

class IMarker : public IHudObject {
public:
    virtual void SetAlpha(float alpha) = 0;
    virtual void SetTeamColor(std::int32_t teamType) = 0;
    virtual void SetAscensionMarker(std::int32_t grade) = 0;
};

class ILootingGauge : public IHudObject {
public:
    // 0 to 1; redrawn after the frame's updates when it changed.
    virtual void SetFillAmount(float amount) = 0;
    virtual float FillAmount() const = 0;
};

class IAimingCircleMesh : public IHudObject {
public:
    // Local scale (radius, 1, radius).
    virtual void SetScale(float radius) = 0;
    virtual void SetColor(engine::Color color) = 0;
    virtual engine::Color OutlineColor() const = 0;
    virtual void SetOutlineColor(engine::Color color) = 0;
};

// Pooled "Prefabs/Game/Emoticon": an emoticon bubble (the EmoticonTable row of the id) that
// follows the transform at the offset, then fades.
class IEmoticonBubble : public IHudObject {
public:
    virtual void Initialize(engine::Transform& followObject, engine::Vector3 offset, std::int32_t emoticonId) = 0;
};

// Pooled "Prefabs/Game/PingBubble": a ping icon over the followed transform (fade and scale in,
// hold, fade out). Ping types: Combat 1, Assemble 2, Retreat 3, Help 4.
class IPingBubble : public IHudObject {
public:
    virtual void Show(engine::Transform& followObject, engine::Vector3 offset, std::int32_t pingType) = 0;
};

// Pooled "Prefabs/Game/ResurrectionGauge": a knocked-down player's arc gauge.
class IResurrectionGauge : public IHudObject {
public:
    virtual void UpdateGauge(engine::Vector3 position, float fillAmount, bool isMyTeam) = 0;
};

// What an area-of-effect marker is set up from (the indicator's fields). Types: Circle 1, Box 2,
// Marker 3.
struct AreaOfEffectSetup {
    std::int32_t type = 1;
    engine::Color color{1, 1, 1, 1};
    float size = 1;
    float xScale = 1;
    float yScale = 1;
    float lifetime = 0;
    float fadeoutDuration = 0;
};

// The marker component of "Prefabs/UI/AreaOfEffect" (found on the instance with FindOn).
class IAreaOfEffect {
public:
    virtual ~IAreaOfEffect() = default;
    virtual void Setup(const AreaOfEffectSetup& indicator) = 0;
};

// The script of "Prefabs/UI/CircularFillingRange" (found on the instance with FindOn): a disc
// that grows to radius over lifeTime, coloured for the caster's side.
class ICircularFillingRange {
public:
    virtual ~ICircularFillingRange() = default;
    static constexpr engine::Color FriendlyColor{0, 0.49803922f, 1, 0.6f};
    static constexpr engine::Color EnemyColor{1, 0, 0, 1};
    virtual void SetColor(engine::Color color) = 0;
    virtual void Restart(float lifeTime, float radius) = 0;
};

// ---- the registry ------------------------------------------------------------------------------

class HudRegistry {
public:
    // How an implementation hands out and takes back its pooled displays.
    template <typename I>
    struct Provider {
        // A display (from the in-match pool) under parent, or null.
        std::function<I*(engine::GameObject* parent)> Fetch;
        std::function<void(I& display)> Release;
    };

    // ---- scene services ----
    // Registers the scene's service; found while owner lives (null clears).
    template <typename I>
    static void SetService(I* service, const engine::Object* owner) {
        ServiceSlot<I>& s = ServiceOf<I>();
        s.service = service;
        s.life = owner ? owner->Life() : engine::LifeRef();
    }
    template <typename I>
    static I* Service() {
        ServiceSlot<I>& s = ServiceOf<I>();
        return s.life.Alive() ? s.service : nullptr;
    }
    // Calls f with the service when one is registered.
    template <typename I, typename F>
    static void With(F&& f) {
        if (I* s = Service<I>()) f(*s);
    }

    // ---- pooled displays ----
    template <typename I>
    static void SetProvider(Provider<I> provider) {
        ProviderOf<I>() = std::move(provider);
    }
    template <typename I>
    static bool HasProvider() {
        return static_cast<bool>(ProviderOf<I>().Fetch);
    }
    // Null without a provider (or when it gives none).
    template <typename I>
    static I* Fetch(engine::GameObject* parent = nullptr) {
        const Provider<I>& p = ProviderOf<I>();
        return p.Fetch ? p.Fetch(parent) : nullptr;
    }
    // Gives the display back and forgets it (display becomes null).
    template <typename I>
    static void Release(I*& display) {
        if (!display) return;
        I* d = std::exchange(display, nullptr);
        const Provider<I>& p = ProviderOf<I>();
        if (p.Release) p.Release(*d);
    }
    // The same for a held display; one that is gone already is only forgotten.
    template <typename I>
    static void Release(HudDisplay<I>& display) {
        I* d = display.Take();
        if (d != nullptr) Release(d);
    }

    // The first component of the object (itself, not its children) that implements I, or null.
    template <typename I>
    static I* FindOn(const engine::GameObject& object) {
        for (const auto& c : object.Components())
            if (auto* i = dynamic_cast<I*>(c.get())) return i;
        return nullptr;
    }
    template <typename I>
    static I* FindInChildren(const engine::GameObject& object, bool includeInactive = true) {
        for (auto* c : object.GetComponentsInChildren<engine::Component>(includeInactive))
            if (auto* i = dynamic_cast<I*>(c)) return i;
        return nullptr;
    }

    // Forgets every service and provider (tests).
    static void Clear() {
        ClearOne<IVoiceController, ILocalInput, IMiniMap, IMiddleGaugePanel, ICommonMessageController, IIngameUIController,
                 IKillLog>();
        ClearOne<IDefeatPanel, ISpectatingPanel, IFinishAlertPanel>();
        ProviderOf<IOverHeadUI>() = {};
        ProviderOf<IDamageText>() = {};
        ProviderOf<IMarker>() = {};
        ProviderOf<ILootingGauge>() = {};
        ProviderOf<IAimingCircleMesh>() = {};
        ProviderOf<IEmoticonBubble>() = {};
        ProviderOf<IPingBubble>() = {};
        ProviderOf<IResurrectionGauge>() = {};
    }

private:
    template <typename I>
    struct ServiceSlot {
        I* service = nullptr;
        engine::LifeRef life;
    };
    template <typename I>
    static ServiceSlot<I>& ServiceOf() {
        static ServiceSlot<I> slot;
        return slot;
    }
    template <typename I>
    static Provider<I>& ProviderOf() {
        static Provider<I> provider;
        return provider;
    }
    template <typename... I>
    static void ClearOne() {
        ((ServiceOf<I>() = {}), ...);
    }
};
