/*
 * Splits the work between a manager, which creates and lists the effects, and a handler, which
 * carries the state of a single emission. A caller gets a shared handler from CreateRewardEffect
 * and sets it going with Play; the handler then runs as coroutines and reports through its events.
 * The scheduler sits on top: a sequence holds phases, and a phase holds the steps that describe
 * one reward each. Handlers and sequences are held by shared pointers, because lists, callers and
 * running routines can all own them at once.
 */
#pragma once
// Reward particle effects: for one earned reward up to 20 icons spring out around where it is
// shown, pause, then accelerate in a straight line to the counter that receives them, while a
// "+N" label rises. A static scheduler chains emissions into phases.
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "client/RakmoorsCore/ObjectPool/ComponentObjectPool.h"
#include "client/RakmoorsCore/SceneBehaviour.h"
#include "platform/base/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"

class RewardParticleEffectManager : public SceneBehaviour<RewardParticleEffectManager> {
public:
    enum class ParticleType { Invalid = 0, Gold = 1, Diamond = 2, HellPoint = 3, PassPoint = 4, Trophy = 5 };
    enum class EmissionTiming { FixedDuration = 0, Interval = 1 };
    static constexpr float SpreadRadius_Min = 32.0f;
    static constexpr float SpreadRadius_Max = 80.0f;
    static constexpr const char* PopSound = "Audios/Common/sfx_stackPop.ogg";

    struct Configuration {
        engine::Ref<engine::GameObject> ParticleObjectTemplete;
        engine::Ref<ComponentObjectPool> Pool;
    };

    class RewardParticleEmittionHandler;
    using Handler = RewardParticleEmittionHandler;
    using Callback = std::function<void(Handler&)>;

    // Keys and Values go together by position: the configuration for Keys[i] is Values[i]. Push to
    // both in the same order, or a type picks up another type's icon.
    std::vector<ParticleType> Keys;
    std::vector<Configuration> Values;
    engine::Ref<engine::GameObject> AmountText;

    // The emission pair joins a timing mode to its number, such as {FixedDuration, 0.1f}. Both
    // callbacks default to an empty std::function, which throws if invoked, so test them before
    // calling.
    std::shared_ptr<Handler> CreateRewardEffect(ParticleType particleType, int amount, std::pair<EmissionTiming, float> emission,
                                                engine::Vector3 emitterPosition, engine::Vector3 receiverPosition,
                                                Callback onArrivingStart = {}, Callback onArrivingEnd = {});
    Configuration* GetConfig(ParticleType type);
    void CompleteEmittions();
    void KillCurrentAnimation();
    // Gives the live list and not a copy. Adding or removing handlers while looping over it can
    // invalidate the iterators, so copy it first.
    const std::vector<std::shared_ptr<Handler>>& Handlers() const { return handlers_; }
    ComponentObjectPool* AmountTextPool() const { return amountTextPool_.Get(); }

    class AnimationScheduler;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    friend class RewardParticleEmittionHandler;
    void Remove(const Handler& handler);
    std::vector<std::shared_ptr<Handler>> handlers_;
    engine::Ref<ComponentObjectPool> amountTextPool_;
};

// Has to be owned by a shared_ptr before shared_from_this is used; on a handler built on the stack
// that call throws.
class RewardParticleEffectManager::RewardParticleEmittionHandler
    : public std::enable_shared_from_this<RewardParticleEmittionHandler> {
public:
    ParticleType particleType = ParticleType::Invalid;
    int amount = 0;
    int particleCount = 0;
    float interval = 0;
    engine::Vector3 emitterPosition, receiverPosition;
    rk::Event<Handler&> onArrivingStart, onArrivingEnd, onComplete;

    void Play();
    void CompleteImmediately();
    bool IsPlaying() const { return isPlaying_; }
    bool IsArrivingStarted() const { return isArrivingStarted_; }
    const std::vector<engine::Ref<engine::GameObject>>& Particles() const { return particles_; }
    ComponentObjectPool* ParticlePool() const { return particlePool_.Get(); }
    ~RewardParticleEmittionHandler();

private:
    friend class RewardParticleEffectManager;
    // The coroutine takes its owner by value, so its frame keeps the handler alive across every
    // suspension even if the other owners let go.
    engine::Routine Emit(std::shared_ptr<Handler> self);
    engine::Routine Flight(std::shared_ptr<Handler> self, engine::Ref<engine::GameObject> icon);
    void Arrive(engine::GameObject& icon, engine::Vector3 scale);
    engine::Ref<RewardParticleEffectManager> manager_;
    std::vector<engine::Ref<engine::GameObject>> particles_;
    std::vector<tween::Sequence> sequences_;
    std::vector<tween::Sequence>* spreadSequences_ = nullptr;  // borrowed from a shared pool of lists
    engine::Ref<ComponentObjectPool> particlePool_;
    engine::RoutineHandle emission_;
    bool isArrivingStarted_ = false;
    bool isPlaying_ = false;
};

class RewardParticleEffectManager::AnimationScheduler {
public:
    struct Step {
        ParticleType particleType = ParticleType::Invalid;
        int amount = 0;
        engine::Vector3 startPos, endPos;
        Callback onArrivingStart, onArrivingEnd;
    };
    struct Phase {
        float stepInterval = 0;
        // Pushing at either end of a deque leaves references to the existing steps valid, which
        // matters because AddStep hands out a Step&.
        std::deque<Step> steps;
    };
    class Sequence : public std::enable_shared_from_this<Sequence> {
    public:
        std::vector<Phase> phases;
        float phaseInterval = 0;
        int AddPhase();
        Step& AddStep(int phaseId, ParticleType particleType, int amount, engine::Vector3 startPos, engine::Vector3 endPos,
                      Callback onArrivingStart = {}, Callback onArrivingEnd = {});
        void ClearAnimationPhases();
        void Play();
        void Stop();
        bool IsRunning() const { return routine_.IsRunning(); }

    private:
        engine::Routine Run(std::shared_ptr<Sequence> self);
        engine::RoutineHandle routine_;
    };
    static std::shared_ptr<Sequence> CreateSchedule() { return std::make_shared<Sequence>(); }
    static void StopAllSequences();
    // Returns the list itself, open to change. Its entries are owners, so a listed sequence
    // outlives the caller's own pointer.
    static std::vector<std::shared_ptr<Sequence>>& PlayingSequences();
};
