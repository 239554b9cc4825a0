/*
 * Runs a store that downloads bundles named in a catalogue, caches them and answers loads by
 * address, along with the catalogue parser and the archive index reader it rests on. The fixture
 * builds a remote folder, a cache folder and a local source in a fresh temporary root, and its
 * tests run twice, once on the plain folder and once over HTTP. Operations move forward through
 * the store's Update, so the tests start an operation, pump it until done and then look at its
 * status, its sizes and the cache folder. The later tests need no fixture: they feed server
 * faults, bad catalogue texts and hand-made archive bytes, and compare the reasons given.
 */
#include "platform/content/RemoteStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "platform/http/Sha256.h"
#include "tests/support/FakeHttpServer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using content::OperationStatus;
using content::RemoteStore;
using content::StoreOperation;

std::string Str(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }

// Parent folders come first because ofstream creates none. Binary mode keeps the bytes equal to
// those that were hashed and measured, and the temporary stream closes at the end of the
// statement, so the file is complete on return.
void WriteFile(const fs::path& p, std::string_view data) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(data.data(), static_cast<std::streamsize>(data.size()));
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Size and hash are taken from the archive itself, so an entry matches its file until a test
// damages one of the two. For "maps" the location is "@/maps.bundle".
content::BundleInfo Bundle(const std::string& name, const std::string& archive, std::vector<std::string> labels,
                           std::vector<std::string> addresses) {
    return {name, "@/" + name + ".bundle", archive.size(), http::Sha256Hex(archive), std::move(labels),
            std::move(addresses)};
}

// A remote folder: catalog.json, catalog.hash and two bundles of the label "CDN" (one also
// "Maps"), plus a local folder with an older table and a file only it has.
class RemoteStoreTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // The random suffix keeps runs that share the temporary folder from meeting in one root.
        root_ = fs::temp_directory_path() / ("rk_remote_" + std::to_string(std::random_device{}()));
        remote_ = root_ / "remote";
        cache_ = root_ / "cache";
        tables_ = content::WriteArchive({{"Table/A.bytes", "table A"}, {"Table/B.bytes", std::string(3000, 'b')}});
        maps_ = content::WriteArchive({{"Maps/M.json", std::string(5000, 'm')}});
        catalogue_.bundles = {Bundle("tables", tables_, {"CDN"}, {"Table/A.bytes", "Table/B.bytes"}),
                              Bundle("maps", maps_, {"CDN", "Maps"}, {"Maps/M.json"})};
        // The version is worked out from the bundles, so it is set after them and before the
        // catalogue is written.
        catalogue_.version = content::CatalogueVersion(catalogue_);
        WriteRemote(catalogue_);
        WriteFile(remote_ / "tables.bundle", tables_);
        WriteFile(remote_ / "maps.bundle", maps_);
        // The local source gives "Table/A.bytes" another text than the bundle does, so a load
        // shows which of the two answered.
        auto local = std::make_shared<content::MemorySource>();
        local->AddText("Table/A.bytes", "old table A");
        local->AddText("Local/Only.txt", "local");
        local_ = local;
        // The folder stays registered for the whole test. Tests rewrite files in it later and
        // expect the server to give the new content.
        server_.ServeFolder("/cdn/", remote_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // The hash file ends in a newline that the version in the JSON lacks. A check on an unchanged
    // remote is expected to report no update, so the newline must not count as a difference.
    void WriteRemote(const content::Catalogue& c) {
        WriteFile(remote_ / "catalog.json", content::WriteCatalogue(c));
        WriteFile(remote_ / "catalog.hash", c.version + "\n");
    }
    bool OverHttp() const { return GetParam(); }
    // This is the one place where the two runs part: the same files are reached by URL or by
    // folder path.
    std::string Base() const { return OverHttp() ? server_.Url("/cdn") : remote_.string(); }
    // Each call makes a new store on the same cache folder and local source, so a second call in a
    // test stands for a restart of the program.
    std::unique_ptr<RemoteStore> Store() {
        content::RemoteStoreSettings s;
        s.base = Base();
        s.cacheDir = cache_;
        s.local = local_;
        return std::make_unique<RemoteStore>(s);
    }
    // Updates until done; the downloaded bytes seen at each frame.
    static std::vector<std::uint64_t> Run(RemoteStore& store, const StoreOperation& op) {
        std::vector<std::uint64_t> seen;
        // The limit turns an operation that never ends into a failed expectation instead of a
        // hang: 5000 frames with 2 ms of sleep are at least 10 seconds. An operation already done
        // on entry gives an empty list.
        for (int frame = 0; frame < 5000 && !op.IsDone(); ++frame) {
            store.Update();
            // The sample is taken after Update, so the frame that finishes the operation is in the
            // list too.
            seen.push_back(op.DownloadedBytes());
            if (!op.IsDone()) std::this_thread::sleep_for(2ms);
        }
        EXPECT_TRUE(op.IsDone());
        return seen;
    }
    // Counts each entry but catalog.json, so a partial file left by a failed download would show
    // up as well. The folder may not exist yet, and directory_iterator would throw on it.
    std::size_t CachedBundleFiles() const {
        std::size_t n = 0;
        if (!fs::exists(cache_)) return 0;
        for (const auto& e : fs::directory_iterator(cache_))
            if (e.path().filename().string() != "catalog.json") ++n;
        return n;
    }
    // Works without a check for updates before it. A failed ASSERT leaves just this helper, and
    // the calling test goes on.
    void UpdateCatalogue(RemoteStore& store) {
        auto op = store.UpdateCatalogues();
        Run(store, op);
        ASSERT_TRUE(op.Succeeded()) << op.Error();
    }

    rk::testing::FakeHttpServer server_;
    fs::path root_, remote_, cache_;
    std::string tables_, maps_;
    // Holds what the remote was given in SetUp; tests compare versions with it even after they
    // have overwritten the remote files.
    content::Catalogue catalogue_;
    std::shared_ptr<content::IContentSource> local_;
};

