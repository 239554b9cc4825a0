#pragma once
// The signed-in account's model: one global manager owning one structure per account domain.
// The structures are made and subscribed in a fixed order (priority, highest first, then
// declaration order): Time, Basic, then the other twenty in declaration order. A structure's
// handlers for one message type run in that order, all before a request's one-shot waiter.
//
//   SessionData* session = SessionData::Instance();
//   std::int32_t gold = session->Currency->Get(CurrencyType::Gold);
//
// Structures are held by std::shared_ptr, which the network manager holds weakly for their
// handlers; they live as long as the SessionData object and are never replaced.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "client/RakmoorsCore/SuperObject.h"
#include "client/System/Managers/NetworkManager.h"

class SessionData final : public SuperObject::Behaviour<SessionData> {
public:
    class StructureBase;
    class AccountStructure;
    class BasicStructure;
    class BattleLogStructure;
    class BattlePassStructure;
    class ChattingStructure;
    class CurrencyStructure;
    class EmoticonStructure;
    class EventStructure;
    class ExperienceModeStructure;
    class ExplorationStructure;
    class FriendStructure;
    class ItemStructure;
    class LobbyRewardStructure;
    class MailStructure;
    class MissionStructure;
    class PilotStructure;
    class RankGameStructure;
    class RobotStructure;
    class ShopStructure;
    class TeamStructure;
    class TimeStructure;
    class TrophyStructure;

    // The 22 structures, in declaration order.
    std::shared_ptr<AccountStructure> Account;
    std::shared_ptr<BasicStructure> Basic;
    std::shared_ptr<BattleLogStructure> BattleLog;
    std::shared_ptr<BattlePassStructure> BattlePass;
    std::shared_ptr<ChattingStructure> Chatting;
    std::shared_ptr<CurrencyStructure> Currency;
    std::shared_ptr<EmoticonStructure> Emoticon;
    std::shared_ptr<EventStructure> Event;
    std::shared_ptr<ExperienceModeStructure> ExperienceMode;
    std::shared_ptr<ExplorationStructure> Exploration;
    std::shared_ptr<FriendStructure> Friend;
    std::shared_ptr<ItemStructure> Item;
    std::shared_ptr<LobbyRewardStructure> LobbyReward;
    std::shared_ptr<MailStructure> Mail;
    std::shared_ptr<MissionStructure> Mission;
    std::shared_ptr<PilotStructure> Pilot;
    std::shared_ptr<RankGameStructure> RankGame;
    std::shared_ptr<RobotStructure> Robot;
    std::shared_ptr<ShopStructure> Shop;
    std::shared_ptr<TeamStructure> Team;
    std::shared_ptr<TimeStructure> Time;
    std::shared_ptr<TrophyStructure> Trophy;

    // One registered structure field: its name, its priority and how to make it.
    struct FieldRegistration {
        std::string_view name;
        std::int32_t priority;
        std::shared_ptr<StructureBase> (*create)(SessionData& owner);
    };
    // The 22 fields in declaration order with their priorities.
    static const std::array<FieldRegistration, 22>& RegisteredFields();
    // The creation order of a list of fields: priority highest first, equal priorities in the
    // list's order.
    static std::vector<FieldRegistration> CreationOrder(std::vector<FieldRegistration> fields);

    // The structures in creation order.
    const std::vector<std::shared_ptr<StructureBase>>& Structures() const { return structures_; }
    // Calls every structure's initialisation (its subscriptions) in creation order.
    void InvokeOnInitialize();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::vector<std::shared_ptr<StructureBase>> structures_;
};

// Base of every structure. OnInitialize runs once, after all structures exist; a structure
// subscribes its handlers there. `Session()` is the owning model.
class SessionData::StructureBase : public std::enable_shared_from_this<StructureBase> {
public:
    explicit StructureBase(SessionData& owner) : owner_(&owner) {}
    virtual ~StructureBase() = default;
    StructureBase(const StructureBase&) = delete;
    StructureBase& operator=(const StructureBase&) = delete;

    // The field name of the structure ("Time", "Basic", ...).
    virtual std::string_view StructureName() const = 0;

protected:
    friend class SessionData;
    virtual void OnInitialize() {}
    SessionData& Session() const { return *owner_; }
    template <typename S>
    std::shared_ptr<S> Self() {
        return std::static_pointer_cast<S>(shared_from_this());
    }
    // Subscribes a persistent handler of this structure (held weakly by the network manager).
    template <typename Msg, typename S>
    void Follow(void (S::*handler)(const Msg&)) {
        if (NetworkManager* net = NetworkManager::Instance()) net->Subscribe<Msg>(Self<S>(), handler);
    }

private:
    void OnInitializeInternal() { OnInitialize(); }
    SessionData* owner_;
};

// The session, or null where none exists (before start-up makes it, after a soft restart drops
// it). Files name it with `using session_access::Session;`, a declaration that may be repeated,
// so the files of one unity unit share it.
namespace session_access {
inline SessionData* Session() { return SessionData::Exists() ? SessionData::Instance() : nullptr; }
}  // namespace session_access
