/*
 * Declares the view scripts as a shallow class tree over SubObjectBase. The middle classes hold
 * the shared behaviour and the references to what is shown, and ask their subclasses for names,
 * sounds, sizes or a pilot through small virtual methods; many leaf classes consist of those
 * answers alone. Objects on show are held in engine::Ref, and callers test the result of Get
 * before using it. A class that adds a reference must also clear it in ResetState, since the same
 * script instance serves one entity after another.
 */
#pragma once
// One view script per sub-object type (paired with the sub-object prototypes by name). The
// scripts without behaviour of their own run only the base binding and clean-up.
#include <cstdint>
#include <string>

#include "client/Game/Effect/Effect.h"
#include "client/Game/SubObject/SubObjectBase.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "platform/engine/Routine.h"

// ---- range circles ----

// Shows the range circle with a life and a radius of its own at init.
class SubObjectRangeCircle : public SubObjectBase {
public:
    void OnInit(const Sim::Frame& f, const Sim::SubObject& s) override;

protected:
    // Both values are asked for once, at init, so a change in the sub-object afterwards does not
    // reach the circle.
    virtual float RangeLifeTime(const Sim::SubObject& s) const = 0;
    virtual float RangeRadius(const Sim::SubObject& s) const = 0;
};

// The general form: the simulation supplies the life and the radius with the sub-object, so no
// constants are needed here.
class SubObject_CircularFillingRange : public SubObjectRangeCircle {
protected:
    float RangeLifeTime(const Sim::SubObject& s) const override;
    float RangeRadius(const Sim::SubObject& s) const override;
};

class SubObject_HumanoidSkill1Missile : public SubObjectRangeCircle {
protected:
    float RangeLifeTime(const Sim::SubObject& s) const override;
    float RangeRadius(const Sim::SubObject& s) const override;
};

// Life and radius are fixed here and do not depend on the sub-object. A change in the simulation's
// values would not carry over by itself.
class SubObject_RockStarSkill1ThunderStroke : public SubObjectRangeCircle {
protected:
    float RangeLifeTime(const Sim::SubObject&) const override { return 0.7f; }
    float RangeRadius(const Sim::SubObject&) const override { return 6.8f; }
};

// The Zazivurov mines: the model, the arming circle, the blow sound at the end.
class SubObjectZazivurovMine : public SubObjectRangeCircle {
public:
    void OnInit(const Sim::Frame& f, const Sim::SubObject& s) override;
    void OnEntityDestroyed(lockstepview::EntityView& view) override;

protected:
    // The default model name; a skin can replace it with another before the path is built.
    virtual const char* ModelName() const = 0;
    virtual const char* BlowSound() const = 0;
    // Off by default, so a mine keeps the turn its model came with; the trap switches it on.
    virtual bool TurnsByAngle() const { return false; }
    void ResetState() override;
    // Kept from init for the blow sound, which is played when the sub-object's data is no longer
    // passed in.
    lockstep::EntityRef source_;
};

class SubObject_ZazivUrovCluster : public SubObjectZazivurovMine {
protected:
    const char* ModelName() const override { return "ZazivurovSkill1_3"; }
    const char* BlowSound() const override { return "Zazivurov_Skill_01_Blow_Small"; }
    float RangeLifeTime(const Sim::SubObject& s) const override;
    float RangeRadius(const Sim::SubObject& s) const override;
};

class SubObject_ZazivUrovTrap : public SubObjectZazivurovMine {
protected:
    const char* ModelName() const override { return "ZazivurovSkill2"; }
    const char* BlowSound() const override { return "Zazivurov_Skill_02_Blow"; }
    bool TurnsByAngle() const override { return true; }
    float RangeLifeTime(const Sim::SubObject& s) const override;
    float RangeRadius(const Sim::SubObject& s) const override;
};

// ---- fields that only sound ----

class SubObjectSoundField : public SubObjectBase {
public:
    void OnInit(const Sim::Frame& f, const Sim::SubObject& s) override;
    void OnEntityDestroyed(lockstepview::EntityView& view) override;
    const SoundObjectRef& Loop() const { return loop_; }

protected:
    // Optional: null means the field starts without a sound of its own. The loop sound, by
    // contrast, must be named by each subclass.
    virtual const char* ActivateSound() const { return nullptr; }
    virtual const char* LoopSound() const = 0;
    void ResetState() override;
    // Two handles because they end at different times: the loop with the entity, the single sound
    // at the latest on reset.
    SoundObjectRef once_, loop_;
};

class SubObject_CannoneerEMP : public SubObjectSoundField {
protected:
    const char* LoopSound() const override { return "Audios/Robots/sfx_cannoneer_skill02_remain.ogg"; }
};

