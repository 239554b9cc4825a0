/*
 * Queues catalogue and bundle transfers as jobs that Update() steps until they end, and answers
 * loads from the files those jobs leave in the cache. A transfer begins in StartFetch, is watched
 * through Fetch, and its outcome lands in the state the caller's StoreOperation shares. The
 * catalogue in use links the parts: it names the bundles a label needs, the size and hash a file
 * must have, and the bundle that holds an address. Label operations therefore fail until a
 * catalogue was read from the cache or fetched by UpdateCatalogues. IsCached decides for downloads
 * and loads alike whether a cache file counts, and remembers its answer by hash.
 */
#include "platform/content/RemoteStore.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/base/Log.h"
#include "platform/http/Sha256.h"

namespace content {

namespace fs = std::filesystem;

std::string_view OperationStatusName(OperationStatus status) {
    switch (status) {
        case OperationStatus::None: return "None";
        case OperationStatus::Succeeded: return "Succeeded";
        case OperationStatus::Failed: return "Failed";
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // when a new enumerator is not handled.
    return "Unknown";
}

// Returns a reference, so the text for an empty handle has to be a static that outlives the call.
const std::string& StoreOperation::Error() const {
    static const std::string none = "no operation";
    return state_ ? state_->error : none;
}

const std::vector<std::string>& StoreOperation::UpdatedCatalogues() const {
    static const std::vector<std::string> empty;
    return state_ ? state_->catalogues : empty;
}

bool LoadHandle::IsDone() const { return state_ && state_->done; }
// Null until the load has run and again after Release. The pointer goes into the shared state, so
// it is good only while a handle keeps that state alive.
const BytesResult* LoadHandle::Result() const { return state_ && state_->done && !state_->released ? &state_->result : nullptr; }
// Copies of the handle share the state, so releasing one releases all. The entry stays queued in
// the store; Update sees the flag and drops it without loading.
void LoadHandle::Release() {
    if (!state_) return;
    state_->released = true;
    state_->callback = nullptr;
    state_->result = BytesResult{};
}

namespace {

// Upper limit for the body of "catalog.hash"; a longer one fails the fetch instead of being
// compared.
constexpr std::uint64_t kMaxHashBytes = 256;
constexpr const char* kCatalogueName = "catalog";

bool IsHttpUrl(std::string_view s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }

// Lets a hash file that ends in a newline match: "abc\n" becomes "abc". Text of nothing but blanks
// becomes empty.
std::string Trim(std::string s) {
    const auto space = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (!s.empty() && space(s.back())) s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && space(s[i])) ++i;
    return s.substr(i);
}

// An operation that is over before the caller sees it, so IsDone() holds without any Update().
// Unlike FailOp it logs nothing.
std::shared_ptr<detail::OperationState> Finished(OperationStatus status, std::string error = {}) {
    auto s = std::make_shared<detail::OperationState>();
    s->done = true;
    s->status = status;
    s->error = std::move(error);
    return s;
}

void Succeed(detail::OperationState& s) {
    s.done = true;
    s.status = OperationStatus::Succeeded;
}

void FailOp(detail::OperationState& s, std::string why) {
    s.done = true;
    s.status = OperationStatus::Failed;
    s.error = std::move(why);
    rk::Log::Warning("{}{}", rk::Log::Prefix("RemoteStore", "Update"), s.error);
}

// Writes `bytes` to `path` through a temporary file beside it.
bool WriteAtomically(const fs::path& path, std::string_view bytes, std::string& error) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // The temporary file sits in the target's directory, so the rename stays on one file system
    // and a reader sees the old or the new content, not a part.
    const fs::path tmp = path.string() + ".tmp";
    {
        // The inner scope closes the stream before the rename below. A directory that could not be
        // created shows up here as a failed open.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
            error = "cannot write " + tmp.string();
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        error = "cannot rename " + tmp.string() + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace

// One download: over HTTP, or a file read at once. With a file to write (`toFile`), the bytes
// go there as they arrive, hashed on the way, and `body` stays empty.
struct RemoteStore::Fetch {
    // False for a file source, which StartFetch completes before returning; Done() is then true at
    // once.
    bool isHttp = false;
    http::HttpRequest request;
    bool ok = false;
    std::string body;
    std::string error;
    std::string toFile;
    std::uint64_t written = 0;
    std::string sha256;

    bool Done() const { return !isHttp || request.Done(); }
    // Bytes so far, for progress. A file fetch counts in `body` or in `written`, depending on
    // where its bytes went.
    std::uint64_t Received() const { return isHttp ? request.Received() : (toFile.empty() ? body.size() : written); }
    // Once done: the outcome into ok / body / error.
    void Take() {
        // A file fetch already has its outcome from StartFetch. For HTTP, nothing below is filled
        // in until this runs, so jobs call it after Done() and before reading `ok`.
        if (!isHttp) return;
        ok = request.GetResult() == http::Result::Success;
        if (ok) {
            if (toFile.empty()) body = request.Body();
            written = request.Received();
            sha256 = request.BodySha256();
        } else {
            error = std::string(http::ResultName(request.GetResult())) + ": " + request.Error();
        }
    }
};

struct RemoteStore::Job {
    // Runs once per Update; true when the job has ended.
    std::function<bool()> step;
};

RemoteStore::RemoteStore(RemoteStoreSettings settings) : settings_(std::move(settings)) {
    while (settings_.base.size() > 1 && settings_.base.back() == '/') settings_.base.pop_back();
    LoadCachedCatalogue();
}

// Defined here because Job is only declared in the header, and destroying the job list needs the
// complete type.
RemoteStore::~RemoteStore() = default;

bool RemoteStore::BaseIsHttp() const { return IsHttpUrl(settings_.base); }

std::string RemoteStore::BaseChild(std::string_view name) const {
    if (BaseIsHttp()) return settings_.base + "/" + std::string(name);
    return (fs::path(settings_.base) / std::string(name)).string();
}

std::string RemoteStore::ResolveLocation(const BundleInfo& bundle) const {
    std::string id = transform_ ? transform_(bundle.location) : bundle.location;
    if (id.rfind("@/", 0) == 0) return BaseChild(std::string_view(id).substr(2));
    if (IsHttpUrl(id)) return id;
    if (fs::path(id).is_absolute()) return id;  // only a transform makes one: the catalogue cannot
    return BaseChild(id);
}

// Returns a Fetch in every case, not null: a file that is missing or too large gives one that is
// done, with `ok` false and `error` set. A file is read or copied entirely inside this call, while
// HTTP only starts here and moves on with Update().
std::shared_ptr<RemoteStore::Fetch> RemoteStore::StartFetch(const std::string& location, std::uint64_t maxBytes, const std::string& toFile) {
    auto f = std::make_shared<Fetch>();
    f->toFile = toFile;
    if (IsHttpUrl(location)) {
        // The client is created by the first HTTP fetch, so a store that works on directories
        // alone never starts one.
        if (!http_) http_ = std::make_unique<http::HttpClient>(settings_.http);
        http::RequestOptions options = settings_.requestOptions;
        options.maxBodyBytes = maxBytes;
        options.bodyFile = toFile;
        // A large bundle gets the time a slow steady link needs (never less than the setting).
        if (!toFile.empty()) options.deadline = std::max(options.deadline, http::DeadlineFor(maxBytes));
        f->isHttp = true;
        f->request = http_->Get(location, options);
        return f;
    }
    std::error_code ec;
    const auto size = fs::file_size(location, ec);
    if (ec) {
        f->error = "cannot read " + location + ": " + ec.message();
        return f;
    }
    // Checked before any byte is read. A file of exactly maxBytes passes, which matters for
    // bundles, whose limit is their own catalogue size.
    if (size > maxBytes) {
        f->error = location + " is larger than " + std::to_string(maxBytes) + " bytes";
        return f;
    }
    std::ifstream in(location, std::ios::binary);
    if (toFile.empty()) {
        f->body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        f->ok = static_cast<bool>(in) || in.eof();
        if (!f->ok) f->error = "cannot read " + location;
        return f;
    }
    // Copied in pieces, hashed on the way.
    std::ofstream out(toFile, std::ios::binary | std::ios::trunc);
    if (!in || !out) {
        f->error = "cannot copy " + location + " to " + toFile;
        return f;
    }
    http::Sha256 sha;
    std::vector<char> buf(1 << 16);
    // The last short piece makes read() fail but still leaves a count, hence the second test.
    // 70000 bytes arrive as 65536 and then 4464; the next round reads none and ends the loop.
    while (in.read(buf.data(), static_cast<std::streamsize>(buf.size())) || in.gcount() > 0) {
        const auto n = static_cast<std::size_t>(in.gcount());
        sha.Update(buf.data(), n);
        if (!out.write(buf.data(), static_cast<std::streamsize>(n))) break;
        f->written += n;
    }
    // Success needs both ends: the input read to its end, and the output accepting everything
    // including the flush. A failed write leaves the stream bad, so the flush reports it.
    f->ok = in.eof() && out.flush();
    if (!f->ok) f->error = "cannot copy " + location + " to " + toFile;
    f->sha256 = sha.FinishHex();
    return f;
}

// A missing or refused file leaves the store without a catalogue, which is no error: loads then go
// to the local source until UpdateCatalogues succeeds.
void RemoteStore::LoadCachedCatalogue() {
    if (settings_.cacheDir.empty()) return;
    std::ifstream in(settings_.cacheDir / "catalog.json", std::ios::binary);
    if (!in) return;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CatalogueParse parsed = ParseCatalogue(text);
    if (parsed.catalogue) {
        catalogue_ = std::move(parsed.catalogue);
    } else {
        rk::Log::Warning("{}the cached catalogue is refused: {}", rk::Log::Prefix("RemoteStore", "RemoteStore"),
                         parsed.error);
    }
}

void RemoteStore::Update() {
    // Polled first, so the jobs below see the progress and completions of this same frame.
    if (http_) http_->Poll();
    // Erasing moves the next job into slot i, so the index advances only past a job that stays.
    for (std::size_t i = 0; i < jobs_.size();) {
        if (jobs_[i]->step()) {
            jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // The queue is taken out before any callback runs. A callback may call LoadAsync, which
    // appends to loads_; that load waits for the next Update() instead of changing the list being
    // walked.
    auto loads = std::move(loads_);
    loads_.clear();
    for (auto& load : loads) {
        if (load->released) continue;
        load->result = LoadBytes(load->address);
        // Set before the callback, so the handle's IsDone() and Result() already answer inside it.
        load->done = true;
        // The callback is moved out first: a Release() from within it clears the stored one, and
        // must not destroy the function that is running.
        if (auto cb = std::move(load->callback)) cb(load->result);
    }
}

StoreOperation RemoteStore::CheckForCatalogueUpdates() {
    auto state = std::make_shared<detail::OperationState>();
    auto fetch = StartFetch(BaseChild("catalog.hash"), kMaxHashBytes);
    // The job owns the fetch and shares the state with the caller, so the check runs to its end
    // even if the returned operation is dropped.
    jobs_.push_back(std::make_unique<Job>(Job{[this, state, fetch] {
        if (!fetch->Done()) return false;
        fetch->Take();
        if (!fetch->ok) {
            FailOp(*state, "the catalogue hash: " + fetch->error);
            return true;
        }
        fetchedHash_ = Trim(fetch->body);
        // Compares the trimmed text with the version of the catalogue in use. With no catalogue,
        // any hash counts as an update. Nothing is replaced here; that takes UpdateCatalogues.
        if (!catalogue_ || catalogue_->version != fetchedHash_) state->catalogues.push_back(kCatalogueName);
        Succeed(*state);
        return true;
    }}));
    return StoreOperation(state);
}

StoreOperation RemoteStore::UpdateCatalogues() {
    auto state = std::make_shared<detail::OperationState>();
    auto fetch = StartFetch(BaseChild("catalog.json"), CatalogueLimits::maxDocumentBytes);
    jobs_.push_back(std::make_unique<Job>(Job{[this, state, fetch] {
        if (!fetch->Done()) return false;
        fetch->Take();
        if (!fetch->ok) {
            FailOp(*state, "the catalogue: " + fetch->error);
            return true;
        }
        CatalogueParse parsed = ParseCatalogue(fetch->body);
        if (!parsed.catalogue) {
            FailOp(*state, "the catalogue is refused: " + parsed.error);
            return true;
        }
        // Replaced only after the whole document parsed. Pointers to the former catalogue or its
        // bundles, such as one from CurrentCatalogue(), are no longer good after this.
        catalogue_ = std::move(parsed.catalogue);
        state->catalogues.push_back(kCatalogueName);
        std::string error;
        // The body is stored as received, for LoadCachedCatalogue to parse again at the next
        // start. A failed write is only logged: the new catalogue is in use already, so the
        // operation still succeeds.
        if (!settings_.cacheDir.empty() && !WriteAtomically(settings_.cacheDir / "catalog.json", fetch->body, error))
            rk::Log::Warning("{}{}", rk::Log::Prefix("RemoteStore", "UpdateCatalogues"), error);
        Succeed(*state);
        return true;
    }}));
    return StoreOperation(state);
}

fs::path RemoteStore::CachePath(const BundleInfo& bundle) const { return settings_.cacheDir / (bundle.sha256 + ".bundle"); }

// Both entries go together: an archive index describes the bytes of one checked file, and must not
// be applied to a file that has not been checked again.
void RemoteStore::ForgetVerified(const std::string& sha) {
    verified_.erase(sha);
    indexes_.erase(sha);
}

// Cheap tests come first: size, then the remembered size and write time, and only then a hash over
// the whole file. The first call for a bundle, or one after its file changed, therefore reads all
// of it.
bool RemoteStore::IsCached(const BundleInfo& bundle) {
    if (settings_.cacheDir.empty()) return false;
    const fs::path path = CachePath(bundle);
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec || size != bundle.size) {
        ForgetVerified(bundle.sha256);
        return false;
    }
    const auto written = fs::last_write_time(path, ec);
    if (ec) return false;
    auto it = verified_.find(bundle.sha256);
    // Same size and write time as when the hash matched, so the file is not read again. LoadBytes
    // comes through here on each bundle load and relies on this being quick.
    if (it != verified_.end() && it->second.first == size && it->second.second == written) return true;
    ForgetVerified(bundle.sha256);
    std::ifstream in(path, std::ios::binary);
    http::Sha256 sha;
    char buf[1 << 16];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) sha.Update(buf, static_cast<std::size_t>(in.gcount()));
    if (sha.FinishHex() != bundle.sha256) {
        rk::Log::Warning("{}the cached bundle \"{}\" is damaged; it counts as not cached",
                         rk::Log::Prefix("RemoteStore", "IsCached"), bundle.name);
        // The damaged file stays on disk and is hashed again at each call, until a download
        // renames a good one over it or the cache is cleared.
        return false;
    }
    verified_[bundle.sha256] = {size, written};
    return true;
}

// Finished on return, with no Update() needed, but not always quick: IsCached may hash each of the
// label's files on the way.
StoreOperation RemoteStore::GetDownloadSize(std::string_view label) {
    if (!catalogue_) return StoreOperation(Finished(OperationStatus::Failed, "no catalogue"));
    if (!catalogue_->HasLabel(label))
        return StoreOperation(Finished(OperationStatus::Failed, "no bundle has the label \"" + std::string(label) + "\""));
    auto state = Finished(OperationStatus::Succeeded);
    for (const BundleInfo& b : catalogue_->bundles)
        if (b.HasLabel(label) && !IsCached(b)) state->size += b.size;
    return StoreOperation(state);
}

StoreOperation RemoteStore::DownloadDependencies(std::string_view label) {
    if (!catalogue_) return StoreOperation(Finished(OperationStatus::Failed, "no catalogue"));
    if (!catalogue_->HasLabel(label))
        return StoreOperation(Finished(OperationStatus::Failed, "no bundle has the label \"" + std::string(label) + "\""));
    if (settings_.cacheDir.empty()) return StoreOperation(Finished(OperationStatus::Failed, "no cache directory"));
    auto state = std::make_shared<detail::OperationState>();
    // Copies of the bundle records, because UpdateCatalogues may replace the catalogue while the
    // downloads run. Progress lives behind shared pointers as the step is called again each frame
    // and must find it where it left off.
    auto pending = std::make_shared<std::vector<BundleInfo>>();
    for (const BundleInfo& b : catalogue_->bundles)
        if (b.HasLabel(label) && !IsCached(b)) {
            pending->push_back(b);
            state->totalBytes += b.size;
        }
    auto finished = std::make_shared<std::uint64_t>(0);
    auto current = std::make_shared<std::shared_ptr<Fetch>>();
    auto index = std::make_shared<std::size_t>(0);
    jobs_.push_back(std::make_unique<Job>(Job{[this, state, pending, finished, current, index] {
        // Goes round again after a finished bundle, so the next one starts in the same frame. From
        // a directory base each copy is done at once, and one Update() can bring in the whole
        // label.
        for (;;) {
            if (!*current) {
                // Also the way out when everything was cached from the start: the first step
                // succeeds with 0 of 0 bytes.
                if (*index >= pending->size()) {
                    state->downloadedBytes = state->totalBytes;
                    Succeed(*state);
                    return true;
                }
                const BundleInfo& b = (*pending)[*index];
                std::error_code dirError;
                fs::create_directories(settings_.cacheDir, dirError);
                *current = StartFetch(ResolveLocation(b), b.size, CachePath(b).string() + ".tmp");
            }
            Fetch& f = **current;
            if (!f.Done()) {
                // Finished bundles plus the part of the current one: for bundles of 100 and 50
                // bytes with 20 of the second received, 120 of 150. The cap keeps an oversized
                // body from pushing progress past the total.
                state->downloadedBytes = *finished + std::min<std::uint64_t>(f.Received(), (*pending)[*index].size);
                return false;
            }
            f.Take();
            const BundleInfo& b = (*pending)[*index];
            // The temporary file enters the cache only whole and checked.
            const auto refuse = [&](const std::string& why) {
                // One refused bundle ends the whole operation. Those renamed before it stay
                // cached, so a later call fetches only the rest.
                std::error_code ignore;
                fs::remove(f.toFile, ignore);
                FailOp(*state, "bundle \"" + b.name + "\": " + why);
                return true;
            };
            if (!f.ok) return refuse(f.error);
            if (f.written != b.size) return refuse(std::to_string(f.written) + " bytes, the catalogue says " + std::to_string(b.size));
            if (f.sha256 != b.sha256) return refuse("the SHA-256 does not match the catalogue");
            // What was remembered about the old file at this path must go before the new one takes
            // its place.
            ForgetVerified(b.sha256);
            std::error_code ec;
            fs::rename(f.toFile, CachePath(b), ec);
            if (ec) return refuse("cannot rename " + f.toFile + ": " + ec.message());
            *finished += b.size;
            state->downloadedBytes = *finished;
            // Drops the fetch, so `f` must not be used beyond this point; the empty slot makes the
            // next round start the following bundle.
            current->reset();
            ++*index;
        }
    }}));
    return StoreOperation(state);
}

// A label no bundle has removes nothing and still succeeds, unlike the size and download calls.
// Files that cannot be removed are passed over without an error.
StoreOperation RemoteStore::ClearDependencyCache(std::string_view label) {
    if (!catalogue_) return StoreOperation(Finished(OperationStatus::Failed, "no catalogue"));
    std::error_code ec;
    for (const BundleInfo& b : catalogue_->bundles) {
        if (!b.HasLabel(label)) continue;
        ForgetVerified(b.sha256);
        fs::remove(CachePath(b), ec);
    }
    return StoreOperation(Finished(OperationStatus::Succeeded));
}

void RemoteStore::ClearAllCache() {
    verified_.clear();
    indexes_.clear();
    if (settings_.cacheDir.empty()) return;
    std::error_code ec;
    for (auto it = fs::directory_iterator(settings_.cacheDir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Only names with something before the suffix match: "ab.bundle" and "ab.bundle.tmp" go,
        // while "catalog.json" stays.
        const bool bundle = name.size() > 7 && name.compare(name.size() - 7, 7, ".bundle") == 0;
        const bool tmp = name.size() > 11 && name.compare(name.size() - 11, 11, ".bundle.tmp") == 0;
        if (bundle || tmp) fs::remove(it->path(), ec);
    }
}

BytesResult RemoteStore::LoadBytes(std::string_view address) {
    BytesResult out;
    if (auto why = CheckAddress(address)) {
        out.status = LoadStatus::InvalidAddress;
        out.error = *why;
        return out;
    }
    const BundleInfo* bundle = catalogue_ ? catalogue_->FindByAddress(address) : nullptr;
    if (bundle && IsCached(*bundle)) {
        // Opened even when the index is already known, because the entry's bytes are read from
        // this stream.
        std::ifstream in(CachePath(*bundle), std::ios::binary);
        auto it = indexes_.find(bundle->sha256);
        if (it == indexes_.end()) {
            ArchiveRead read = ReadArchiveIndex(in, bundle->size);
            if (!read.index) {
                out.status = LoadStatus::ReadError;
                out.error = "bundle \"" + bundle->name + "\": " + read.error;
                return out;
            }
            it = indexes_.emplace(bundle->sha256, std::move(*read.index)).first;
        }
        const ArchiveEntry* entry = it->second.Find(address);
        // An error in a cached bundle is reported as it is; the local source is not tried, so a
        // faulty bundle cannot pass unnoticed behind an older local asset.
        if (!entry) {
            out.status = LoadStatus::ReadError;
            out.error = "bundle \"" + bundle->name + "\" does not hold \"" + std::string(address) + "\"";
            return out;
        }
        if (!ReadArchiveEntry(in, it->second, *entry, out.data, out.error)) {
            out.status = LoadStatus::ReadError;
            return out;
        }
        out.status = LoadStatus::Ok;
        return out;
    }
    if (settings_.local) {
        out = settings_.local->LoadBytes(address);
        // A local failure is returned as it is only when no bundle lists the address. Otherwise
        // the error below is more useful: it names the bundle that has to be downloaded.
        if (out.Ok() || !bundle) return out;
    }
    out.status = LoadStatus::NotFound;
    out.error = bundle ? "\"" + std::string(address) + "\" is in the bundle \"" + bundle->name + "\", which is not downloaded"
                       : "no asset at \"" + std::string(address) + "\"";
    return out;
}

// Loads nothing yet, even for a cached asset; the handle is done after a later Update(). The store
// shares the state, so dropping the handle does not cancel the load, only Release() does. An empty
// callback is allowed.
LoadHandle RemoteStore::LoadAsync(std::string_view address, std::function<void(const BytesResult&)> callback) {
    auto state = std::make_shared<LoadHandle::State>();
    state->address = std::string(address);
    state->callback = std::move(callback);
    loads_.push_back(state);
    return LoadHandle(state);
}

}  // namespace content
