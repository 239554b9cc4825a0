#pragma once
// The remote content store: a catalogue of bundles on a directory or an http(s) base, a cache of
// downloaded bundles, and loads by address from the cached bundles over a local source.
//
//   content::RemoteStore store({.base = "https://cdn.example.com/bundle/1.0/0/android",
//                               .cacheDir = dataDir / "bundles", .local = embedded});
//   auto check = store.CheckForCatalogueUpdates();       // every operation is polled:
//   while (!check.IsDone()) { store.Update(); ... next frame ... }
//   if (!check.UpdatedCatalogues().empty()) store.UpdateCatalogues();
//   auto size = store.GetDownloadSize("CDN");            // bytes not cached yet
//   auto download = store.DownloadDependencies("CDN");   // DownloadedBytes() rises to TotalBytes()
//   store.LoadBytes("Table/Skill.bytes");                // cached bundle first, then the local source
//
// The base holds "catalog.hash" (the version hash as text) and "catalog.json". A bundle's
// location goes through the location transform (read at each resolution); a resulting id
// "@/x" is x below the base, an http(s) URL is fetched as it is, anything else is a path below
// the base (or, when the transform made it absolute, that file).
//
// Cache files are named by the bundle's SHA-256 ("<sha256>.bundle"), written to a temporary
// file, checked for size and hash, and only then renamed into place: a cut or wrong download
// never enters the cache, and a cached file whose size or hash no longer matches counts as not
// cached. The accepted catalogue is kept in the cache as "catalog.json", so a new store on the
// same cache starts with it. A refused catalogue leaves the one in use untouched.
//
// Main thread only: Update() polls the downloads (HTTP runs on the client's worker threads),
// advances the operations and runs the asynchronous loads' callbacks.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/BundleArchive.h"
#include "platform/content/Catalogue.h"
#include "platform/content/ContentSource.h"
#include "platform/http/HttpClient.h"

namespace content {

enum class OperationStatus { None, Succeeded, Failed };

std::string_view OperationStatusName(OperationStatus status);

namespace detail {
struct OperationState {
    bool done = false;
    OperationStatus status = OperationStatus::None;
    std::string error;
    std::uint64_t downloadedBytes = 0;
    std::uint64_t totalBytes = 0;
    std::uint64_t size = 0;
    std::vector<std::string> catalogues;
};
}  // namespace detail

// A store operation, polled per frame. Copies share the operation.
class StoreOperation {
public:
    StoreOperation() = default;
    bool IsDone() const { return !state_ || state_->done; }
    OperationStatus Status() const { return state_ ? state_->status : OperationStatus::Failed; }
    bool Succeeded() const { return Status() == OperationStatus::Succeeded; }
    const std::string& Error() const;
    std::uint64_t DownloadedBytes() const { return state_ ? state_->downloadedBytes : 0; }
    std::uint64_t TotalBytes() const { return state_ ? state_->totalBytes : 0; }
    // GetDownloadSize: the bytes still to download.
    std::uint64_t Size() const { return state_ ? state_->size : 0; }
    // CheckForCatalogueUpdates: the catalogues that changed ("catalog" or nothing).
    const std::vector<std::string>& UpdatedCatalogues() const;

private:
    friend class RemoteStore;
    explicit StoreOperation(std::shared_ptr<detail::OperationState> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::OperationState> state_;
};

// An asynchronous load; Release() drops its result and, when it has not run yet, its callback.
class LoadHandle {
public:
    LoadHandle() = default;
    bool IsDone() const;
    const BytesResult* Result() const;
    void Release();

private:
    friend class RemoteStore;
    struct State {
        bool done = false;
        bool released = false;
        std::string address;
        BytesResult result;
        std::function<void(const BytesResult&)> callback;
    };
    explicit LoadHandle(std::shared_ptr<State> s) : state_(std::move(s)) {}
    std::shared_ptr<State> state_;
};

struct RemoteStoreSettings {
    // A directory, or an http(s) URL; no trailing '/' needed.
    std::string base;
    std::filesystem::path cacheDir;
    // Assets that are not in a cached bundle come from here (may be null).
    std::shared_ptr<IContentSource> local;
    http::ClientSettings http;
    http::RequestOptions requestOptions;
};

class RemoteStore : public IContentSource {
public:
    using LocationTransform = std::function<std::string(std::string_view id)>;

    explicit RemoteStore(RemoteStoreSettings settings);
    ~RemoteStore() override;

    // Per frame, on the main thread.
    void Update();

    // Fetches the version hash; UpdatedCatalogues() is {"catalog"} when it differs from the
    // catalogue in use (or none is in use).
    StoreOperation CheckForCatalogueUpdates();
    // Fetches and checks the catalogue; a refused one fails with its reason and the old stays.
    StoreOperation UpdateCatalogues();
    // The bytes of the label's bundles that are not cached. Fails when no bundle has the label.
    StoreOperation GetDownloadSize(std::string_view label);
    // Downloads the label's bundles that are not cached, one after the other.
    StoreOperation DownloadDependencies(std::string_view label);
    // Removes the cached bundles of the label.
    StoreOperation ClearDependencyCache(std::string_view label);
    // Removes every cached bundle (the cached catalogue stays).
    void ClearAllCache();

    // Installed by the client; read at every resolution of a location.
    void SetLocationTransform(LocationTransform transform) { transform_ = std::move(transform); }
    // The location a bundle is fetched from, after the transform.
    std::string ResolveLocation(const BundleInfo& bundle) const;

    const Catalogue* CurrentCatalogue() const { return catalogue_ ? &*catalogue_ : nullptr; }
    bool IsCached(const BundleInfo& bundle);
    std::filesystem::path CachePath(const BundleInfo& bundle) const;

    // From a cached bundle holding the address, else from the local source.
    BytesResult LoadBytes(std::string_view address) override;
    // The same; `callback` runs inside a later Update() unless the handle is released first.
    LoadHandle LoadAsync(std::string_view address, std::function<void(const BytesResult&)> callback);

private:
    struct Fetch;
    struct Job;
    std::shared_ptr<Fetch> StartFetch(const std::string& location, std::uint64_t maxBytes, const std::string& toFile = {});
    std::string BaseChild(std::string_view name) const;
    bool BaseIsHttp() const;
    void LoadCachedCatalogue();
    void ForgetVerified(const std::string& sha);

    RemoteStoreSettings settings_;
    std::unique_ptr<http::HttpClient> http_;
    LocationTransform transform_;
    std::optional<Catalogue> catalogue_;
    std::string fetchedHash_;
    std::vector<std::unique_ptr<Job>> jobs_;
    std::vector<std::shared_ptr<LoadHandle::State>> loads_;
    // Cache files already checked this session: sha → (size, write time).
    std::map<std::string, std::pair<std::uint64_t, std::filesystem::file_time_type>> verified_;
    std::map<std::string, ArchiveIndex> indexes_;
};

}  // namespace content
