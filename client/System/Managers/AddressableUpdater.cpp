/*
 * Drives content store operations to their end from coroutines, one poll per frame, and adds up
 * byte counts over the labels. The base address, the store and the location transform live in one
 * static state, so address and transform outlast a store that is replaced. GetUpdateSize refreshes
 * the catalogues before it asks for sizes, while UpdateContents works with the catalogue in use,
 * so new content is found only after GetUpdateSize has run. A running operation holds a shared
 * pointer to its store and finishes on it even if another is set meanwhile.
 */
#include "client/System/Managers/AddressableUpdater.h"

#include <optional>
#include <stdexcept>

#include "client/System/Managers/BuildSettings.h"
#include "platform/base/Log.h"

namespace {

struct UpdaterState {
    // No value means the default is built at the next read; an empty string that was set counts as
    // a value and stays.
    std::optional<std::string> baseUrl;
    std::shared_ptr<content::RemoteStore> store;
    content::RemoteStore::LocationTransform transform;
};

UpdaterState& State() {
    static UpdaterState state;
    return state;
}

// Polls the store until the operation is done, one poll per frame.
tasks::Task<void> Await(std::shared_ptr<content::RemoteStore> store, content::StoreOperation op) {
    // Both parameters are held by value in the coroutine frame, so they survive each Yield.
    // Callers read the outcome from their own copy of the operation afterwards, so copies must
    // share one result.
    while (true) {
        store->Update();
        if (op.IsDone()) co_return;
        co_await tasks::Yield();
    }
}

std::shared_ptr<content::RemoteStore> HeldStore() {
    if (!State().store) throw std::runtime_error("no content store is installed");
    return State().store;
}

}  // namespace

const std::string& AddressableUpdater::BundleBaseURL() {
    auto& base = State().baseUrl;
    // The default is built once and kept: a later change of LocalRuntimePath shows only after
    // ResetBundleBaseURL. A runtime path "data/runtime" with target "android" gives
    // "data/runtime/android".
    if (!base) base = BuildSettings::LocalRuntimePath + "/" + std::string(BuildSettings::BuildTarget);
    return *base;
}

void AddressableUpdater::SetBundleBaseURL(std::string url) { State().baseUrl = std::move(url); }

void AddressableUpdater::ResetBundleBaseURL() { State().baseUrl.reset(); }

void AddressableUpdater::SetStore(std::shared_ptr<content::RemoteStore> store) {
    State().store = std::move(store);
    // An empty transform is not passed to a new store, whereas SetLocationTransform hands even an
    // empty one to the store already held.
    if (State().store && State().transform) State().store->SetLocationTransform(State().transform);
}

content::RemoteStore* AddressableUpdater::Store() { return State().store.get(); }

void AddressableUpdater::SetLocationTransform(content::RemoteStore::LocationTransform transform) {
    State().transform = std::move(transform);
    if (State().store) State().store->SetLocationTransform(State().transform);
}

tasks::Task<std::int64_t> AddressableUpdater::GetUpdateSize() {
    try {
        // HeldStore throws inside the try, so a missing store ends as a warning and a size of 0,
        // not as an exception for the caller.
        auto store = HeldStore();
        content::StoreOperation check = store->CheckForCatalogueUpdates();
        co_await Await(store, check);
        if (!check.Succeeded()) throw std::runtime_error("catalogue check failed: " + check.Error());
        if (!check.UpdatedCatalogues().empty()) {
            content::StoreOperation update = store->UpdateCatalogues();
            co_await Await(store, update);
            if (!update.Succeeded()) throw std::runtime_error("catalogue update failed: " + update.Error());
        }
    } catch (const std::exception& e) {
        // Nothing new to download: the start goes on with the catalogue in use.
        rk::Log::Warning("{}{}", rk::Log::Prefix("AddressableUpdater", "GetUpdateSize"), e.what());
        co_return 0;
    }
    // Fetched again because SetStore may have run during the waits above. From here on an
    // exception reaches the awaiting caller, including the one for a store removed meanwhile.
    auto store = HeldStore();
    std::int64_t total = 0;
    for (const std::string& label : UpdateableLabels) {
        content::StoreOperation size = store->GetDownloadSize(label);
        co_await Await(store, size);
        if (!size.Succeeded())
            throw std::runtime_error("download size of label \"" + label + "\" failed: " + size.Error());
        total += static_cast<std::int64_t>(size.Size());
    }
    co_return total;
}

tasks::Task<bool> AddressableUpdater::UpdateContents(std::function<void(std::int64_t)> onProgress) {
    const std::string prefix = rk::Log::Prefix("AddressableUpdater", "UpdateContents");
    auto report = [&onProgress](std::int64_t bytes) {
        if (onProgress) onProgress(bytes);
    };
    // The caller gets a 0 before the store is looked at, even when the run then fails.
    report(0);
    co_await tasks::Yield();
    std::shared_ptr<content::RemoteStore> store = State().store;
    if (!store) {
        rk::Log::Error("{}no content store is installed", prefix);
        co_return false;
    }
    std::int64_t finished = 0;
    for (const std::string& label : UpdateableLabels) {
        content::StoreOperation size = store->GetDownloadSize(label);
        co_await Await(store, size);
        if (!size.Succeeded()) {
            rk::Log::Error("{}download size of label \"{}\" failed: {}", prefix, label, size.Error());
            co_return false;
        }
        // A label with nothing to fetch starts no download and reports no progress.
        if (size.Size() == 0) continue;
        content::StoreOperation download = store->DownloadDependencies(label);
        // Await is not used here because progress goes out on each unfinished frame. The final
        // count is not reported: the loop leaves first, so the last value may lie below the total
        // and the returned true marks the end.
        while (true) {
            store->Update();
            if (download.IsDone()) break;
            // DownloadedBytes covers the current label only. With 500 bytes finished earlier and
            // 120 so far, the caller gets 620.
            report(static_cast<std::int64_t>(download.DownloadedBytes()) + finished);
            co_await tasks::Yield();
        }
        // A finished download that failed is a failure, not a success.
        if (!download.Succeeded()) {
            rk::Log::Error("{}download of label \"{}\" failed: {}", prefix, label, download.Error());
            co_return false;
        }
        // Adds the size queried before the download, so the next label's progress starts from this
        // label's full size.
        finished += static_cast<std::int64_t>(size.Size());
    }
    co_return true;
}

tasks::Task<void> AddressableUpdater::ClearCache() {
    std::shared_ptr<content::RemoteStore> store = State().store;
    if (!store) co_return;
    for (const std::string& label : UpdateableLabels) {
        content::StoreOperation clear = store->ClearDependencyCache(label);
        co_await Await(store, clear);
        if (!clear.Succeeded())
            rk::Log::Warning("{}label \"{}\": {}", rk::Log::Prefix("AddressableUpdater", "ClearCache"), label, clear.Error());
    }
    // Reached even when a label failed to clear, since such a failure is only logged.
    store->ClearAllCache();
}