// The first block fills the cache and its store ends with the block; the second block must then
// find everything on disk. The order of the steps matters, as each size depends on what was
// downloaded or cleared before.
TEST_P(RemoteStoreTest, CatalogueSizesDownloadLoadsReuseAndClears) {
    const std::uint64_t total = tables_.size() + maps_.size();
    {
        auto store = Store();
        EXPECT_EQ(store->GetDownloadSize("CDN").Status(), OperationStatus::Failed);  // no catalogue yet
        auto check = store->CheckForCatalogueUpdates();
        Run(*store, check);
        ASSERT_TRUE(check.Succeeded()) << check.Error();
        EXPECT_EQ(check.UpdatedCatalogues(), std::vector<std::string>{"catalog"});
        UpdateCatalogue(*store);
        EXPECT_EQ(store->CurrentCatalogue()->version, catalogue_.version);

        // "CDN" is on both bundles and "Maps" on one, so the sizes are the sum and the single
        // archive. A label no bundle has is a failure, not a size of 0.
        EXPECT_EQ(store->GetDownloadSize("CDN").Size(), total);
        EXPECT_EQ(store->GetDownloadSize("Maps").Size(), maps_.size());
        EXPECT_EQ(store->GetDownloadSize("None").Status(), OperationStatus::Failed);
        // Before the download the local folder answers.
        EXPECT_EQ(Str(store->LoadBytes("Table/A.bytes").data), "old table A");
        EXPECT_EQ(store->LoadBytes("Table/B.bytes").status, content::LoadStatus::NotFound);

        auto download = store->DownloadDependencies("CDN");
        // The total is known as soon as the operation is returned, before the first Update.
        EXPECT_EQ(download.TotalBytes(), total);
        auto seen = Run(*store, download);
        ASSERT_TRUE(download.Succeeded()) << download.Error();
        // Progress may stand still between frames but must not fall back.
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_EQ(download.DownloadedBytes(), total);
        EXPECT_EQ(store->GetDownloadSize("CDN").Size(), 0u);
        EXPECT_EQ(Str(store->LoadBytes("Table/A.bytes").data), "table A");  // the bundle over the local folder
        EXPECT_EQ(Str(store->LoadBytes("Maps/M.json").data), std::string(5000, 'm'));
        EXPECT_EQ(Str(store->LoadBytes("Local/Only.txt").data), "local");
        // An address that climbs out of the root has a status of its own, apart from NotFound.
        EXPECT_EQ(store->LoadBytes("../x").status, content::LoadStatus::InvalidAddress);
    }
    {
        // A new store on the same cache: the cached catalogue and bundles are reused.
        auto store = Store();
        auto check = store->CheckForCatalogueUpdates();
        Run(*store, check);
        // An empty list shows that the new store read the cached catalogue and found its version
        // equal to the remote one. Nothing in this block calls UpdateCatalogues, so the sizes
        // below rest on that cached copy.
        EXPECT_TRUE(check.UpdatedCatalogues().empty());
        EXPECT_EQ(store->GetDownloadSize("CDN").Size(), 0u);
        EXPECT_EQ(Str(store->LoadBytes("Table/B.bytes").data), std::string(3000, 'b'));

        // Clearing one label leaves the other bundle cached: the size for "CDN" goes from 0 to
        // that of maps alone. The local source has no "Maps/M.json", so the load has nothing to
        // fall back on.
        EXPECT_TRUE(store->ClearDependencyCache("Maps").Succeeded());
        EXPECT_EQ(store->GetDownloadSize("CDN").Size(), maps_.size());
        EXPECT_EQ(store->LoadBytes("Maps/M.json").status, content::LoadStatus::NotFound);
        store->ClearAllCache();
        // The size is the full total and not a failure, so the store still has its catalogue after
        // the clearing. The count on the next line skips catalog.json and says nothing about that
        // file.
        EXPECT_EQ(store->GetDownloadSize("CDN").Size(), total);
        EXPECT_EQ(CachedBundleFiles(), 0u);
        EXPECT_EQ(Str(store->LoadBytes("Table/A.bytes").data), "old table A");
    }
}

