/*
 * Shows rewards as icons that burst out of one point, rest, and fly to a receiver, with a rising
 * amount label. The manager builds a handler for each emission and holds it until it completes.
 * Play starts the label and the Emit routine, an icon's spread timeline starts Flight, and Flight
 * ends in Arrive, which returns the icon to its pool. The handler's lists of icons and timelines
 * let CompleteImmediately clean up midway. The scheduler queues such emissions in phases, and a
 * page move finishes what is still running.
 */
#include "client/RakmoorsContentUI/RewardParticles.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/OutgameCore/UIController.h"
#include "client/RakmoorsContentUI/ScreenInterfaces.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/OwnedSubscription.h"
#include "platform/tween/EngineTweens.h"

using Manager = RewardParticleEffectManager;
using Handler = Manager::RewardParticleEmittionHandler;

namespace {
// The shared pool of spread lists: a handler borrows an empty one and gives it back emptied.
std::vector<std::unique_ptr<std::vector<tween::Sequence>>>& FreeLists() {
    static std::vector<std::unique_ptr<std::vector<tween::Sequence>>> lists;
    return lists;
}
std::vector<tween::Sequence>* BorrowList() {
    auto& free = FreeLists();
    if (free.empty()) return new std::vector<tween::Sequence>();
    std::vector<tween::Sequence>* list = free.back().release();
    free.pop_back();
    return list;
}
void ReturnList(std::vector<tween::Sequence>* list) {
    if (!list) return;
    list->clear();
    FreeLists().emplace_back(list);
}
engine::Image* ImageOf(engine::GameObject& go) { return go.GetComponent<engine::Image>(); }
// Squared length spares a root, so limits are squared too: 0.01 stands for 0.1 units.
float Vector3Sq(engine::Vector3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
}  // namespace

// ---- manager -----------------------------------------------------------------------------------

void Manager::OnCreate() {
    SceneBehaviour::OnCreate();
    amountTextPool_ = ComponentObjectPool::CreateFromSource(AmountText.Get(), true, false);
}

void Manager::OnStart() {
    if (UIController* ui = UIController::Instance())
        engine::Subscribe(ui->OnPageMoveProcessExecute, *this, [this] { KillCurrentAnimation(); });
}

Manager::Configuration* Manager::GetConfig(ParticleType type) {
    // Keys and Values are parallel lists; entries beyond the shorter one are ignored, and the
    // first match wins. The pointer leads into Values, so it must not be kept across changes to
    // that list.
    for (std::size_t i = 0; i < Keys.size() && i < Values.size(); ++i)
        if (Keys[i] == type) return &Values[i];
    return nullptr;
}

// Only prepares the emission: the caller must call Play on the result. The manager's list holds
// the handler from here on, so the caller need not keep it.
std::shared_ptr<Handler> Manager::CreateRewardEffect(ParticleType particleType, int amount,
                                                     std::pair<EmissionTiming, float> emission, engine::Vector3 emitterPosition,
                                                     engine::Vector3 receiverPosition, Callback onArrivingStart,
                                                     Callback onArrivingEnd) {
    auto h = std::make_shared<Handler>();
    h->manager_ = this;
    h->particleType = particleType;
    h->amount = amount;
    // At most 20 icons fly whatever the amount: 500 gives 20, 3 gives 3, and a negative amount
    // gives 0. The label still shows the full amount.
    h->particleCount = std::max(0, std::min(amount, 20));
    switch (emission.first) {
        case EmissionTiming::Interval: h->interval = emission.second; break;
        case EmissionTiming::FixedDuration:
            // 0.65 s for 20 icons is one every 0.0325 s. No icons would mean dividing by zero,
            // hence the 0.
            h->interval = h->particleCount > 0 ? emission.second / static_cast<float>(h->particleCount) : 0;
            break;
        default: h->interval = 0; break;
    }
    h->emitterPosition = emitterPosition;
    h->receiverPosition = receiverPosition;
    if (onArrivingStart) h->onArrivingStart.Subscribe(std::move(onArrivingStart));
    if (onArrivingEnd) h->onArrivingEnd.Subscribe(std::move(onArrivingEnd));
    h->spreadSequences_ = BorrowList();
    if (Configuration* config = GetConfig(particleType)) {
        // One pool of icons per type, shared by all its emissions, made on first use.
        if (!config->Pool) config->Pool = ComponentObjectPool::CreateFromSource(config->ParticleObjectTemplete.Get(), false, false);
        h->particlePool_ = config->Pool;
    }
    handlers_.push_back(h);
    return h;
}

// Matches by address and does nothing for a handler already gone. This can drop the last shared
// owner, so a caller still using the handler must hold its own pointer, as the callback in Arrive
// does.
void Manager::Remove(const Handler& handler) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [&](const auto& p) { return p.get() == &handler; }),
                    handlers_.end());
}

