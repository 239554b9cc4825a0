#pragma once
// The shared sub-object kinds, numbered by kind rather than by skill: a range marker (8), the
// cluster and trap blasts (10, 11), an inert target marker (12), the base of orbiting orbs (13)
// and a tethered object (100). All start with TriggerGroup 4 and never allocate a trigger list.
//
// The life-time countdown (8, 13, 100): while LifeTime is above 0 the tick's delta time is taken
// off; once it is below 0 the sub-object ends. A LifeTime of exactly 0 never counts down.
#include "sim/abilities/SubObjects.h"

namespace Sim {

// Range marker: the countdown only. Its creators set LifeTime to the time until the announced
// impact and SubValue to the marker's diameter, for the view.
class SubObjects8 : public SubObjects {
public:
    void OnUpdate(Frame& f, lockstep::EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const override;
};

// The delayed blasts of the Zazivurov cluster projectile. Every tick: the life time runs down;
// arming (SubValue 0) adds the delta time to SubTime until it reaches the setup time, then
// SubTime 0 and SubValue 2 and the fuse starts in the same tick; the fuse adds the delta time
// until the active time, when a source that is still a character makes the blast (OnAction) and
// the entity goes; a spent life time removes the entity too. A blast whose source is gone waits
// for its life time or a new round.
class ZazivurovBlast : public SubObjects {
public:
    // TriggerGroup 4 and LifeTime = Zazivurov::TrapLifeTime.
    void OnCreate(Frame& f, lockstep::EntityRef source, SubObject& subObject, lockstep::Transform2D& transform) const override;
    void OnUpdate(Frame& f, lockstep::EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const override;
    // In the fuse state: effect 241 at the sub-object with the source as effect source and the
    // blast radius; the hits of layers 8, 16, 21 and 23 (kinematic and dynamic bodies) in the
    // query's order get the three actions from the source, with effect 202, when they are
    // characters of an enemy team of the source; the positional sound goes in any case.
    void OnAction(Frame& f, lockstep::EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const override;

protected:
    struct Tuning {
        lockstep::FP Range, SetupTime, ActiveTime;
        Sim::SoundType Sound;
    };
    virtual Tuning GetTuning() const = 0;
};

class SubObjects10 : public ZazivurovBlast {
protected:
    Tuning GetTuning() const override;
};

class SubObjects11 : public ZazivurovBlast {
protected:
    Tuning GetTuning() const override;
};

// Target marker: its creator places, reads and removes it; no hook does anything.
class SubObjects12 : public SubObjects {
public:
    void OnUpdate(Frame&, lockstep::EntityRef, SubObject&, lockstep::Transform2D&) const override {}
};

// Orb base: the countdown, then OnBeforeDestroyByLifeTime, then the entity goes.
class SubObjects13 : public SubObjects {
public:
    void OnUpdate(Frame& f, lockstep::EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const override;
    virtual void OnBeforeDestroyByLifeTime(Frame&, lockstep::EntityRef, SubObject&, lockstep::Transform2D&) const {}
};

// Tether: the countdown, and the entity goes as soon as SubEntityRef1 is none.
class SubObjects100 : public SubObjects {
public:
    void OnUpdate(Frame& f, lockstep::EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const override;
};

// Links the kinds' object file (see RegisterAbilities).
void AnchorSharedSubObjects();

}  // namespace Sim
