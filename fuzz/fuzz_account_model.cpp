// The account model's handlers: the input's first byte picks one of the messages the model
// follows (or one of the replies its requests wait for), the rest is that message's body. Every
// body that decodes is handed to the model's structures over a few table rows; no handler may
// crash, whatever the body holds (nil records, nil strings, odd ids, dates and slots).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "client/RakmoorsCore/RakmoorsCore.h"
#include "client/System/Prefs.h"
#include "client/User/AccountPopups.h"
#include "client/User/ExplorationStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/SessionData.h"
#include "client/User/TrophyStructure.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/EmoticonStructure.h"
#include "client/User/AccountStructure.h"
#include "client/User/ItemStructure.h"
#include "client/User/RobotStructure.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/Scheduler.h"
#include "protocol/C2G/Catalogue.h"
#include "protocol/C2G/Exploration.h"
#include "protocol/C2G/Login.h"
#include "protocol/core/Registry.h"
#include "tables/AllTables.h"
#include "tables/Columns.h"
#include "tables/Tables.h"
#include "tables/TrophyTables.h"

namespace {

struct Harness {
    engine::Engine eng;
    std::shared_ptr<RecordingPopups> popups = std::make_shared<RecordingPopups>();
    SessionData* session = nullptr;
};

template <typename Table>
void Load(const std::vector<typename Table::Row>& rows) {
    Tables::Load_Seperate(rk::tables::WriteTableFile<typename Table::Row>(rows), Table::FileName);
}

void LoadRows() {
    PilotTableRow pilot;
    pilot.UnitId = 107;
    pilot.ReleaseState = 2;
    pilot.DefaultSkinId = 1071;
    pilot.AcquirePiecesPilot = 10;
    Load<PilotTable>({pilot});
    RobotTableRow robot;
    robot.UnitId = 203;
    robot.ReleaseState = 2;
    robot.DefaultSkinId = 2031;
    Load<RobotTable>({robot});
    SkinTableRow skin;
    skin.Id = 1071;
    skin.UnitId = 107;
    skin.ReleaseState = 2;
    SkinTableRow orphan = skin;
    orphan.Id = 9999;
    orphan.UnitId = 999;
    Load<SkinTable>({skin, orphan});
    DefCurrencyTableRow token;
    token.ID = CurrencyType::BattleToken;
    token.MaxValue = 10;
    token.ChargePeriod = 1;
    token.ChargeAmount = 1;
    Load<DefCurrencyTable>({token});
    PowerStoneTableRow stone;
    stone.ID = 301;
    stone.BitIndex = -70;
    stone.ReleaseState = 2;
    Load<PowerStoneTable>({stone});
    EmoticonTableRow emoticon;
    emoticon.EmoticonID = 11;
    emoticon.ReleaseState = 2;
    Load<EmoticonTable>({emoticon});
    TrophyLeagueTableRow road;
    road.UnitId = -1;
    road.Step = 3;
    Load<TrophyLeagueTable>({road});
}

Harness& Get() {
    static Harness* harness = [] {
        C2G::LinkCatalogue();
        tasks::Scheduler::Main().BindMainThread();
        auto* h = new Harness;
        RegisterRakmoorsCore();
        SetAccountPopups(h->popups);
        Prefs::SetPlayerIdProvider([] { return std::int64_t{42}; });
        LoadRows();
        h->session = SessionData::Instance();
        return h;
    }();
    return *harness;
}

using Apply = std::function<void(SessionData&, const IMsg&)>;
struct Entry {
    MsgType id;
    Apply apply;
};

template <typename T>
Entry Followed() {
    return {T().msgType, [](SessionData&, const IMsg& m) { NetworkManager::Instance()->ManualDispatch<T>(m); }};
}
template <typename T>
Entry Reply(void (*apply)(SessionData&, const T&)) {
    return {T().msgType, [apply](SessionData& s, const IMsg& m) { apply(s, static_cast<const T&>(m)); }};
}

const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries{
        Followed<C2G::LoginRes>(), Followed<C2G::HeartBeatRes>(), Followed<C2G::ReconnectRes>(),
        Followed<C2G::EndGamePlayerSig>(), Followed<C2G::WithdrawReservePlayerRes>(),
        Followed<C2G::WithdrawCancelPlayerRes>(), Followed<C2G::AnalyticsEventSig>(), Followed<C2G::ChangeCurrencySig>(),
        Followed<C2G::ChangeDunmothCurrencySig>(), Followed<C2G::ChangeExplorationSlotSync>(),
        Followed<C2G::ChangeSkinSig>(), Followed<C2G::ChangeProfileIconSig>(), Followed<C2G::ChangeFrameSig>(),
        Followed<C2G::ChangeBadgeSig>(), Followed<C2G::ChangeKillMarkerSig>(), Followed<C2G::ChangeEmoticonSig>(),
        Followed<C2G::GetNftImageRawCollectionsRes>(), Followed<C2G::SyncNftImageToProfile>(),
        Followed<C2G::SetNftImageToProfileRes>(), Followed<C2G::SelectProfileIconRes>(),
        Followed<C2G::ChangePilotInfoSig>(), Followed<C2G::ChangeEmptySelectPilotSig>(), Followed<C2G::SyncNftPilotsSig>(),
        Followed<C2G::PilotLevelUpRes>(), Followed<C2G::ChangeRobotSig>(), Followed<C2G::RobotLevelUpRes>(),
        Followed<C2G::ChangeTotalTrohpyRewardStepSig>(),
        Reply<C2G::StartExplorationRes>([](SessionData& s, const C2G::StartExplorationRes& r) {
            s.Exploration->OnStartExplorationRes(r, [](bool) {});
        }),
        Reply<C2G::CompleteExplorationRes>(
            [](SessionData& s, const C2G::CompleteExplorationRes& r) { s.Exploration->OnCompleteExplorationRes(r); }),
        Reply<C2G::PilotExchangePowetshotRes>(
            [](SessionData& s, const C2G::PilotExchangePowetshotRes& r) { s.Pilot->OnExchangePowershotRes(107, r); }),
        Reply<C2G::PreMintRes>([](SessionData& s, const C2G::PreMintRes& r) { s.Pilot->OnPreMintRes(107, r); }),
        Reply<C2G::PowerStoneGachaRes>([](SessionData& s, const C2G::PowerStoneGachaRes& r) {
            s.Pilot->OnPowerStoneRes(107, r.errorCode, r.pilotBaseInfo, true, &r);
        }),
    };
    return entries;
}

