#include "client/Game/UI/GameUIMatchMessages.h"

#include <map>

#include "client/Game/GameScenes.h"
#include "client/Game/IngameController.h"
#include "client/Game/UI/MatchMessagesCanvas.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/TarvelManager.h"
#include "client/User/EmoticonStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Component.h"
#include "client/Game/UI/PingEvent.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "platform/lockstepview/EntityViewUpdater.h"
#include "platform/lockstepview/Events.h"
#include "sim/model/Components.h"
#include "sim/model/Events.h"
#include "sim/model/RuntimeConfig.h"
#include "sim/model/Frame.h"

namespace {

class HubMatchMessages final : public MatchMessagesHub {
public:
    Sim::Frame* PredictedFrame() override {
        lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
        return runner ? dynamic_cast<Sim::Frame*>(runner->PredictedFrame()) : nullptr;
    }
    Sim::Frame* VerifiedFrame() override {
        lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
        return runner ? dynamic_cast<Sim::Frame*>(runner->VerifiedFrame()) : nullptr;
    }
    lockstep::EntityRef CurrentReference() override {
        IngameController* hub = IngameController::Instance();
        return hub ? hub->CurrentReference() : lockstep::EntityRef::None;
    }
    int LocalGameState() override {
        IngameController* hub = IngameController::Instance();
        return hub ? static_cast<int>(hub->LocalGameState()) : -1;
    }
    bool IsIngamePlaying() override { return IngameController::IsIngamePlaying(); }
    bool HasMatchController() override { return IngameController::HasInstance(); }
    engine::Transform* ThreeDUIRoot() override {
        IngameController* hub = IngameController::Instance();
        return hub ? hub->ThreeDUIRootTransform : nullptr;
    }
    bool IsRoomJoined() override {
        TarvelManager* tarvel = TarvelManager::Exists() ? TarvelManager::Instance() : nullptr;
        return tarvel && tarvel->JoinedInRoom();
    }
    void SendRawEventToAll(std::uint8_t code, const room::Value& data) override {
        if (TarvelManager* tarvel = TarvelManager::Exists() ? TarvelManager::Instance() : nullptr)
            tarvel->SendRawEvent(code, data, room::ReceiverGroup::All);
    }
    std::int32_t SelectedPilotId() override {
        const SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
        return session && session->Pilot ? session->Pilot->SelectedID : 0;
    }
    std::int32_t EmoticonIdBySlot(std::int32_t slot) override {
        const SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
        return session && session->Emoticon ? session->Emoticon->GetEmoticonIdBySlot(slot) : 0;
    }
    void SendEmoticon(std::int32_t emoticonId) override {
        if (IngameController* hub = IngameController::Instance()) hub->SendEmoticon(emoticonId);
    }
    std::int32_t MatchMapId() override {
        MatchManager* match = MatchManager::Exists() ? MatchManager::Instance() : nullptr;
        return match ? match->MapID() : 0;
    }
    std::optional<engine::Vector2> CanvasPoint(const engine::RectTransform& canvasRect, engine::Vector3 world) override {
        if (!engine::Camera::Main()) return std::nullopt;
        const engine::Vector2 fromCorner = DravoUIExtensions::GetLocalPositionFromWorldPosition(canvasRect, world);
        // From the rectangle's lower-left corner to its pivot's local space.
        const engine::Vector2 size = canvasRect.Size();
        const engine::Vector2 pivot = canvasRect.Pivot();
        return engine::Vector2{fromCorner.x - size.x * pivot.x, fromCorner.y - size.y * pivot.y};
    }
};

// On the hub object: forwards the hub's state changes and the room's raw events to the installed
// MatchMessagesHub while it lives, and shows team pings and emoticons over their senders'
// characters. The kill log is fed by the match's announcer (EventsListener).
class MatchMessagesForwarder final : public engine::Component {
public:
    static constexpr engine::Vector3 PingBubbleOffset{2.5f, 0, 4.5f};
    static constexpr engine::Vector3 EmoticonOffset{0, 0, 7.5f};