class SubObject_J3ffBuffField : public SubObjectSoundField {
protected:
    const char* ActivateSound() const override { return "Audios/Robots/sfx_j3ff_skill02_activate.ogg"; }
    const char* LoopSound() const override { return "Audios/Robots/sfx_j3ff_skill02_remain.ogg"; }
};

// ---- zones that follow their owner ----

class SubObjectOwnerZone : public SubObjectBase {
public:
    void OnInit(const Sim::Frame& f, const Sim::SubObject& s) override;
    void OnUpdate(const Sim::Frame& f, const Sim::SubObject& s) override;
    void OnEntityDestroyed(lockstepview::EntityView& view) override;
    engine::GameObject* ZoneEffect() const { return zone_.Get(); }
    lockstep::EntityRef Owner() const { return owner_; }

protected:
    using SubObjectBase::OnUpdate;
    // The name is combined with the owner's skin to find the effect's row, so one name serves all
    // skins.
    virtual const char* EffectName() const = 0;
    // Null by default, and the zone is then silent; the black hole is the one subclass here that
    // names a loop.
    virtual const char* LoopSound() const { return nullptr; }
    void LoadZone(const Sim::Frame& f);
    void ResetState() override;
    // The owner for whom the zone was last loaded. OnUpdate compares it with the sub-object's
    // source to notice a takeover.
    lockstep::EntityRef owner_;
    // Replaced at a change of owner and released in ResetState, so there is one zone effect at a
    // time.
    engine::Ref<engine::GameObject> zone_;
    SoundObjectRef loop_;
};

class SubObject_MedusaPoisonZone : public SubObjectOwnerZone {
protected:
    const char* EffectName() const override { return "Medusa_Skill02_Begin"; }
};

class SubObject_RadozoziBlackHole : public SubObjectOwnerZone {
protected:
    const char* EffectName() const override { return "Radozozi_Skill01_Active"; }
    const char* LoopSound() const override { return "Audios/Pilots/sfx_radozozi_skill01_remain.ogg"; }
};

class SubObject_RadozoziCosmicRay : public SubObjectOwnerZone {
protected:
    const char* EffectName() const override { return "Radozozi_Skill02_Active"; }
};

// ---- one-time decals ----

class SubObjectDecal : public SubObjectBase {
public:
    void OnInit(const Sim::Frame& f, const Sim::SubObject& s) override;
    engine::GameObject* Decal() const { return decal_.Get(); }

protected:
    virtual const char* EffectName() const = 0;
    void ResetState() override;
    // An unmanaged copy: this script has to destroy it, which ResetState does.
    engine::Ref<engine::GameObject> decal_;
};

class SubObject_SnowQueen_IceArea : public SubObjectDecal {
protected:
    const char* EffectName() const override { return "SnowQueen_Skill_02_Decal"; }
};

class SubObject_WitchSlowZone : public SubObjectDecal {
protected:
    const char* EffectName() const override { return "Witch_Skill_02_Begin"; }
};

// ---- the rest ----

// The blood zone lingers after its entity: left in the world at the end, it fades on its own.
class SubObject_VampireBloodZone : public SubObjectBase {
public:
    void OnInit(const Sim::Frame& f, const Sim::SubObject& s) override;
    void OnEntityDestroyed(lockstepview::EntityView& view) override;
    engine::GameObject* ZoneEffect() const { return effect_.Get(); }

protected:
    void ResetState() override;

private:
    // Empty once the entity is destroyed, even if the effect is still fading in the world, so
    // ZoneEffect then gives null.
    engine::Ref<engine::GameObject> effect_;
};

class SubObject_HumanoidSkill2LaserBeam : public SubObjectBase {
public:
    void OnInit(const Sim::Frame& f, const Sim::SubObject& s) override;
    engine::GameObject* LaserBeam() const { return laserBeam_.Get(); }

protected:
    void ResetState() override;

private:
    lockstep::EntityRef source_;
    engine::Ref<engine::GameObject> laserBeam_;
    // Points to the LineRendererLinker inside the beam, stored as a plain Component. The cast back
    // in OnInit holds as long as nothing else is put here.
    engine::Ref<engine::Component> linker_;
};

// Effects made through the effect controller, released before the base clean-up.
class SubObjectControllerEffect : public SubObjectBase {
public:
    void OnEntityDestroyed(lockstepview::EntityView& view) override;
    Effect* ShownEffect() const { return effect_.Get(); }

protected:
    // Creates the named effect under the view with the skin; its source is the sub-object's.
    void CreateEffect(const char* name, std::optional<std::int32_t> skin, lockstep::EntityRef source);
    void ResetState() override;
    // One effect at a time. CreateEffect overwrites the reference without ending an earlier
    // effect, so call it once per entity.
    engine::Ref<Effect> effect_;
};

