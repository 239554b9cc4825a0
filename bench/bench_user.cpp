// The account model's handlers of long server lists, each at 12,500 to 100,000 ids: the event
// history push (its new-event marks written to a stored-settings file in one transaction), the
// event mission counts, the conditional offers (their new-notice list) and the conditional
// packages. Each is fitted to N (BigO and its RMS): a small RMS is linear growth. The event
// history writes its marks into the stored settings, whose sorted store adds a log factor.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "client/RakmoorsCore/RakmoorsCore.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Prefs.h"
#include "client/User/EventStructure.h"
#include "client/User/SessionData.h"
#include "client/User/ShopStructure.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StoredSettings.h"
#include "platform/tasks/Scheduler.h"
#include "protocol/C2G/Event.h"
#include "protocol/C2G/Shop.h"
#include "protocol/records/RecordAccess.h"

namespace {

// One engine and account model for the whole program, the settings in a file of their own.
struct Account {
    Account() {
        tasks::Scheduler::Main().BindMainThread();
        RegisterRakmoorsCore();
        const auto dir = std::filesystem::temp_directory_path() / "rakmoor-bench-user";
        std::filesystem::remove_all(dir);
        eng.Settings().Open(engine::StoredSettings::ProfilePath(dir, "device"));
        Prefs::SetPlayerIdProvider([] { return std::int64_t{42}; });
        session = SessionData::Instance();
    }
    template <typename T>
    void Dispatch(const T& message) {
        NetworkManager::Instance()->ManualDispatch<T>(message);
    }
    engine::Engine eng;
    SessionData* session = nullptr;
};

Account& TheAccount() {
    static Account account;
    return account;
}

void ChangeEvents(benchmark::State& state) {
    Account& a = TheAccount();
    const auto n = static_cast<int>(state.range(0));
    C2G::ChangeEventSig push;
    auto& list = rk::proto::EnsurePresent(push.events);
    for (int i = 0; i < n; ++i) {
        RakmEvent e;
        e.eventMasterID = 1000 + i;
        list.emplace_back(e);
    }
    for (auto _ : state) {
        state.PauseTiming();
        a.eng.Settings().DeleteAll();  // every mark collected again
        state.ResumeTiming();
        a.Dispatch(push);
    }
    state.SetComplexityN(n);
}

void EventMissionCounts(benchmark::State& state) {
    Account& a = TheAccount();
    const auto n = static_cast<int>(state.range(0));
    C2G::ChangeEventMissionMetaSig meta;
    PEventMissionMetaInfo info;
    info.EventMasterId = 50;
    C2G::ChangeEventMissionActSig push;
    auto& held = rk::proto::EnsurePresent(info.EventMissionActInfos);
    auto& pushed = rk::proto::EnsurePresent(push.EventMissionActInfos);
    for (int i = 0; i < n; ++i) {
        PEventMissionActInfo act;
        act.EventMasterId = 50;
        act.EventMissionMasterId = i;
        held.emplace_back(act);
        act.EventMissionMasterId = n - 1 - i;
        act.MissionCount = i;
        pushed.emplace_back(act);
    }
    meta.changedMissionMetaInfos = std::vector<std::optional<PEventMissionMetaInfo>>{info};
    a.Dispatch(meta);
    for (auto _ : state) a.Dispatch(push);
    state.SetComplexityN(n);
}

void ConditionalOffers(benchmark::State& state) {
    Account& a = TheAccount();
    const auto n = static_cast<int>(state.range(0));
    C2G::TriggerConditionalShopSig trigger;
    auto& offers = rk::proto::EnsurePresent(trigger.conditionalShopInfos);
    for (int i = 0; i < n; ++i) {
        C2G::PConditionalShopInfo o;
        o.shopMasterID = i;
        offers.emplace_back(o);
    }
    for (auto _ : state) {
        state.PauseTiming();
        a.eng.Settings().DeleteKey(Prefs::GetNewNoticeKey(NewNoticeType::ConditionalShopItem));
        a.session->Shop->ConditionalShopInfos.reset();
        state.ResumeTiming();
        a.Dispatch(trigger);
    }
    state.SetComplexityN(n);
}

void ConditionalPackages(benchmark::State& state) {
    Account& a = TheAccount();
    const auto n = static_cast<int>(state.range(0));
    std::vector<C2G::PConditionalInAppPackageInfo> held;
    C2G::UpdateConditionalInAppPackageSig push;
    auto& pushed = rk::proto::EnsurePresent(push.addOrUpdateInfos);
    for (int i = 0; i < n; ++i) {
        C2G::PConditionalInAppPackageInfo p;
        p.shopMasterID = 2 * i;  // half of the pushed ids are held
        held.push_back(p);
        p.shopMasterID = i;
        p.isPurchased = true;
        pushed.emplace_back(p);
    }
    for (auto _ : state) {
        state.PauseTiming();
        a.session->Shop->ConditionalPackages = held;
        state.ResumeTiming();
        a.Dispatch(push);
    }
    state.SetComplexityN(n);
}

BENCHMARK(ChangeEvents)->RangeMultiplier(2)->Range(12'500, 100'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(EventMissionCounts)->RangeMultiplier(2)->Range(12'500, 100'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(ConditionalOffers)->RangeMultiplier(2)->Range(12'500, 100'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(ConditionalPackages)->RangeMultiplier(2)->Range(12'500, 100'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
