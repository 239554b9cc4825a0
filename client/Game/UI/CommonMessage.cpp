/*
 * Shows match messages on banners, one at a time per banner, with a fade in, a display time and a
 * fade out. The controller hands a message to the banner of its type, where it waits in a vector
 * whose slots are reused; the banner's update steps through the phases, and Show paints the text,
 * icon and sound. Follow-ups of a message play right after it, before the next queued one. Outside
 * play the phases stand still and the controller stops banners that are sounding; during play it
 * silences the announcer while the centre banner sounds.
 */
#include "client/Game/UI/CommonMessage.h"

#include <algorithm>

#include "client/Game/UI/MatchMessagesHub.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/Utilities/AtlasManager.h"
#include "platform/engine/Engine.h"
#include "tables/AllTables.h"
#include "tables/Tables.h"

namespace {
// No hub counts as not playing.
bool IsIngamePlaying() {
    MatchMessagesHub* hub = MatchMessagesHub::Current();
    return hub && hub->IsIngamePlaying();
}
}  // namespace

// ---- CommonMessage --------------------------------------------------------------------------------

void CommonMessage::OnCreate() {
    engine::RectTransform* root = RootTransform.Get();
    engine::Text* text = MessageText.Get();
    // The margins are what the template leaves around its own text, so they must be measured
    // before the text is replaced. A root 400 wide around a text of 300 gives 100, and Show then
    // makes a text of 500 into a root of 600.
    if (root && text) {
        horizontalMargin_ = root->Size().x - text->PreferredWidth();
        verticalMargin_ = root->Size().y - text->PreferredHeight();
    }
    // The room a match's banners need, taken before the first: the queue's slots and the shown
    // message with their texts, and the text component (a longer text grows them once).
    if (messages_.size() < KeptMessages) messages_.resize(KeptMessages);
    for (Message& m : messages_) m.Args.text.reserve(KeptTextBytes);
    current_.Args.text.reserve(KeptTextBytes);
    if (text) text->ReserveText(KeptTextBytes);
}

void CommonMessage::OnEnable() {
    // Idle starts a message only while the root is inactive, so a root left active by the template
    // would block the queue.
    if (engine::RectTransform* root = RootTransform.Get()) root->GetGameObject().SetActive(false);
}

void CommonMessage::Enqueue(const CommonMessageArgs& args) {
    // The first queued_ slots are waiting messages and the ones behind them are spares that keep
    // their text storage. The vector grows only when no spare is left.
    if (queued_ == messages_.size()) messages_.emplace_back();
    Message& m = messages_[queued_++];
    m.Args = args;
    // A reused slot may still hold the follow-ups of an earlier message.
    m.Continues.clear();
    if (!m.Args.backgroundColor) m.Args.backgroundColor = colorDefault;
}

// Attaches to the message queued last. A message already taken out for showing no longer counts,
// so follow-ups belong directly after their Enqueue, before the next update.
void CommonMessage::EnqueueContinue(const CommonMessageArgs& args) {
    if (queued_ == 0) return;  // a follow-up needs the message it follows
    Message& m = messages_[queued_ - 1].Continues.emplace_back();
    m.Args = args;
    if (!m.Args.backgroundColor) m.Args.backgroundColor = colorDefault;
}

// Stops the current sound at once; a sound that is already fading out is left to OnUpdate.
void CommonMessage::StopAudio() {
    if (engine::AudioSource* s = playingAudioSource_.Get()) s->Stop();
    playingAudioSource_ = nullptr;
}

// Drops the follow-ups still to come but keeps the queue, so the next waiting message can start
// from Idle.
void CommonMessage::Hide() {
    phase_ = Phase::Idle;
    followUps_.clear();
    followUp_ = 0;
    if (engine::RectTransform* root = RootTransform.Get()) root->GetGameObject().SetActive(false);
}