// The catalogue stays right in each row while the maps bundle on the remote is damaged, so the
// download has to notice the mismatch itself and leave no file behind.
TEST_P(RemoteStoreTest, BadBundlesFailAndNothingEntersTheCache) {
    struct Row {
        const char* name;
        std::function<void()> fault;
    };
    // Each fault runs after the good bundle was written back. The rows cover no file, equal size
    // with other content, too few bytes and one byte too many.
    const std::vector<Row> rows = {
        {"missing bundle", [&] { fs::remove(remote_ / "maps.bundle"); }},
        {"wrong hash, same size", [&] {
             std::string bad = maps_;
             // Flipping one bit of the last byte keeps the length, so the size check passes and
             // the hash alone can tell.
             bad.back() ^= 1;
             WriteFile(remote_ / "maps.bundle", bad);
         }},
        {"shorter than the catalogue says", [&] { WriteFile(remote_ / "maps.bundle", maps_.substr(0, 100)); }},
        {"longer than the catalogue says", [&] { WriteFile(remote_ / "maps.bundle", maps_ + "x"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The cache goes first, so that a bundle or catalogue of the row before cannot answer.
        // Then the good bundle is restored, since the first row removes it and the others alter
        // it.
        fs::remove_all(cache_);
        WriteFile(remote_ / "maps.bundle", maps_);
        row.fault();
        auto store = Store();
        UpdateCatalogue(*store);
        auto download = store->DownloadDependencies("Maps");
        Run(*store, download);
        EXPECT_EQ(download.Status(), OperationStatus::Failed);
        EXPECT_FALSE(download.Error().empty());
        EXPECT_EQ(CachedBundleFiles(), 0u);
        // The whole bundle is still to be fetched, so the bytes of a failed attempt do not count
        // as cached.
        EXPECT_EQ(store->GetDownloadSize("Maps").Size(), maps_.size());
    }
}

// Damages a bundle after a good download and expects the same store to notice, to ask for that
// bundle alone and to repair it with a second download.
TEST_P(RemoteStoreTest, DamagedCacheFileCountsAsNotCached) {
    auto store = Store();
    UpdateCatalogue(*store);
    auto download = store->DownloadDependencies("CDN");
    Run(*store, download);
    ASSERT_TRUE(download.Succeeded());
    // The reference points into the store's current catalogue, so the catalogue must not be
    // updated before its last use below.
    const content::BundleInfo& maps = *store->CurrentCatalogue()->FindByName("maps");
    std::string damaged = ReadFile(store->CachePath(maps));
    // One changed byte and an unchanged size: a look at the length would not find it.
    damaged[10] ^= 0x55;
    WriteFile(store->CachePath(maps), damaged);
    // Moves the file time on by a second, so a check that goes by time sees a change even where
    // the file system's clock is too coarse to tell the two writes apart.
    fs::last_write_time(store->CachePath(maps), fs::last_write_time(store->CachePath(maps)) + 1s);
    EXPECT_FALSE(store->IsCached(maps));
    EXPECT_EQ(store->GetDownloadSize("CDN").Size(), maps_.size());
    auto again = store->DownloadDependencies("CDN");
    Run(*store, again);
    ASSERT_TRUE(again.Succeeded()) << again.Error();
    EXPECT_TRUE(store->IsCached(maps));
}

TEST_P(RemoteStoreTest, ARefusedCatalogueKeepsTheOldOne) {
    auto store = Store();
    UpdateCatalogue(*store);
    // The one bundle has no location, size or hash. The differing catalog.hash still makes the
    // check report an update, so the refusal comes in UpdateCatalogues.
    WriteFile(remote_ / "catalog.json", R"({"version": "v2", "bundles": [{"name": "x"}]})");
    WriteFile(remote_ / "catalog.hash", "v2");
    auto check = store->CheckForCatalogueUpdates();
    Run(*store, check);
    EXPECT_EQ(check.UpdatedCatalogues().size(), 1u);
    auto update = store->UpdateCatalogues();
    Run(*store, update);
    EXPECT_EQ(update.Status(), OperationStatus::Failed);
    EXPECT_NE(update.Error().find("\"location\" is missing"), std::string::npos) << update.Error();
    EXPECT_EQ(store->CurrentCatalogue()->version, catalogue_.version);
    // The cached copy is the old one too.
    auto next = Store();
    // The new store has a catalogue without any Update or check, so it can have come from the
    // cache alone. The refused text must therefore not have replaced that copy.
    ASSERT_NE(next->CurrentCatalogue(), nullptr);
    EXPECT_EQ(next->CurrentCatalogue()->version, catalogue_.version);
}

TEST_P(RemoteStoreTest, LocationTransformIsReadAtEachResolution) {
    // Bundles moved to another folder that only the transform knows.
    const fs::path moved = root_ / "moved";
    fs::create_directories(moved);
    // The bundle is moved away, not copied, so a download that ignored the transform would find
    // nothing at the old place.
    fs::rename(remote_ / "maps.bundle", moved / "maps.bundle");
    server_.ServeFolder("/moved/", moved);
    auto store = Store();
    UpdateCatalogue(*store);
    std::string base = OverHttp() ? server_.Url("/nowhere") : (root_ / "nowhere").string();
    // The lambda holds base by reference. Changing the string later changes what the transform
    // returns, without a second call of SetLocationTransform.
    store->SetLocationTransform([&](std::string_view id) {
        // Dropping just the "@" keeps the slash: with base "/tmp/r/moved", the location
        // "@/maps.bundle" becomes "/tmp/r/moved/maps.bundle".
        if (id.size() >= 2 && id[0] == '@' && id[1] == '/') return base + std::string(id.substr(1));
        return std::string(id);
    });
    const content::BundleInfo& maps = *store->CurrentCatalogue()->FindByName("maps");
    EXPECT_EQ(store->ResolveLocation(maps), base + "/maps.bundle");
    auto first = store->DownloadDependencies("Maps");
    Run(*store, first);
    // The first attempt must fail, which proves that the transform was used. The second one runs
    // on the same store and succeeds only if the location is resolved again.
    EXPECT_EQ(first.Status(), OperationStatus::Failed);
    base = OverHttp() ? server_.Url("/moved") : moved.string();
    EXPECT_EQ(store->ResolveLocation(maps), base + "/maps.bundle");
    auto second = store->DownloadDependencies("Maps");
    Run(*store, second);
    EXPECT_TRUE(second.Succeeded()) << second.Error();
}

// No catalogue is fetched here; the local source answers alone. Both loads wait for Update even
// though their data is in memory, which leaves time to release the second one before its callback
// is due.
TEST_P(RemoteStoreTest, AsyncLoadsRunTheirCallbackInUpdateUnlessReleased) {
    auto store = Store();
    std::string got;
    auto a = store->LoadAsync("Local/Only.txt", [&](const content::BytesResult& r) { got = Str(r.data); });
    int released = 0;
    auto b = store->LoadAsync("Local/Only.txt", [&](const content::BytesResult&) { ++released; });
    b.Release();
    EXPECT_FALSE(a.IsDone());
    EXPECT_EQ(got, "");
    store->Update();
    EXPECT_EQ(got, "local");
    // The result stays readable after the callback until the handle is released, and is null from
    // then on.
    ASSERT_NE(a.Result(), nullptr);
    EXPECT_TRUE(a.Result()->Ok());
    EXPECT_EQ(released, 0);
    a.Release();
    EXPECT_EQ(a.Result(), nullptr);
}

// The parameter is what OverHttp returns: false gives the "Directory" run and true the "Http" run.
INSTANTIATE_TEST_SUITE_P(DirectoryAndHttp, RemoteStoreTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Http" : "Directory"; });

// HTTP faults on the bundles: failure status and an empty cache.
TEST(RemoteStoreHttp, FaultsOfTheServerFailTheDownload) {
    const fs::path root = fs::temp_directory_path() / ("rk_remote_http_" + std::to_string(std::random_device{}()));
    // The body is far longer than the 5000 bytes after which one row cuts it, so that cut falls
    // inside the bundle.
    const std::string archive = content::WriteArchive({{"A.bin", std::string(20000, 'a')}});
    content::Catalogue c;
    c.bundles = {Bundle("a", archive, {"CDN"}, {"A.bin"})};
    c.version = content::CatalogueVersion(c);
    struct Row {
        const char* name;
        std::function<void(rk::testing::FakeHttpServer&)> fault;
        bool succeeds;
    };
    // The slow row is no fault: it must succeed, and it spreads the body over enough frames to
    // show progress between 0 and the total.
    const std::vector<Row> rows = {
        {"404", [](auto& s) { s.SetStatus("/cdn/a.bundle", 404); }, false},
        {"500", [](auto& s) { s.SetStatus("/cdn/a.bundle", 500); }, false},
        {"cut body", [](auto& s) { s.CutBodyAfter("/cdn/a.bundle", 5000); }, false},
        {"slow body", [](auto& s) { s.SetSlowBody("/cdn/a.bundle", 4000, 20ms); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // This folder is the cache itself, so it is emptied for each row. The server is new for
        // each row as well, and no fault carries over.
        fs::remove_all(root);
        rk::testing::FakeHttpServer server;
        // No catalog.hash is served here, so UpdateCatalogues has to manage with the JSON alone.
        server.Serve("/cdn/catalog.json", content::WriteCatalogue(c));
        server.Serve("/cdn/a.bundle", archive);
        row.fault(server);
        content::RemoteStoreSettings s;
        // This base ends in a slash while the fixture's does not; both forms have to work.
        s.base = server.Url("/cdn/");
        s.cacheDir = root;
        RemoteStore store(s);
        auto update = store.UpdateCatalogues();
        while (!update.IsDone()) store.Update();
        ASSERT_TRUE(update.Succeeded()) << update.Error();
        auto download = store.DownloadDependencies("CDN");
        std::vector<std::uint64_t> seen;
        while (!download.IsDone()) {
            store.Update();
            seen.push_back(download.DownloadedBytes());
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_EQ(download.Succeeded(), row.succeeds) << download.Error();
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        if (row.succeeds) {
            EXPECT_EQ(download.DownloadedBytes(), archive.size());
            // Progress rose through values between 0 and the total.
            EXPECT_GT(std::count_if(seen.begin(), seen.end(), [&](auto n) { return n > 0 && n < archive.size(); }), 0);
            EXPECT_EQ(Str(store.LoadBytes("A.bin").data), std::string(20000, 'a'));
        } else {
            EXPECT_FALSE(store.IsCached(c.bundles[0]));
            // Exactly one entry may remain, so a partial download under any other name fails the
            // row too.
            EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);  // catalog.json
        }
    }
    fs::remove_all(root);
}

TEST(Catalogue, RefusesBadDocumentsWithTheirReason) {
    const std::string sha(64, 'a');
    auto doc = [&](const std::string& bundle) { return R"({"version":"v","bundles":[)" + bundle + "]}"; };
    // Size and addresses go in as raw JSON, without quotes added, so that a row can pass -1, 1.5
    // or [7] and reach the type checks.
    auto bundle = [&](const std::string& name, const std::string& location, const std::string& size,
                      const std::string& addresses) {
        return R"({"name":")" + name + R"(","location":")" + location + R"(","size":)" + size + R"(,"sha256":")" +
               sha + R"(","labels":["CDN"],"addresses":)" + addresses + "}";
    };
    const std::string good = bundle("a", "@/a.bundle", "10", R"(["X/a.bytes"])");
    // The helpers must give a valid document first. Otherwise the rows below could be refused for
    // a slip in the helpers and not for their own defect.
    ASSERT_TRUE(content::ParseCatalogue(doc(good)).catalogue) << content::ParseCatalogue(doc(good)).error;
    struct Row {
        std::string text;
        std::string reason;
    };
    // In the two rows on duplicates the second bundle differs from the good one in all but the
    // repeated part: name "a" with another location, or address "X/a.bytes" under name "b". The
    // reason is a piece of the message, not the whole of it.
    const std::vector<Row> rows = {
        {"{", "not JSON"},
        {"[]", "not a JSON object"},
        {R"({"bundles":[]})", "\"version\" is missing"},
        {R"({"version":"","bundles":[]})", "version is empty"},
        {R"({"version":"v","bundles":{}})", "\"bundles\" has the wrong type"},
        {doc(bundle("a", "@/a.bundle", "-1", "[]")), "\"size\" has the wrong type"},
        {doc(bundle("a", "@/a.bundle", "1.5", "[]")), "\"size\" has the wrong type"},
        {doc(bundle("a", "@/a.bundle", "99999999999999", "[]")), "size is out of range"},
        {doc(bundle("a/b", "@/a.bundle", "1", "[]")), "the name must be"},
        {doc(good + "," + bundle("a", "@/b.bundle", "1", "[]")), "the name is used twice"},
        {doc(good + "," + bundle("b", "@/b.bundle", "1", R"(["X/a.bytes"])")), "listed twice"},
        {doc(bundle("a", "@/a.bundle", "1", R"(["../up"])")), "climbs out"},
        {doc(bundle("a", "@/a.bundle", "1", R"(["/abs"])")), "is absolute"},
        {doc(bundle("a", "@/a.bundle", "1", R"([7])")), "not a string"},
        {doc(bundle("a", "@/../../etc/passwd", "1", "[]")), "location"},
        {doc(bundle("a", "/etc/passwd", "1", "[]")), "location"},
        {doc(R"({"name":"a","location":"a","size":1,"sha256":"XYZ","labels":[],"addresses":[]})"), "sha256"},
        {doc(R"({"name":"a","location":"a","size":1,"sha256":")" + sha + R"(","labels":[""],"addresses":[]})"),
         "label"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        content::CatalogueParse p = content::ParseCatalogue(row.text);
        EXPECT_FALSE(p.catalogue);
        EXPECT_NE(p.error.find(row.reason), std::string::npos) << p.error;
    }
}

TEST(Catalogue, WrittenDocumentParsesBack) {
    content::Catalogue c;
    c.bundles = {{"t", "@/t.bundle", 3, std::string(64, 'f'), {"CDN", "X"}, {"A/b.c"}}};
    c.version = content::CatalogueVersion(c);
    auto p = content::ParseCatalogue(content::WriteCatalogue(c));
    ASSERT_TRUE(p.catalogue) << p.error;
    // Comparing the written texts covers every field the writer puts out, with no need to compare
    // the structures.
    EXPECT_EQ(content::WriteCatalogue(*p.catalogue), content::WriteCatalogue(c));
    // The version was first computed while the field was empty and is now computed with it filled,
    // so equality also shows that the field does not feed into its own value.
    EXPECT_EQ(content::CatalogueVersion(*p.catalogue), c.version);
}

TEST(BundleArchive, ReadsBackAndBoundsDamagedIndexes) {
    const std::string archive = content::WriteArchive({{"a/x.txt", "hello"}, {"b.bin", std::string(3, '\0')}});
    {
        std::istringstream in(archive);
        auto read = content::ReadArchiveIndex(in, archive.size());
        ASSERT_TRUE(read.index) << read.error;
        // The buffer is used for both reads. The size of 3 after the second shows that it is
        // replaced, as appending to "hello" would give 8.
        std::vector<std::uint8_t> out;
        std::string error;
        ASSERT_TRUE(content::ReadArchiveEntry(in, *read.index, *read.index->Find("a/x.txt"), out, error));
        EXPECT_EQ(Str(out), "hello");
        ASSERT_TRUE(content::ReadArchiveEntry(in, *read.index, *read.index->Find("b.bin"), out, error));
        EXPECT_EQ(out.size(), 3u);
    }
    // Writes the lowest n bytes of v, lowest byte first: le(2000, 2) is 2000 = 0x07D0, so the
    // bytes D0 07.
    auto le = [](std::uint64_t v, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        return s;
    };
    // An index entry is the address length in 2 bytes, the address, then offset and length in 8
    // bytes each; for "x" that is 2 + 1 + 8 + 8 = 19 bytes.
    auto entry = [&](const std::string& address, std::uint64_t offset, std::uint64_t length) {
        return le(address.size(), 2) + address + le(offset, 8) + le(length, 8);
    };
    struct Row {
        std::string bytes;
        std::string reason;
    };
    // Each row breaks off or lies at a later point than the header before it. In the last two,
    // offset plus length overflows 64 bits: 2 + 0xffffffffffffffff wraps to 1, which would seem to
    // fit in the 4 data bytes, and the other sum wraps to 0x10. A bounds check that simply adds
    // the two would be fooled.
    const std::vector<Row> rows = {
        {"", "not an archive"},
        {"RKB2" + le(0, 4), "not an archive"},
        {"RKB1" + le(1, 2), "cut in the header"},
        {"RKB1" + le(0xffffffff, 4), "entries"},
        {"RKB1" + le(1, 4), "cut in entry 0"},
        {"RKB1" + le(1, 4) + le(0, 2), "address length 0"},
        {"RKB1" + le(1, 4) + le(2000, 2), "address length 2000"},
        {"RKB1" + le(1, 4) + entry("../x", 0, 0), "climbs out"},
        {"RKB1" + le(2, 4) + entry("x", 0, 0) + entry("x", 0, 0), "listed twice"},
        {"RKB1" + le(1, 4) + entry("x", 0, 5) + "abcd", "outside the data"},
        {"RKB1" + le(1, 4) + entry("x", 2, 0xffffffffffffffffull) + "abcd", "outside the data"},
        {"RKB1" + le(1, 4) + entry("x", 0xfffffffffffffff0ull, 0x20) + "abcd", "outside the data"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reason);
        std::istringstream in(row.bytes);
        auto read = content::ReadArchiveIndex(in, row.bytes.size());
        EXPECT_FALSE(read.index);
        EXPECT_NE(read.error.find(row.reason), std::string::npos) << read.error;
    }
}

}  // namespace
