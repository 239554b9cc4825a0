/*
 * Turns simulation events into what the player sees and hears: banners, kill-log entries, voices
 * and sound effects. OnStart subscribes one handler per event type, and OnDestroy disposes them
 * all. Every handler drops events outside a playing match; those that need names, rules or teams
 * read them from the predicted frame. Texts and clips are found through table rows and string
 * keys, and the results go to HUD services looked up in HudRegistry or to the sound classes.
 * Simple notices reuse one kept banner, which NewBanner resets before each use.
 */
#include "client/Game/Views/EventsListener.h"

#include <cctype>

#include "client/Game/IngameController.h"
#include "client/Game/MatchViewHub.h"
#include "client/Model/Ingame/IngameUnitModel.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/GameSettings.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/UtilitiesFrame.h"
#include "client/System/Utilities/UtilitiesView.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "platform/lockstepview/Events.h"
#include "sim/enums/EnumTraits.h"
#include "sim/model/Frame.h"
#include "tables/MatchTables.h"
#include "tables/SoundTables.h"
#include "tables/Tables.h"

namespace {

// A subscription lasts until OnDestroy disposes it, and events that arrive while the listener is
// inactive or disabled are not delivered to it.
const lockstepview::EventOptions kListenWhileActive{.Once = false, .OnlyIfActiveAndEnabled = true, .Filter = {}};
// Half-transparent banner backgrounds: green for a new NPC, red for the danger zone, blue for air
// drops and the grimoire.
constexpr engine::Color kGreen{0, 1, 0, 0.5f};
constexpr engine::Color kRed{1, 0, 0, 0.5f};
constexpr engine::Color kBlue{0, 0, 1, 0.5f};
constexpr const char* kAnnounceDia = "Audios/Common/sfx_announce_dia_1.ogg";

// Empty or only white space.
bool IsBlank(std::string_view s) {
    // The cast matters: isspace is undefined for negative values, which the bytes of UTF-8 text
    // can be where char is signed.
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

// The digits of a clip's file name (without folder and extension), in order.
std::string FileNameDigits(const engine::AudioClip& clip) {
    // The folder goes first, so digits or dots in folder names don't count.
    // "Audios/V2/Rampage_03.ogg" gives "03", and "a_1_2.ogg" gives "12".
    std::string_view name = clip.Path();
    if (const auto slash = name.find_last_of('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    if (const auto dot = name.find_last_of('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    std::string digits;
    for (char ch : name)
        if (std::isdigit(static_cast<unsigned char>(ch))) digits.push_back(ch);
    return digits;
}

bool Playing() { return MatchViewHub::Current().IsIngamePlaying(); }

// Can be null, so a handler that reads the frame checks it first.
const Sim::Frame* Predicted() { return MatchViewHub::Current().PredictedFrame(); }


// The simulation's Y becomes the engine's Z and the height is 0, so (3, 4) turns into (3, 0, 4).
engine::Vector3 World(lockstep::FPVector2 p) { return {lockstepview::ToDisplayFloat(p.X), 0, lockstepview::ToDisplayFloat(p.Y)}; }

std::shared_ptr<engine::AudioClip> Clip(std::string_view path) { return InstancePool::GetCachedResource<engine::AudioClip>(path); }

// "Audios/<name>.ogg", built in a kept buffer (sound events come many a second); valid until
// the next call.
std::string_view SoundPath(std::string_view name) {
    // One buffer serves all callers, so two paths can't be held at once and the calls have to come
    // from a single thread.
    static std::string path;
    path.assign("Audios/").append(name).append(".ogg");
    return path;
}

std::shared_ptr<engine::AudioClip> SoundClip(std::string_view name) { return Clip(SoundPath(name)); }

std::shared_ptr<engine::AudioClip> Voice(const std::string& key, float& volume) {
    // Zeroed first, so a lookup that sets no volume leaves 0 rather than the value the banner had
    // before.
    volume = 0;
    return Utilities::GetVoiceClip(key, volume);
}

// Null without an updater or without a view for the entity; the sound handlers then drop the
// event.
lockstepview::EntityView* ViewOf(lockstep::EntityRef entity) {
    lockstepview::EntityViewUpdater* updater = MatchViewHub::Current().Updater();
    return updater ? updater->TryGetView(entity) : nullptr;
}

}  // namespace

void EventsListener::OnStart() {
    // The kept banner's text takes its room before the first banner (a longer text grows it once).
    constexpr std::size_t kBannerTextBytes = 256;
    banner_.text.reserve(kBannerTextBytes);
    Subscribe();
}

void EventsListener::OnDestroy() {
    // The subscribed functions capture this, so they must be gone before the listener is.
    for (lockstepview::Subscription& s : subscriptions_) s.Dispose();
    subscriptions_.clear();
}

void EventsListener::Subscribe() {
    using lockstepview::Events;
    // Deduces the event type E from the handler's signature, so each line below names only the
    // handler. The stored function captures this and the member pointer by value, because it
    // outlives this call.
    auto on = [this]<typename E>(void (EventsListener::*handler)(const E&)) {
        subscriptions_.push_back(Events::Subscribe<E>(*this, std::function<void(const E&)>([this, handler](const E& e) { (this->*handler)(e); }),
                                                      kListenWhileActive));
    };
    on(&EventsListener::OnAlertEvent);
    on(&EventsListener::OnGrimoireTransferred);
    on(&EventsListener::OnGrimoireStateChanged);
    on(&EventsListener::OnPositionSoundEvent);
    on(&EventsListener::OnPositionSoundEventByType);
    on(&EventsListener::OnTransformSoundEvent);
    on(&EventsListener::OnTransformSoundEventByType);
    on(&EventsListener::OnDangerZoneChangedPhase);
    on(&EventsListener::OnAirDropBoxPhaseNotice);
    on(&EventsListener::OnAirDropBoxDroppedNotice);
    on(&EventsListener::OnKillLogEvent);
    on(&EventsListener::OnPlayVoiceEvent);
}

// Resets the fields the handlers set, so a notice can't inherit the icon, colour or clip of the
// one before. The reference returned is banner_ itself: fill it and pass it to Banner before the
// next call. Clearing the strings keeps their buffers for reuse.
CommonMessageArgs& EventsListener::NewBanner(CommonMessageType type) {
    CommonMessageArgs& a = banner_;
    a.type = type;
    a.text.clear();
    a.icon.clear();
    a.backgroundColor.reset();
    a.pilotType = 0;
    a.audioClip.reset();
    a.audioVolume = 1;
    a.isVoice = false;
    return a;
}

// With continued set, the banner goes in as a follow-up to the one before; multi-kills use this
// for their second banner.
void EventsListener::Banner(const CommonMessageArgs& args, bool continued) {
    HudRegistry::With<ICommonMessageController>([&](ICommonMessageController& c) {
        if (continued) c.EnqueueContinue(args);
        else c.Enqueue(args);
    });
}

void EventsListener::Play2D(std::string_view path) {
    // The sound manager is made at start-up; a view never makes one.
    if (!SoundManager::Exists()) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayPooledEffect(Clip(path), 1, MixerType::Sfx2D);
}

// Maps a danger-zone phase to a voice key: phase 4 gives "HellfireRemain". A phase outside 1 to 7
// gives an empty key, which the caller takes as no voice.
std::string EventsListener::HellfireVoice(std::int32_t phase) {
    switch (phase) {
        case 1:
        case 3:
        case 5: return "Hellfire";
        case 2:
        case 4: return "HellfireRemain";
        case 6: return "HellfireLastRemain";
        case 7: return "HellfirePhase8";
        default: return {};
    }
}

void EventsListener::OnAlertEvent(const Sim::EventAlertEvent& e) {
    if (!Playing()) return;
    const Sim::Frame* frame = Predicted();
    if (frame == nullptr) return;
    const Sim::RuntimeConfig* config = frame->RuntimeConfig();
    const auto& rules = Tables::RuleSet();
    // The order of the tests protects the dereference: the rule table is known to be loaded before
    // GetBaseRule reads it. Other rule types get no alerts from this handler.
    if (config == nullptr || !rules || config->GetBaseRule(*rules) != ::BaseRuleType::BattleRoyale) return;

    std::string name;
    std::int32_t pilot = kAnnouncerPilot;
    // An entity without a Player keeps the empty name and the announcer's pilot.
    if (const Sim::Player* player = frame->TryGet<Sim::Player>(e.EntityRef)) {
        pilot = static_cast<std::int32_t>(player->PilotType);
        const auto index = static_cast<std::size_t>(player->ConfigIndex);
        // The configured name needs both the player's setting and an index inside Players. With 10
        // players, index 9 passes, while 10 or -1 falls back to the name from
        // GetRakmoorNameByPlayer. An entry without a name yields an empty one, not the fallback.
        if (GameSettings::IngameNameVisible().Value() && player->ConfigIndex >= 0 && index < config->Players.size())
            name = config->Players[index].Name.value_or(std::string());
        else
            name = Utilities::GetRakmoorNameByPlayer(*player);
    }
    auto text = [&](std::string_view key) { return Strings::Format(key, name); };
    // Builds an object of its own rather than using banner_, with the name formatted into the text
    // and the pilot worked out above.
    auto announcer = [&](std::string key, std::string icon) {
        CommonMessageArgs a;
        a.type = CommonMessageType::Announcer;
        a.text = text(key);
        a.icon = std::move(icon);
        a.pilotType = pilot;
        return a;
    };

    using A = Sim::AlertType;
    switch (e.AlertType) {
        case A::NPCCreate: {
            CommonMessageArgs& a = NewBanner(CommonMessageType::Center);
            Strings::GetInto("Alert_NPCCreate", a.text);
            a.backgroundColor = kGreen;
            a.pilotType = kAnnouncerPilot;
            a.audioClip = Voice("Npcdrop", a.audioVolume);
            a.isVoice = true;
            Banner(a);
            break;
        }
        case A::PickShield:
        case A::PickRobotPower: {
            CommonMessageArgs a = announcer(e.AlertType == A::PickShield ? "Alert_ShieldGet" : "Alert_RobotPowerGet", "ItemEarned");
            a.audioClip = Clip(kAnnounceDia);
            Banner(std::move(a));
            break;
        }
        case A::PickPlayerSearch: Banner(announcer("Buffbox_Announce_PlayerSearch", "ItemEarned")); break;
        case A::PickGrimoire: Banner(announcer("PickGrimoireTBD", "ItemEarned")); break;
        case A::FirstKill: {
            CommonMessageArgs a = announcer("FirstBlood", "FirstBlood");
            a.audioClip = Voice("FirstBlood", a.audioVolume);
            a.isVoice = true;
            Banner(std::move(a));
            // This effect starts at once, while the voice travels with the queued banner.
            Play2D("Audios/Game/sfx_firstblood.ogg");
            break;
        }
        case A::MultiKills3:
        case A::MultiKills4:
        case A::MultiKills5:
        case A::MultiKills6: {
            // The enumerator's name is part of the keys: MultiKills3 looks up the text
            // "Alert_MultiKills3" and the voice "MultiKills3". Renaming an enumerator would break
            // both lookups.
            const std::string alert(rk::EnumName(e.AlertType));
            CommonMessageArgs a;
            a.type = CommonMessageType::Announcer;
            a.text = Strings::Get("Alert_" + alert);
            a.icon = "Announcer";
            a.pilotType = kAnnouncerPilot;
            a.audioClip = Voice(alert, a.audioVolume);
            a.isVoice = true;
            Banner(std::move(a));

            // The second banner shows the pilot of the event's entity, with that pilot's own voice
            // line.
            const std::string pilotName(rk::EnumName(static_cast<Sim::PilotType>(pilot)));
            CommonMessageArgs c;
            c.type = CommonMessageType::Announcer;
            c.icon = "Rampage";
            c.pilotType = pilot;
            c.isVoice = true;
            c.audioClip = Voice(pilotName + "Rampage", c.audioVolume);
            // The text has to match the spoken line, so the clip is chosen first and the digits in
            // its file name pick the string. For a pilot named P, a clip "Rampage_2.ogg" leads to
            // the key "Rampage_P_2". Without a clip the digits are empty and the key ends in the
            // underscore.
            const std::string digits = c.audioClip ? FileNameDigits(*c.audioClip) : std::string();
            c.text = "<size=30><color=#FFEE00>" + name + "</color></size>\r\n<size=38>" +
                     Strings::Get(rk::net::Format("Rampage_{0}_{1}", pilotName, digits)) + "</size>";
            Banner(std::move(c), true);
            break;
        }
        case A::HalfLeft:
            HudRegistry::With<IIngameUIController>([](IIngameUIController& ui) { ui.PlayHalfLeft(); });
            Play2D("Audios/Game/sfx_half_left.ogg");
            break;
        case A::Showdown:
            HudRegistry::With<IIngameUIController>([](IIngameUIController& ui) { ui.PlayShowdown(); });
            Play2D("Audios/Game/sfx_showdown.ogg");
            break;
        default: break;  // the drops and the pilot-power pick-up say nothing
    }
}

void EventsListener::OnDangerZoneChangedPhase(const Sim::EventDangerZoneChangedPhase& e) {
    if (!Playing() || e.Row == nullptr) return;
    const Sim::DangerZone& zone = e.DangerZone;
    // Message, row sound and radius cue are independent: a row with a blank message still plays
    // the other two.
    if (!IsBlank(e.Row->SystemMessage)) {
        const std::string voice = HellfireVoice(zone.Phase);
        if (zone.Phase == 6) HudRegistry::With<IIngameUIController>([](IIngameUIController& ui) { ui.PlayNoWayOut(); });
        CommonMessageArgs& a = NewBanner(CommonMessageType::Center);
        Strings::GetInto(e.Row->SystemMessage.view(), a.text);
        a.icon = "Announcer";
        a.backgroundColor = kRed;
        a.pilotType = kAnnouncerPilot;
        // Replaces the 1 set by NewBanner, so a phase without a voice key goes out with volume 0.
        a.audioVolume = 0;
        if (!voice.empty()) a.audioClip = Voice(voice, a.audioVolume);
        a.isVoice = true;
        Banner(a);
    }
    if (!IsBlank(e.Row->Sound)) Play2D(SoundPath(e.Row->Sound.view()));
    // Equal radii mean the zone holds its size, a smaller end means it shrinks: 50 to 50 plays the
    // remain cue, 50 to 30 the other. A growing zone plays neither.
    if (zone.RadiusEnd == zone.RadiusStart)
        Play2D("Audios/Game/sfx_anounce_hellfire_remain_1.ogg");
    else if (zone.RadiusEnd < zone.RadiusStart)
        Play2D("Audios/Game/sfx_anounce_hellfire_1.ogg");
}

void EventsListener::OnAirDropBoxPhaseNotice(const Sim::EventAirDropBoxPhaseNotice& e) {
    if (!Playing()) return;
    if (e.Row != nullptr && !IsBlank(e.Row->NoticeMessage)) {
        CommonMessageArgs& a = NewBanner(CommonMessageType::Center);
        Strings::GetInto(e.Row->NoticeMessage.view(), a.text);
        a.icon = "Airdrop";
        a.backgroundColor = kBlue;
        a.pilotType = kAnnouncerPilot;
        a.audioClip = Voice("Airdrop", a.audioVolume);
        a.isVoice = true;
        Banner(a);
    }
    // Stands outside the condition, so a phase without a row or notice text is still heard.
    Play2D("Audios/Game/sfx_airdrop_1.ogg");
}

void EventsListener::OnAirDropBoxDroppedNotice(const Sim::EventAirDropBoxDroppedNotice& e) {
    // Unlike the phase notice, a drop without a message does nothing at all, and no sound is
    // played here.
    if (!Playing() || e.Row == nullptr || IsBlank(e.Row->DropMessage)) return;
    CommonMessageArgs& a = NewBanner(CommonMessageType::Center);
    Strings::GetInto(e.Row->DropMessage.view(), a.text);
    a.icon = "Airdrop";
    a.backgroundColor = kBlue;
    a.pilotType = kAnnouncerPilot;
    a.isVoice = true;
    Banner(a);
}

void EventsListener::OnGrimoireTransferred(const Sim::EventGrimoireTransferred& e) {
    if (!Playing()) return;
    // A transfer is only logged; it raises no banner or sound.
    rk::Log::Info("Grimoire has beend transferred by : {0}", e.Transporter.ToString());
}

void EventsListener::OnGrimoireStateChanged(const Sim::EventGrimoireStateChanged& e) {
    if (!Playing()) return;
    const Sim::Frame* frame = Predicted();
    const Sim::RuntimeConfig* config = frame ? frame->RuntimeConfig() : nullptr;
    const auto& rules = Tables::RuleSet();
    // Without a config the id is 0 and takes the same lookup, ending in the same warning if the
    // table has no such row.
    const std::int32_t ruleSetId = config ? config->RuleSetID : 0;
    const RuleSetTableRow* rule = nullptr;
    if (!rules || !rules->TryGetByRuleSetID(ruleSetId, rule) || rule == nullptr) {
        rk::Log::Warning("Unable to get GrimoirePhase Id for rulesetId {0}", ruleSetId);
        return;
    }
    const auto& phases = Tables::GrimoirePhase();
    const rk::tables::RowGroup<GrimoirePhaseTableRow>* group = nullptr;
    if (!phases || !phases->TryGetByID(rule->GrimoireID, group) || group == nullptr || group->empty()) return;
    // The first row of the group supplies the texts for both states; any later rows are not read.
    // The check above makes sure that row exists.
    const GrimoirePhaseTableRow& phase = *(*group)[0];
    std::string key;
    // Only these two states have a text; others leave before a banner is built.
    if (e.State == Sim::TransferZoneState::BeforeDeployment) key = phase.NoticeMessage;
    else if (e.State == Sim::TransferZoneState::ReadyToProcess) key = phase.DropMessage;
    else return;
    CommonMessageArgs a;
    a.type = CommonMessageType::Center;
    a.text = Strings::Get(key);
    a.icon = "Announcer";
    a.backgroundColor = kBlue;
    a.pilotType = kAnnouncerPilot;
    a.isVoice = true;
    Banner(std::move(a));
}

void EventsListener::OnPositionSoundEvent(const Sim::EventPositionSoundEvent& e) {
    // The position is nullable and has to be checked before World reads its value.
    if (!Playing() || e.SoundPath.empty() || !e.Position.HasValue()) return;
    if (auto clip = SoundClip(e.SoundPath)) SoundObject::PlaySoundAtPosition(clip, World(e.Position.Value), true, MixerType::Sfx3D);
}

void EventsListener::OnTransformSoundEvent(const Sim::EventTransformSoundEvent& e) {
    if (!Playing() || e.SoundPath.empty()) return;
    lockstepview::EntityView* view = ViewOf(e.EntityRef);
    // The sound is attached to the view's object, so an entity without a view has nothing to carry
    // it.
    if (view == nullptr) return;
    if (auto clip = SoundClip(e.SoundPath)) SoundObject::PlaySoundInTransform(clip, &view->GetGameObject(), false, true, MixerType::Sfx3D);
}

namespace {

// The unit model of a view that answers a sound type: the pilot model below 2000, the robot
// model from 2000 on (the first among all children, inactive ones too).
IngameUnitModel* ModelFor(lockstepview::EntityView& view, Sim::SoundType type) {
    if (static_cast<std::int32_t>(type) < 2000) return view.GetGameObject().GetComponentInChildren<IngamePilotModel>(true);
    return view.GetGameObject().GetComponentInChildren<IngameRobotModel>(true);
}

}  // namespace

// The model's skin and the sound type together pick the table row, so one event can sound
// different for each skin. Any missing piece ends the handler silently, whereas
// OnTransformSoundEventByType logs most of them.
void EventsListener::OnPositionSoundEventByType(const Sim::EventPositionSoundEventByType& e) {
    if (!Playing() || e.SoundType == Sim::SoundType::None) return;
    lockstepview::EntityView* view = ViewOf(e.EntityRef);
    const auto& sounds = Tables::SkinSound();
    if (view == nullptr || !sounds || !e.Position.HasValue()) return;
    IngameUnitModel* model = ModelFor(*view, e.SoundType);
    if (model == nullptr) return;
    const SkinSoundTableRow* row = SkinSoundTableExtension::GetRowWithSkin(*sounds, model->SkinId(), e.SoundType);
    if (row == nullptr) return;
    if (auto clip = SoundClip(row->SoundPath.view())) SoundObject::PlaySoundAtPosition(clip, World(e.Position.Value), true, MixerType::Sfx3D);
}

// Finds the sound by skin as the position variant does, but attaches it to the view's object. A
// missing model, row or clip is logged as an error; a missing view is not.
void EventsListener::OnTransformSoundEventByType(const Sim::EventTransformSoundEventByType& e) {
    if (!Playing() || e.SoundType == Sim::SoundType::None) return;
    lockstepview::EntityView* view = ViewOf(e.EntityRef);
    if (view == nullptr) return;
    IngameUnitModel* model = ModelFor(*view, e.SoundType);
    if (model == nullptr) {
        rk::Log::Error("IngameUnitModel component can not be found. Failed to play {0}", rk::EnumToString(e.SoundType));
        return;
    }
    const auto& sounds = Tables::SkinSound();
    // An unloaded table leaves the row null too, so it is reported as a missing skin sound.
    const SkinSoundTableRow* row = sounds ? SkinSoundTableExtension::GetRowWithSkin(*sounds, model->SkinId(), e.SoundType) : nullptr;
    if (row == nullptr) {
        const std::string type = rk::EnumToString(e.SoundType);
        rk::Log::Error("Skin sound'{0}' for {1} doesn't exist. Failed to play {2}", type, model->SkinId(), type);
        return;
    }
    auto clip = SoundClip(row->SoundPath.view());
    if (!clip) {
        rk::Log::Error("Audio clip '{0}' doesn't exist. Failed to play {1}", row->SoundPath, rk::EnumToString(e.SoundType));
        return;
    }
    SoundObject::PlaySoundInTransform(clip, &view->GetGameObject(), false, true, MixerType::Sfx3D);
}

void EventsListener::OnKillLogEvent(const Sim::EventKillLogEvent& e) {
    if (!Playing()) return;
    const Sim::Frame* frame = Predicted();
    if (frame == nullptr) return;
    HudRegistry::With<IKillLog>(
        [&](IKillLog& log) { log.Add(*frame, e.Source, e.Target, static_cast<std::int32_t>(e.LogType)); });
}

void EventsListener::OnPlayVoiceEvent(const Sim::EventPlayVoiceEvent& e) {
    if (!Playing()) return;
    const Sim::Frame* frame = Predicted();
    if (frame == nullptr) return;
    // A team-only voice is also dropped when there is no controller to ask, so it is never played
    // while the local player's team can't be checked.
    if (e.IsPlayOnlyMyTeam) {
        IngameController* controller = IngameController::Instance();
        if (controller == nullptr || !controller->IsLocalPlayerTeam(*frame, e.EntityRef)) return;
    }
    HudRegistry::With<IVoiceController>([&](IVoiceController& voices) { voices.PlayVoice(e.VoiceKey); });
}