class SubObject_Orb : public SubObjectControllerEffect {
public:
    static constexpr const char* kInvalidSource = "[OnUpdate] sourceCharacter is invalid";
    void OnInit(const Sim::Frame& f, const Sim::SubObject& s) override;
    void OnUpdate(const Sim::Frame& f, const Sim::SubObject& s) override;

protected:
    using SubObjectBase::OnUpdate;
    void ResetState() override;

private:
    // Set from the source's view at init and cleared on reset. It holds a Character, which
    // OnUpdate casts back to.
    engine::Ref<engine::Component> sourceCharacter_;
};

class SubObject_RockStarPassive : public SubObjectControllerEffect {
public:
    void OnInit(const Sim::Frame& f, const Sim::SubObject& s) override;
};

class SubObject_MadDocSuicideDrone : public SubObjectControllerEffect {
public:
    void OnInit(const Sim::Frame& f, const Sim::SubObject& s) override;
    void OnUpdate(const Sim::Frame& f, const Sim::SubObject& s) override;

protected:
    using SubObjectBase::OnUpdate;
    void ResetState() override;

private:
    // Filled only for a drone attached to a character; it stays empty on the ground, and the
    // drone's visibility is then not touched.
    engine::Ref<engine::Component> target_;
};

// Shown only to a viewer playing one pilot.
class SubObjectViewerLimited : public SubObjectBase {
public:
    void OnUpdate(const Sim::Frame& f, const Sim::SubObject& s) override;

protected:
    using SubObjectBase::OnUpdate;
    // Compared with the pilot type of the followed player, not with the sub-object's source, so
    // any viewer playing that pilot sees the object. With 116, as for the soul, a viewer playing
    // pilot 130 does not.
    virtual std::int32_t ViewerPilot() const = 0;
};

class SubObject_RadozoziCatalyst : public SubObjectViewerLimited {
protected:
    std::int32_t ViewerPilot() const override { return 130; }
};

class SubObject_SajaSoul : public SubObjectViewerLimited {
public:
    void OnInit(const Sim::Frame& f, const Sim::SubObject& s) override;
    engine::GameObject* SoulEffect() const { return soul_.Get(); }

protected:
    std::int32_t ViewerPilot() const override { return 116; }
    void ResetState() override;

private:
    // Waits half a second and then shows the marker. It is started at each init, and the reset of
    // the base stops it.
    engine::Routine ShowSoulLater();
    // Fetched when the script holds none and released on reset. It exists before it is seen, so a
    // non-null SoulEffect may still be inactive.
    engine::Ref<engine::GameObject> soul_;
};

class SubObject_KumihoFox : public SubObjectBase {
public:
    // Public because the template builder sets it. In a template it points to the template's own
    // "Guide" child.
    engine::Ref<engine::GameObject> guideEffectPrefab;
    void OnInit(const Sim::Frame& f, const Sim::SubObject& s) override;
    void OnEntityDestroyed(lockstepview::EntityView& view) override;
    engine::GameObject* FireEffect() const { return fireEffectPrefab_.Get(); }

protected:
    // Without this, a copied fox would still refer to the template's guide and would turn and show
    // that one instead of its own child.
    void OnCloned(const engine::CloneMap& map) override { guideEffectPrefab = map.Remap(guideEffectPrefab); }
    void OnCreate() override;
    void ResetState() override;

private:
    // Released as soon as the entity is destroyed, and again on reset for a view that was never
    // told of the end.
    engine::Ref<engine::GameObject> fireEffectPrefab_;
    // Taken in OnCreate and put back in ResetState, so a guide turned for one fox does not start
    // the next one that way.
    engine::Quaternion guideTurn_;  // the template's guide pose and flag
    bool guideActive_ = false;
};

class SubObject_MummySkill2Bandage : public SubObjectBase {
public:
    void OnInit(const Sim::Frame& f, const Sim::SubObject& s) override;
    engine::GameObject* Bandage() const { return bandage_.Get(); }

protected:
    void ResetState() override;

private:
    // Made without the pool's management, so the script must destroy it itself. It is empty if the
    // target had no view at init.
    engine::Ref<engine::GameObject> bandage_;
};

// These types add nothing to the base, yet each has a class of its own so that the prefab table
// can pair it with its type name.
class SubObject_HumanoidSkill1MissileGenerator : public SubObjectBase {};
class SubObject_IFF : public SubObjectBase {};
class SubObject_NPCDropDownGear : public SubObjectBase {};
class SubObject_SajaBook : public SubObjectBase {};
class SubObject_SajaDraw : public SubObjectBase {};
class SubObject_SethWZone : public SubObjectBase {};
class SubObject_TargetPlaceHolder : public SubObjectBase {};