// Reads what the screens read, so that the queries run over whatever the handlers stored.
void Read(SessionData& s) {
    (void)s.Currency->Get(CurrencyType::BattleToken);
    (void)s.Trophy->CheckIfAnyRemainingRewardExists();
    (void)s.Exploration->GetExplorationSlotOnDue();
    (void)s.Exploration->IsAnyExplorationCompleted();
    (void)s.Pilot->PowerStone_AllCollected(107);
    (void)s.Pilot->Selected();
    for (std::int32_t slot : {0, 1, 64, 128, 255, -1}) (void)s.Emoticon->GetEmoticonIdBySlot(slot);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    Harness& h = Get();
    const Entry& entry = Entries()[data[0] % Entries().size()];
    std::vector<std::uint8_t> bytes(4);
    const auto id = static_cast<std::uint32_t>(entry.id);
    for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(id >> (8 * i));
    bytes.insert(bytes.end(), data + 1, data + size);
    std::unique_ptr<IMsg> message;
    rk::proto::CodecError error;
    if (!rk::proto::TryDeserialize(bytes, 0, bytes.size(), message, error) || message == nullptr) return 0;
    entry.apply(*h.session, *message);
    Read(*h.session);
    // Closes the reward popups the message opened and lets their sequences run on.
    for (auto& popup : h.popups->popups) popup->Close();
    h.eng.Step(1.0 / 60);
    h.popups->popups.clear();
    h.popups->toasts.clear();
    h.popups->commons.clear();
    return 0;
}