void Manager::CompleteEmittions() {
    // Works on a copy, because finishing an emission can raise onComplete, which calls Remove and
    // changes handlers_ during the loop.
    const auto live = handlers_;
    for (auto it = live.rbegin(); it != live.rend(); ++it) (*it)->CompleteImmediately();
    handlers_.clear();
}

void Manager::KillCurrentAnimation() {
    CompleteEmittions();
    AnimationScheduler::StopAllSequences();
}

// ---- one emission ------------------------------------------------------------------------------

Handler::~RewardParticleEmittionHandler() { ReturnList(spreadSequences_); }

void Handler::Play() {
    if (isPlaying_) return;
    Manager* manager = manager_.Get();
    if (!manager) return;
    isArrivingStarted_ = false;
    isPlaying_ = true;
    const float emissionTime = interval * static_cast<float>(particleCount);

    if (ComponentObjectPool* labels = manager->amountTextPool_.Get())
        if (engine::GameObject* label = labels->Get()) {
            engine::Transform& t = label->GetTransform();
            engine::Text* text = label->GetComponent<engine::Text>();
            // A pooled label can still be moving: its fade returns it after 0.5 + 1 + 0.5 = 2 s,
            // while the move takes 3 s. Old tweens must end before the new start values are set.
            tween::DOKill(t);
            if (text) tween::DOKill(*text);
            t.SetPosition(emitterPosition + engine::Vector3{0, 2, 0});
            t.SetLocalScale({0.75f, 0.75f, 0.75f});
            tween::DOMove(t, emitterPosition + engine::Vector3{0, 8, 0}, 3).SetEase(tween::Ease::OutQuad);
            tween::DOScale(t, 1.0f, 0.5f).SetEase(tween::Ease::OutCubic);
            if (text) {
                text->SetColor({1, 1, 1, 0});
                text->SetText(fmt::format("+{}", amount));
                const engine::Ref<ComponentObjectPool> pool(labels);
                const engine::Ref<engine::GameObject> ref(label);
                tween::Sequence timeline = tween::Manager::Global().NewSequence();
                timeline.Append(tween::DOFade(*text, 1, 0.5f)).AppendInterval(1).Append(tween::DOFade(*text, 0, 0.5f)).AppendCallback([pool, ref] {
                    if (ComponentObjectPool* p = pool.Get()) p->Release(ref.Get());
                });
                sequences_.push_back(timeline);
            }
        }

    // After the caller's callbacks: the currency bar counts up for the currencies it shows.
    const ParticleType type = particleType;
    onArrivingStart.Subscribe([type, emissionTime](Handler&) {
        if (type != ParticleType::Gold && type != ParticleType::Diamond && type != ParticleType::HellPoint) return;
        if (HeadUpDisplay* hud = HeadUpDisplay::Current()) hud->RefreshText(0.5f, emissionTime + 0.7f);
    });
    const engine::Ref<Manager> owner(manager);
    onComplete.Subscribe([owner](Handler& h) {
        if (Manager* m = owner.Get()) m->Remove(h);
    });
    // shared_from_this needs a handler owned by a shared_ptr, as CreateRewardEffect makes. The
    // routine holds this pointer, so the handler outlives the caller's copy while it emits.
    emission_ = manager->StartRoutine(Emit(shared_from_this()), "reward emission");
}

