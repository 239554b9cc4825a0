/*
 * Builds the session's structures, starts them and lends their server clock to the tables. A fixed
 * registration list names each structure with a priority; creation follows that priority and fills
 * both the typed field on the session and the common list. Initialization runs as a second pass
 * over the list, once all fields are set, so structures can reach one another through the session
 * by then.
 */
#include "client/User/SessionData.h"

#include <algorithm>

#include "client/User/AccountStructure.h"
#include "client/User/BasicStructure.h"
#include "client/User/BattleLogStructure.h"
#include "client/User/BattlePassStructure.h"
#include "client/User/ChattingStructure.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/EmoticonStructure.h"
#include "client/User/EventStructure.h"
#include "client/User/ExperienceModeStructure.h"
#include "client/User/ExplorationStructure.h"
#include "client/User/FriendStructure.h"
#include "client/User/ItemStructure.h"
#include "client/User/LobbyRewardStructure.h"
#include "client/User/MailStructure.h"
#include "client/User/MissionStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/RankGameStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/ShopStructure.h"
#include "client/User/TeamStructure.h"
#include "client/User/TimeStructure.h"
#include "client/User/TrophyStructure.h"
#include "tables/Clock.h"

namespace {

// The field and the returned base pointer share ownership of one object. The field is still unset
// while the constructor of S runs.
template <typename S, std::shared_ptr<S> SessionData::*Field>
std::shared_ptr<SessionData::StructureBase> Make(SessionData& owner) {
    auto made = std::make_shared<S>(owner);
    owner.*Field = made;
    return made;
}

// Name must match both the session field and the prefix of its structure type, as all three parts
// are built from it.
#define RK_SESSION_FIELD(Name, Priority) \
    SessionData::FieldRegistration { #Name, Priority, &Make<SessionData::Name##Structure, &SessionData::Name> }

// The server clock as the tables' clock; the device clock once the model is gone.
class ServerClock final : public rk::tables::IClockProvider {
public:
    explicit ServerClock(std::weak_ptr<const SessionData::TimeStructure> time) : time_(std::move(time)) {}
    rk::tables::DateTime UtcNow() const override {
        // The lock keeps the time model alive for the length of the call.
        if (auto time = time_.lock()) return time->UtcNow();
        return rk::tables::DeviceUtcClock{}.UtcNow();
    }

private:
    // Weak, so the tables' global clock does not prolong the life of a session's structure.
    std::weak_ptr<const SessionData::TimeStructure> time_;
};

}  // namespace

// The array size must follow the list: an extra entry fails to compile, while a missing one leaves
// an empty registration at the end.
const std::array<SessionData::FieldRegistration, 22>& SessionData::RegisteredFields() {
    static const std::array<FieldRegistration, 22> fields{
        RK_SESSION_FIELD(Account, 0),    RK_SESSION_FIELD(Basic, 100),     RK_SESSION_FIELD(BattleLog, 0),
        RK_SESSION_FIELD(BattlePass, 0), RK_SESSION_FIELD(Chatting, 0),    RK_SESSION_FIELD(Currency, 0),
        RK_SESSION_FIELD(Emoticon, 0),   RK_SESSION_FIELD(Event, 0),       RK_SESSION_FIELD(ExperienceMode, 0),
        RK_SESSION_FIELD(Exploration, 0), RK_SESSION_FIELD(Friend, 0),     RK_SESSION_FIELD(Item, 0),
        RK_SESSION_FIELD(LobbyReward, 0), RK_SESSION_FIELD(Mail, 0),       RK_SESSION_FIELD(Mission, 0),
        RK_SESSION_FIELD(Pilot, 0),      RK_SESSION_FIELD(RankGame, 0),    RK_SESSION_FIELD(Robot, 0),
        RK_SESSION_FIELD(Shop, 0),       RK_SESSION_FIELD(Team, 0),        RK_SESSION_FIELD(Time, 200),
        RK_SESSION_FIELD(Trophy, 0),
    };
    return fields;
}

// Higher priority comes first, so Time (200) precedes Basic (100) and the rest (0). The stable
// sort keeps equal priorities in list order, which makes the creation order repeatable.
std::vector<SessionData::FieldRegistration> SessionData::CreationOrder(std::vector<FieldRegistration> fields) {
    std::stable_sort(fields.begin(), fields.end(),
                     [](const FieldRegistration& a, const FieldRegistration& b) { return a.priority > b.priority; });
    return fields;
}

void SessionData::OnCreate() {
    const auto& registered = RegisteredFields();
    for (const FieldRegistration& field : CreationOrder({registered.begin(), registered.end()}))
        structures_.push_back(field.create(*this));
    // Must wait until the loop has finished, or an early structure could find a later one's field
    // still null.
    InvokeOnInitialize();
    // Needs the Time field, which the loop above has filled.
    rk::tables::TableClock::SetProvider(std::make_shared<ServerClock>(Time));
}

void SessionData::InvokeOnInitialize() {
    for (const auto& structure : structures_) structure->OnInitializeInternal();
}

void SessionData::OnDestroy() {
    // Takes the session's clock away from the tables before the base class tears the session down.
    rk::tables::TableClock::SetProvider(nullptr);
    Behaviour<SessionData>::OnDestroy();
}
