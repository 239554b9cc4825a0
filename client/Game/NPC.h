#pragma once
// The view of an NPC entity, beside its entity view and Character view: builds the NPC's model
// from the in-match pool by NPC type ("Prefabs/NPCs/NPC{type}.prefab"), drives its walking and
// stunned animations, triggers its skill and shield animations from the NPC events, plays the
// fight voice (at most once per 25 s), shows the death explosion and updates the camp's minimap
// icon on the first camp activation.
#include <cstdint>
#include <functional>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/lockstepview/EntityView.h"
#include "platform/lockstepview/Subscription.h"
#include <vector>
#include "sim/model/Events.h"

class Character;

class NPC : public engine::Component {
public:
    static constexpr float kVoiceCooltime = 25;
    static constexpr std::int32_t kFirstNpcSkillId = 90000;

    NPC() = default;
    NPC(const NPC& other) : engine::Component(other) {}

    engine::GameObject* NpcObject() const { return npcObject_.Get(); }
    engine::Animator* GetAnimator() const { return animator_.Get(); }
    bool IsInstantiated() const { return isInstantiated_; }
    float VoiceCooltime() const { return voiceCooltime_; }

    void PlayNPCVoice();
    void ProcessActionEvent(std::int32_t type, std::int32_t skillType) {
        (void)type, (void)skillType;
        PlayNPCVoice();
    }
    void CleanupObjects();

    void OnEntityInstantiated(lockstepview::EntityView& view);
    void OnNPCActionEvent(const Sim::EventNPCActionEvent& e);
    void OnNPCExtraEvent(const Sim::EventNPCExtraEvent& e);
    void OnNPCCampActivated(const Sim::EventNPCCampActivated& e);
    void OnCharacterDestroy(const Sim::EventCharacterDestroyEvent& e);

    // The voice file pick among count files (uniform 0 .. count - 1); tests replace it.
    static std::function<std::size_t(std::size_t count)>& VoicePick();

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override { CleanupObjects(); }
    void OnDestroy() override;

private:
    void SubscribeEvents();
    const Sim::Frame* ViewFrame() const;

    engine::Ref<lockstepview::EntityView> entityView_;
    engine::Ref<Character> character_;
    engine::Ref<engine::GameObject> npcObject_;
    engine::Ref<engine::Animator> animator_;
    bool isInstantiated_ = false;
    bool isStunned_ = false;
    bool campActivated_ = false;
    float voiceCooltime_ = 0;
    rk::EventToken instantiated_ = 0;
    rk::EventToken destroyed_ = 0;
    std::vector<lockstepview::Subscription> subscriptions_;
};