// Plays the sound once, then sends out one icon per interval. If the pool gives none, the wait
// still happens and the count goes on.
engine::Routine Handler::Emit(std::shared_ptr<Handler> self) {
    if (auto clip = InstancePool::GetCachedResource<engine::AudioClip>(Manager::PopSound))
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(clip, 1, MixerType::Sfx2D, 0, false);
    std::uniform_real_distribution<float> angleOf(0.0f, 6.2831853f), radiusOf(Manager::SpreadRadius_Min, Manager::SpreadRadius_Max);
    for (int i = 0; i < particleCount; ++i) {
        ComponentObjectPool* pool = particlePool_.Get();
        engine::GameObject* icon = pool ? pool->Get() : nullptr;
        if (icon) {
            icon->SetAsFirstSibling();  // drawn beneath the icons already out
            engine::Transform& t = icon->GetTransform();
            t.SetPosition(emitterPosition);
            engine::Vector3 local = t.LocalPosition();
            local.z = 0;
            t.SetLocalPosition(local);
            particles_.emplace_back(icon);
            const float angle = angleOf(GenericExtensions::Random());
            const float radius = radiusOf(GenericExtensions::Random());
            engine::Image* image = ImageOf(*icon);
            if (image) image->SetColor({1, 1, 1, 0});
            // Time grows with distance, 0.004 s per unit: a radius of 100 takes 0.4 s and 50 takes
            // 0.2 s, so icons share the same average speed.
            const float spread = radius * 0.004f;
            tween::Sequence seq = tween::Manager::Global().NewSequence();
            seq.Append(tween::DOMove(t, t.Position() + engine::Vector3{std::cos(angle), std::sin(angle), 0} * radius, spread)
                           .SetEase(tween::Ease::OutCubic));
            if (image) seq.Join(tween::DOFade(*image, 1, spread).SetEase(tween::Ease::OutCubic));
            seq.AppendInterval(0.5f);
            const engine::Ref<engine::GameObject> ref(icon);
            // Weak, because the handler's own list stores this sequence; a shared pointer in the
            // callback would form a cycle and keep both alive.
            std::weak_ptr<Handler> weak = self;
            seq.AppendCallback([weak, ref] {
                auto h = weak.lock();
                engine::GameObject* go = ref.Get();
                if (!h || !go) return;
                // The flight runs on the icon's image, which is how CompleteImmediately can stop
                // it with StopAllRoutines.
                if (engine::Image* img = ImageOf(*go)) img->StartRoutine(h->Flight(h, ref), "flight");
                // This timeline has run its course: it leaves the spread list.
                auto& list = *h->spreadSequences_;
                list.erase(std::remove_if(list.begin(), list.end(), [](const tween::Sequence& s) { return !s.IsActive() || s.IsComplete(); }),
                           list.end());
            });
            spreadSequences_->push_back(seq);
        }
        co_await engine::WaitForSeconds(interval);
    }
}

