#pragma once
// The announcer's banners: the top "Announcer" banner and the "Center" banner, each a queue of
// messages with an icon, a text, a tint and an optional voice or sound. A message fades in over
// 0.2 s, shows 3.0 s (2.1 s when another waits in its queue), fades out over 0.2 s and is
// followed by its follow-ups; the next message starts the frame after. Nothing moves while the
// match is not playing; then every sounding banner is stopped and hidden.
#include <map>
#include <memory>
#include <vector>

#include "client/Game/HudInterfaces.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/UI/Sequence/SequenceEffects.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"

class CommonMessage : public engine::Component {
public:
    static constexpr float FadeTime = 0.2f;
    static constexpr float DisplayTime = 3.4f;
    static constexpr float MinimalDisplayTime = 2.5f;
    static constexpr float DisplayTimeWithoutFadeTime = 3.0f;
    static constexpr float MinimalDisplayTimeWithoutFadeTime = 2.1f;
    static constexpr float AudioFadeTime = 0.3f;

    struct Message {
        CommonMessageArgs Args;
        std::vector<Message> Continues;
    };
    enum class Phase { Idle, FadeIn, Display, FadeOut };

    CommonMessageType Type = CommonMessageType::Announcer;
    engine::Ref<engine::RectTransform> RootTransform;
    engine::Ref<engine::CanvasGroup> CanvasGroup;
    engine::Ref<engine::Image> MessageIcon;
    engine::Ref<engine::Image> MessageEmoticon;
    engine::Ref<engine::Text> MessageText;
    engine::Ref<engine::Image> Background;
    std::shared_ptr<engine::Sprite> IconAnnouncer, IconAirdrop;
    engine::Color colorDefault{0, 0, 0, 0.627451f};

    // Slots of the queue and bytes of each text kept from the banner's creation on.
    static constexpr std::size_t KeptMessages = 8, KeptTextBytes = 256;

    void Enqueue(const CommonMessageArgs& args);
    void EnqueueContinue(const CommonMessageArgs& args);
    std::size_t QueuedCount() const { return queued_; }
    Phase CurrentPhase() const { return phase_; }
    // The message showing (null when idle).
    const Message* Showing() const { return phase_ == Phase::Idle ? nullptr : &current_; }
    // Which icon the showing message asked for ("Announcer", "Airdrop", "Emoticon", "Portrait").
    const std::string& ShownIconKind() const { return iconKind_; }
    engine::AudioSource* PlayingAudioSource() const { return playingAudioSource_.Get(); }
    void StopAudio();
    void Hide();

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    // Shows `message`, which takes the storage of the message shown before.
    void Show(Message& message);
    // Queued messages first (queued_ of them), then spent ones kept for their storage: a queue
    // that has held a message keeps its room, and texts copied into a spent slot reuse its
    // strings.
    std::vector<Message> messages_;
    std::size_t queued_ = 0;
    Message current_;
    // The showing message's follow-ups, from followUp_ on.
    std::vector<Message> followUps_;
    std::size_t followUp_ = 0;
    Phase phase_ = Phase::Idle;
    float t_ = 0;
    float horizontalMargin_ = 0, verticalMargin_ = 0;
    std::string iconKind_;
    std::string iconPath_;  // the pilot portrait's path, kept between messages
    SoundSourceRef playingAudioSource_;
    SoundSourceRef fadingAudioSource_;
    float fadingFrom_ = 0, fadingT_ = 0;
};

class CommonMessageController : public engine::Component, public ICommonMessageController {
public:
    std::map<CommonMessageType, engine::Ref<CommonMessage>> CommonMessages;

    void Enqueue(const CommonMessageArgs& args) override;
    void EnqueueContinue(const CommonMessageArgs& args) override;
    bool IsAudioPlaying() const override;
    CommonMessage* Banner(CommonMessageType type) const;

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
};
