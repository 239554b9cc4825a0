#pragma once
// Brings the remote content up to date through the content store (content::RemoteStore): the
// bytes still to download for the start-up labels, the download with progress, and clearing
// the cache after a failed download. The app installs the store (SetStore) once it knows the
// content base address; every operation polls the store once per frame on the main thread.
//
// Locations: the store's location transform (installed here by GameInitializer, kept across
// stores) resolves "@/x" against BundleBaseURL, read at each resolution.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/RemoteStore.h"
#include "platform/tasks/Task.h"

class AddressableUpdater {
public:
    // The labels updated at start-up, in order.
    static inline const std::vector<std::string> UpdateableLabels = {"CDN"};

    // The base address of the remote content: BuildSettings::LocalRuntimePath + "/" +
    // BuildSettings::BuildTarget until a version document is applied.
    static const std::string& BundleBaseURL();
    static void SetBundleBaseURL(std::string url);
    static void ResetBundleBaseURL();

    // The store the operations use (may be null: the operations then fail as below).
    static void SetStore(std::shared_ptr<content::RemoteStore> store);
    static content::RemoteStore* Store();
    // Installed on the store now and on every store set later.
    static void SetLocationTransform(content::RemoteStore::LocationTransform transform);

    // Bytes still to download for all labels. A failed catalogue check or update counts as
    // nothing new (logged; the catalogue in use stays); a failed size query raises
    // std::runtime_error with its reason.
    static tasks::Task<std::int64_t> GetUpdateSize();
    // Downloads every label; onProgress (may be empty) gets the bytes downloaded so far over
    // all labels, once per frame. False (logged) when a size query or a download fails.
    static tasks::Task<bool> UpdateContents(std::function<void(std::int64_t)> onProgress);
    // Clears every label's cached bundles, then the whole bundle cache.
    static tasks::Task<void> ClearCache();
};