engine::Routine Handler::Flight(std::shared_ptr<Handler> self, engine::Ref<engine::GameObject> icon) {
    (void)self;  // keeps the handler alive while the icon flies
    engine::GameObject* go = icon.Get();
    if (!go) co_return;
    const engine::Vector3 scale = go->GetTransform().LocalScale();
    constexpr float acceleration = 30, maxSpeed = 300;
    engine::Vector3 velocity{};
    engine::Vector3 direction{};
    {
        // The heading is fixed at take-off. An icon already on the receiver keeps a zero heading,
        // which avoids a division by zero, and arrives in the first pass.
        const engine::Vector3 to = receiverPosition - go->GetTransform().Position();
        const float d = to.Magnitude();
        if (d > 0.00001f) direction = to / d;
    }
    while (true) {
        go = icon.Get();
        if (!go) co_return;
        engine::Transform& t = go->GetTransform();
        const auto dt = static_cast<float>(go->GetEngine().DeltaTime());
        velocity += direction * acceleration * dt;
        if (Vector3Sq(velocity) > maxSpeed * maxSpeed) velocity = velocity.Normalized() * maxSpeed;
        const engine::Vector3 to = receiverPosition - t.Position();
        const float d2 = Vector3Sq(to);
        if (d2 > 0.01f) {
            if (d2 > acceleration * acceleration) {
                // Speeds are per frame, not scaled by the frame time. A step that would carry the
                // icon past the destination puts it there: it arrives on the next frame.
                if (Vector3Sq(velocity) >= d2)
                    t.SetPosition(receiverPosition);
                else
                    t.SetPosition(t.Position() + velocity);
            } else if (d2 < acceleration * acceleration) {
                // Closer than 30 units the icon jumps to the receiver and arrives on the next
                // frame; the acceleration constant doubles as this distance.
                t.SetPosition(receiverPosition);
            }
            co_await engine::NextFrame();
            continue;
        }
        Arrive(*go, scale);
        // The first icon to land raises this, once per Play.
        if (!isArrivingStarted_) {
            isArrivingStarted_ = true;
            onArrivingStart.Invoke(*this);
        }
        // This icon is still in the list, so a size of 1 means no other is left in it. The test
        // has to come before the erase.
        if (particles_.size() == 1) onArrivingEnd.Invoke(*this);
        particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [&](const auto& r) { return r.Get() == go || !r; }),
                         particles_.end());
        co_return;
    }
}

void Handler::Arrive(engine::GameObject& icon, engine::Vector3 scale) {
    engine::Image* image = ImageOf(icon);
    engine::Transform& t = icon.GetTransform();
    const engine::Ref<engine::GameObject> ref(&icon);
    std::weak_ptr<Handler> weak = weak_from_this();
    tween::Sequence seq = tween::Manager::Global().NewSequence();
    seq.AppendInterval(0.5f);
    if (image) seq.Append(tween::DOFade(*image, 0, 1).SetEase(tween::Ease::OutCubic));
    seq.Join(tween::DOScale(t, 0.5f, 1).SetEase(tween::Ease::OutCubic));
    seq.AppendCallback([weak, ref, scale] {
        auto h = weak.lock();
        engine::GameObject* go = ref.Get();
        if (!h || !go) return;
        tween::Manager::Global().Rewind(&go->GetTransform(), true);
        if (ComponentObjectPool* pool = h->particlePool_.Get()) pool->Release(go);
        if (engine::Image* img = ImageOf(*go)) img->SetColor(engine::Color::White());
        // Must follow the rewind. Emit does not set a scale, so an icon left at 0.5 would start
        // its next flight at that size, and Flight would store it as normal.
        go->GetTransform().SetLocalScale(scale);
        auto& list = h->particles_;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& r) { return r.Get() == go; }), list.end());
        if (list.empty()) h->onComplete.Invoke(*h);
    });
    sequences_.push_back(seq);
}

void Handler::CompleteImmediately() {
    // Completing a timeline can raise onComplete and drop the manager's pointer; this one keeps
    // the handler alive to the end.
    const auto keep = shared_from_this();
    emission_.Stop();
    const auto timelines = sequences_;
    for (auto it = timelines.rbegin(); it != timelines.rend(); ++it) {
        tween::Sequence s = *it;
        s.Complete();  // end actions run: labels and arriving icons go back to their pools
        s.Kill();
    }
    sequences_.clear();
    // What remains is still spreading or flying, so its routine and tweens are stopped before the
    // pool takes it back.
    for (auto it = particles_.rbegin(); it != particles_.rend(); ++it) {
        engine::GameObject* icon = it->Get();
        if (!icon) continue;
        if (engine::Image* image = ImageOf(*icon)) {
            image->StopAllRoutines();
            tween::DOKill(*image);
        }
        tween::DOKill(icon->GetTransform());
        if (ComponentObjectPool* pool = particlePool_.Get()) pool->Release(icon);
    }
    if (spreadSequences_) {
        // Killed without Complete, whose callbacks would start new flights and change this list
        // during the loop.
        for (auto it = spreadSequences_->rbegin(); it != spreadSequences_->rend(); ++it) it->Kill();
        spreadSequences_->clear();
    }
    // Raised on an early end as well, so the caller's closing callback still runs.
    onArrivingEnd.Invoke(*this);
}