void CommonMessage::Show(Message& message) {
    // Swapping avoids a copy and passes the old message's storage back to the caller's slot. From
    // here on the parameter holds the previous message, so everything below reads current_.
    std::swap(current_, message);
    const CommonMessageArgs& a = current_.Args;
    engine::RectTransform* root = RootTransform.Get();
    if (root) root->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, 0);
    if (engine::Image* bg = Background.Get()) bg->SetColor(a.backgroundColor.value_or(colorDefault));

    // The icon: the announcer's or the air drop's, or the pilot's emoticon (its portrait when the
    // pilot has no emoticon row) for pick-ups and kill streaks.
    std::shared_ptr<engine::Sprite> icon = IconAnnouncer;
    bool emoticon = false;
    iconKind_ = "Announcer";
    if (a.icon == "Airdrop") {
        icon = IconAirdrop;
        iconKind_ = "Airdrop";
    } else if (a.icon == "ItemEarned" || a.icon == "Rampage" || a.icon == "FirstBlood") {
        // A pilot that is not in the table keeps the announcer's icon chosen above.
        const auto& pilots = Tables::Pilot();
        const PilotTableRow* pilot = pilots ? (*pilots)[a.pilotType] : nullptr;
        const auto& emoticons = Tables::Emoticon();
        const EmoticonTableRow* row = pilot && emoticons ? (*emoticons)[pilot->Emoticon] : nullptr;
        if (row) {
            emoticon = true;
            iconKind_ = "Emoticon";
            if (engine::Image* image = MessageEmoticon.Get(); image && !row->Emoticon_Resource.empty())
                if (AtlasManager* atlases = AtlasManager::Instance())
                    if (auto s = atlases->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_Emoticon, row->Emoticon_Resource.front(), false))
                        image->SetSprite(std::move(s));
        } else if (pilot) {
            iconKind_ = "Portrait";
            // The path is built in a member string, so its storage is reused from one message to
            // the next.
            iconPath_.assign("Sprites/UnitIcon/").append(pilot->Icon.view());
            icon = InstancePool::GetCachedResource<engine::Sprite>(iconPath_);
        }
    }
    if (engine::Image* image = MessageIcon.Get()) {
        // Icon and emoticon exclude each other, so one is switched off whenever the other is
        // shown.
        image->GetGameObject().SetActive(!emoticon);
        if (!emoticon && icon) image->SetSprite(icon);
    }
    if (engine::Image* image = MessageEmoticon.Get()) image->GetGameObject().SetActive(emoticon);

    if (engine::Text* text = MessageText.Get()) {
        text->SetAlignment(engine::Text::Anchor::MiddleLeft);
        text->SetText(std::string_view(a.text));  // in place, and nothing when the text is the shown one
        if (root) {
            root->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, text->PreferredWidth() + horizontalMargin_);
            root->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, text->PreferredHeight() + verticalMargin_);
        }
    }

    if (a.audioClip && a.audioVolume > 0) {
        // A sound of this banner that is still playing is handed over to fade out instead of being
        // cut. Its volume at this moment is kept as the start of the fade.
        if (engine::AudioSource* previous = playingAudioSource_.Get(); previous && previous->IsPlaying()) {
            fadingAudioSource_ = playingAudioSource_;
            fadingFrom_ = previous->volume;
            fadingT_ = 0;
        }
        // Cleared first, so that without a sound manager the banner does not go on claiming the
        // old source.
        playingAudioSource_ = nullptr;
        if (SoundManager* sound = SoundManager::Instance())
            playingAudioSource_ =
                sound->PlayPooledEffect(a.audioClip, a.audioVolume, a.isVoice ? MixerType::Voice : MixerType::Sfx2D);
    }
    if (root) root->GetGameObject().SetActive(true);
    // Starting at zero keeps the banner from flashing at full strength before the first fade step.
    if (engine::CanvasGroup* g = CanvasGroup.Get()) g->SetAlpha(0);
    phase_ = Phase::FadeIn;
    t_ = 0;
}