    void OnDestroy() override {
        for (auto& [e, o] : pingBubbles_)
            if (engine::GameObject* g = o.Get()) InstancePool::Release(g);
        pingBubbles_.clear();
    }
    void OnEnable() override {
        auto alive = [self = engine::Ref<MatchMessagesForwarder>(this)] { return static_cast<bool>(self); };
        if (IngameController* hub = IngameController::Instance())
            state_ = hub->OnLocalGameStateChanged.Subscribe(
                [](IngameController::GameState s) {
                    if (MatchMessagesHub* m = MatchMessagesHub::Current()) m->OnLocalGameStateChanged(static_cast<int>(s));
                },
                alive);
        ListenToRoom();
    }
    // The room wrapper may come after the scene (an offline match makes it on its first emoticon).
    void OnUpdate() override {
        if (!raw_) ListenToRoom();
    }
    void ListenToRoom() {
        auto alive = [self = engine::Ref<MatchMessagesForwarder>(this)] { return static_cast<bool>(self); };
        if (TarvelManager* tarvel = TarvelManager::Exists() ? TarvelManager::Instance() : nullptr)
            raw_ = tarvel->OnRawEventReceived.Subscribe(
                [this](std::uint8_t code, std::int32_t sender, const room::Value& data) {
                    if (MatchMessagesHub* m = MatchMessagesHub::Current()) m->OnRawEventReceived(code, sender, data);
                    OverCharacter(code, sender, data);
                },
                alive);
    }
    void OnDisable() override {
        if (IngameController* hub = IngameController::Instance(); hub && state_) hub->OnLocalGameStateChanged.Unsubscribe(state_);
        if (raw_ && TarvelManager::Exists())
            if (TarvelManager* tarvel = TarvelManager::Instance()) tarvel->OnRawEventReceived.Unsubscribe(raw_);
        state_ = raw_ = 0;
    }

private:
    // The player entity of a room actor: the frame's actor of its slot; offline (no room), the
    // local slot of that index when it is the signed-in account's.
    static lockstep::EntityRef SenderEntity(Sim::Frame& f, std::int32_t sender) {
        lockstep::EntityRef found = lockstep::EntityRef::None;
        const bool joined = TarvelManager::Exists() && TarvelManager::Instance()->JoinedInRoom();
        lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
        lockstep::SessionRunner* session = runner ? runner->Session() : nullptr;
        const lockstep::PlayerRef local = !joined && session && sender >= 0 && sender < session->LocalPlayerCount()
                                              ? session->LocalPlayer(sender)
                                              : lockstep::PlayerRef{-1};
        f.FilterWithoutCulling<Sim::Player>().Each([&](lockstep::EntityRef e, Sim::Player* p) {
            if (found.IsValid()) return;
            if (joined) {
                if (f.PlayerToActorId(p->PlayerRef) == sender) found = e;
                return;
            }
            if (p->PlayerRef.Value != local.Value || !f.RuntimeConfig()) return;
            const auto& players = f.RuntimeConfig()->Players;
            if (p->ConfigIndex >= 0 && static_cast<std::size_t>(p->ConfigIndex) < players.size() &&
                players[static_cast<std::size_t>(p->ConfigIndex)].UID == IngameController::LocalAccountUID())
                found = e;
        });
        return found;
    }

    void OverCharacter(std::uint8_t code, std::int32_t sender, const room::Value& data) {
        if (code != 0 && code != PingEvent::EventCode) return;
        IngameController* hub = IngameController::Instance();
        lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
        auto* f = runner ? dynamic_cast<Sim::Frame*>(runner->PredictedFrame()) : nullptr;
        if (!hub || !f) return;
        const lockstep::EntityRef e = SenderEntity(*f, sender);
        auto* views = hub->GetGameObject().GetComponent<lockstepview::EntityViewUpdater>();
        lockstepview::EntityView* view = views && e.IsValid() ? views->TryGetView(e) : nullptr;
        const Sim::Character* c = f->TryGet<Sim::Character>(e);
        if (!view || !c || c->IsDead) return;
        engine::GameObject* root = hub->ThreeDUIRootTransform ? &hub->ThreeDUIRootTransform->GetGameObject() : nullptr;
        if (code == 0) {
            const std::optional<std::int32_t> id = data.As<std::int32_t>();
            if (!id) return;
            if (IEmoticonBubble* bubble = HudRegistry::Fetch<IEmoticonBubble>(root))
                bubble->Initialize(view->GetTransform(), EmoticonOffset, *id);
            return;
        }
        const std::optional<PingEvent> ping = PingEvent::TryRead(data);
        const Sim::Character* followed = f->TryGet<Sim::Character>(hub->CurrentReference());
        if (!ping || !followed || ping->Team != followed->Team) return;
        engine::GameObject* object = pingBubbles_[e].Get();
        IPingBubble* bubble = object ? HudRegistry::FindOn<IPingBubble>(*object) : nullptr;
        if (!bubble) {
            bubble = HudRegistry::Fetch<IPingBubble>(root);
            if (!bubble) return;
            pingBubbles_[e] = &bubble->Object();
        }
        bubble->Object().SetActive(true);
        bubble->Show(view->GetTransform(), PingBubbleOffset, static_cast<std::int32_t>(ping->PingType));
    }

    rk::EventToken state_ = 0, raw_ = 0;
    std::map<lockstep::EntityRef, engine::Ref<engine::GameObject>, EntityRefLess> pingBubbles_;
};

}  // namespace

void RegisterMatchMessages() {
    matchmessages::RegisterMatchMessagesUI();
    // The hub and the forwarder only need to exist before the scene's first frame of updates.
    AddGameSceneHook([](GameSceneContext& context) {
        MatchMessagesHub::Install(std::make_shared<HubMatchMessages>());
        context.Root.AddComponent<MatchMessagesForwarder>();
    });
}