// ---- scheduler ---------------------------------------------------------------------------------

using Scheduler = Manager::AnimationScheduler;

std::vector<std::shared_ptr<Scheduler::Sequence>>& Scheduler::PlayingSequences() {
    static std::vector<std::shared_ptr<Sequence>> playing;
    return playing;
}

void Scheduler::StopAllSequences() {
    auto& playing = PlayingSequences();
    // Taken off before Stop, which runs callbacks: one that calls back into this function finds
    // the sequence gone and does not stop it twice.
    while (!playing.empty()) {
        const auto s = playing.back();
        playing.pop_back();
        s->Stop();
    }
}

int Scheduler::Sequence::AddPhase() {
    phases.emplace_back();
    return static_cast<int>(phases.size()) - 1;
}

Scheduler::Step& Scheduler::Sequence::AddStep(int phaseId, ParticleType particleType, int amount, engine::Vector3 startPos,
                                              engine::Vector3 endPos, Callback onArrivingStart, Callback onArrivingEnd) {
    // An id outside the list throws std::out_of_range; a negative one turns into a huge index and
    // throws too.
    Phase& phase = phases.at(static_cast<std::size_t>(phaseId));
    phase.steps.push_back({particleType, amount, startPos, endPos, std::move(onArrivingStart), std::move(onArrivingEnd)});
    return phase.steps.back();
}

void Scheduler::Sequence::ClearAnimationPhases() {
    for (auto it = phases.rbegin(); it != phases.rend(); ++it) it->steps.clear();
    phases.clear();
}

// Run takes the steps out as it goes, so a second Play after the end shows nothing until steps are
// added again. Without a manager nothing starts and nothing is listed.
void Scheduler::Sequence::Play() {
    Manager* manager = Manager::Instance();
    if (!manager) return;
    routine_ = manager->StartRoutine(Run(shared_from_this()), "reward schedule");
    PlayingSequences().push_back(shared_from_this());
}

void Scheduler::Sequence::Stop() {
    routine_.Stop();
    // Finishes every emission of the manager, including those that other sequences or direct
    // callers started.
    if (Manager* manager = Manager::Instance()) manager->CompleteEmittions();
}

// Starts each step on a timer and does not wait for icons to land. Phases without steps are passed
// over and add no pause of their own.
engine::Routine Scheduler::Sequence::Run(std::shared_ptr<Sequence> self) {
    (void)self;  // keeps the sequence alive while it plays
    if (phases.empty()) co_return;
    std::size_t current = 0;
    while (true) {
        while (current < phases.size() && phases[current].steps.empty()) ++current;
        if (current >= phases.size()) co_return;
        Phase& phase = phases[current];
        while (!phase.steps.empty()) {
            Step step = std::move(phase.steps.front());
            phase.steps.pop_front();
            if (Manager* m = Manager::Instance())
                m->CreateRewardEffect(step.particleType, step.amount, {EmissionTiming::FixedDuration, 0.65f}, step.startPos,
                                      step.endPos, std::move(step.onArrivingStart), std::move(step.onArrivingEnd))
                    ->Play();
            // Also waited after a phase's last step, so the next phase starts stepInterval +
            // phaseInterval after it.
            co_await engine::WaitForSeconds(phase.stepInterval);
        }
        ++current;
        if (current == phases.size()) co_return;
        co_await engine::WaitForSeconds(phaseInterval);
    }
}