void CommonMessage::OnUpdate() {
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    // The audio fade runs before the check for play, so it completes even when the match stops. A
    // sound at 0.8 is at 0.4 halfway through AudioFadeTime and is stopped at the end.
    if (engine::AudioSource* fading = fadingAudioSource_.Get()) {
        fadingT_ += dt;
        fading->volume = fadingT_ >= AudioFadeTime ? 0 : fadingFrom_ * (1 - fadingT_ / AudioFadeTime);
        if (fadingT_ >= AudioFadeTime) {
            fading->Stop();
            fadingAudioSource_ = nullptr;
        }
    }
    if (!IsIngamePlaying()) return;
    // A source that has finished is let go, so the banner no longer counts as sounding and a later
    // StopAudio does not touch it.
    if (engine::AudioSource* s = playingAudioSource_.Get(); !s || !s->IsPlaying()) playingAudioSource_ = nullptr;
    engine::RectTransform* root = RootTransform.Get();
    engine::CanvasGroup* g = CanvasGroup.Get();
    switch (phase_) {
        case Phase::Idle:
            if ((!root || !root->GetGameObject().ActiveSelf()) && queued_ > 0) {
                Message& next = messages_.front();
                // The follow-ups must be taken out before Show, which swaps only this slot's
                // contents with the message shown last. The list left over from that message lands
                // in the slot and is cleared.
                followUps_.swap(next.Continues);
                next.Continues.clear();
                followUp_ = 0;
                Show(next);
                // The front slot, now holding the storage of the message shown before, goes
                // behind the queue.
                std::rotate(messages_.begin(), messages_.begin() + 1, messages_.begin() + static_cast<std::ptrdiff_t>(queued_));
                // With a, b and c queued the rotation gives b, c, a; the decrement then leaves a's
                // slot just behind the live ones, ready for the next Enqueue.
                --queued_;
            }
            return;
        case Phase::FadeIn:
            t_ += dt;
            if (g) g->SetAlpha(t_ >= FadeTime ? 1 : t_ / FadeTime);
            if (t_ >= FadeTime) {
                phase_ = Phase::Display;
                t_ = 0;
            }
            return;
        case Phase::Display:
            t_ += dt;
            // A waiting message cuts the display down to the minimal time. Follow-ups of the
            // current message do not, since they are not in the queue.
            if (t_ >= DisplayTimeWithoutFadeTime || (t_ >= MinimalDisplayTimeWithoutFadeTime && queued_ > 0)) {
                phase_ = Phase::FadeOut;
                t_ = 0;
            }
            return;
        case Phase::FadeOut:
            t_ += dt;
            if (g) g->SetAlpha(t_ >= FadeTime ? 0 : 1 - t_ / FadeTime);
            if (t_ < FadeTime) return;
            // Show goes straight back to FadeIn without passing through Idle, which is what puts
            // follow-ups ahead of the queue.
            if (followUp_ < followUps_.size()) {
                Show(followUps_[followUp_++]);
                return;
            }
            Hide();
            return;
    }
}

void CommonMessage::OnCloned(const engine::CloneMap& map) {
    RootTransform = map.Remap(RootTransform);
    CanvasGroup = map.Remap(CanvasGroup);
    MessageIcon = map.Remap(MessageIcon);
    MessageEmoticon = map.Remap(MessageEmoticon);
    MessageText = map.Remap(MessageText);
    Background = map.Remap(Background);
}

// ---- CommonMessageController ----------------------------------------------------------------------

void CommonMessageController::OnCreate() {
    // The banners under this object (a copy of the HUD keeps none of its source's).
    CommonMessages.clear();
    // Inactive banners are included. The map holds one banner per type, so a second one of the
    // same type would replace the first.
    for (CommonMessage* m : GetGameObject().GetComponentsInChildren<CommonMessage>(true)) CommonMessages[m->Type] = m;
    HudRegistry::SetService<ICommonMessageController>(this, this);
}

void CommonMessageController::OnDestroy() {
    // Clears the service only if it is still this object, so a controller registered later stays
    // in place.
    if (HudRegistry::Service<ICommonMessageController>() == this) HudRegistry::SetService<ICommonMessageController>(nullptr, nullptr);
}

// Null for a type without a banner; the enqueue methods then drop the message.
CommonMessage* CommonMessageController::Banner(CommonMessageType type) const {
    const auto it = CommonMessages.find(type);
    return it == CommonMessages.end() ? nullptr : it->second.Get();
}

void CommonMessageController::Enqueue(const CommonMessageArgs& args) {
    if (CommonMessage* m = Banner(args.type)) m->Enqueue(args);
}

void CommonMessageController::EnqueueContinue(const CommonMessageArgs& args) {
    if (CommonMessage* m = Banner(args.type)) m->EnqueueContinue(args);
}

bool CommonMessageController::IsAudioPlaying() const {
    for (const auto& [type, banner] : CommonMessages)
        if (CommonMessage* m = banner.Get(); m && m->PlayingAudioSource()) return true;
    return false;
}

void CommonMessageController::OnUpdate() {
    // Outside play a banner's own update returns before its phases, so it could not fade out by
    // itself. A banner that is sounding is therefore stopped and hidden from here.
    if (!IsIngamePlaying()) {
        for (const auto& [type, banner] : CommonMessages)
            if (CommonMessage* m = banner.Get(); m && m->PlayingAudioSource()) {
                m->StopAudio();
                m->Hide();
            }
        return;
    }
    CommonMessage* center = Banner(CommonMessageType::Center);
    CommonMessage* announcer = Banner(CommonMessageType::Announcer);
    if (!center || !announcer) return;
    engine::AudioSource* c = center->PlayingAudioSource();
    engine::AudioSource* a = announcer->PlayingAudioSource();
    // The centre banner wins when both sound at once. Only the announcer's sound ends; its message
    // stays on screen and runs through its phases.
    if (c && a && c->IsPlaying() && a->IsPlaying()) announcer->StopAudio();
}
