/*
 * Checks that the directory and memory sources serve the same bytes and report the same failures
 * for the same addresses. The directory tests run on a small tree of real files that the fixture
 * builds anew for each test, with one file placed outside the content root as bait. Two tests
 * cover LoadBuffer: one follows its vector through loads of different sizes, the other follows a
 * mapping until a later load lets it go.
 */
#include "platform/content/ContentSource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

class DirectorySourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A random suffix keeps test runs that share the temporary directory out of each other's
        // files.
        root_ = fs::temp_directory_path() / ("rk_content_" + std::to_string(std::random_device{}()));
        fs::create_directories(root_ / "content" / "Table");
        Write(root_ / "content" / "Table" / "TableList.txt", "Config\r\nLanguage\n");
        // The length is given because the data holds zero bytes; built from the literal alone, the
        // string would end after the first byte.
        Write(root_ / "content" / "Table" / "Config.bytes", std::string("\x01\x00\x00\x00\xFF", 5));
        Write(root_ / "content" / "Empty.bytes", "");
        // Lies beside "content", not in it, so a source rooted at "content" could reach it only by
        // an address that climbs.
        Write(root_ / "secret.txt", "outside");
    }
    void TearDown() override { fs::remove_all(root_); }
    static void Write(const fs::path& p, const std::string& data) {
        // The temporary stream closes at the end of the statement, so the data is in the file
        // before a test reads it.
        std::ofstream(p, std::ios::binary) << data;
    }
    fs::path root_;
};

TEST_F(DirectorySourceTest, LoadsTextAndBytesByAddress) {
    content::DirectorySource source(root_ / "content");
    const auto text = source.LoadText("Table/TableList.txt");
    ASSERT_TRUE(text.Ok()) << text.error;
    EXPECT_EQ(text.data, "Config\r\nLanguage\n");

    const auto bytes = source.LoadBytes("Table/Config.bytes");
    ASSERT_TRUE(bytes.Ok()) << bytes.error;
    // Zero bytes and 0xFF must come through unchanged, which a read in text mode or up to a
    // terminator would not ensure.
    EXPECT_EQ(bytes.data, (std::vector<std::uint8_t>{1, 0, 0, 0, 0xFF}));

    // Backslashes separate as slashes do; an empty asset is an asset.
    EXPECT_TRUE(source.LoadBytes("Table\\Config.bytes").Ok());
    const auto empty = source.LoadBytes("Empty.bytes");
    ASSERT_TRUE(empty.Ok());
    EXPECT_TRUE(empty.data.empty());
}

TEST_F(DirectorySourceTest, MissingAssetsAndDirectoriesAreNotFound) {
    content::DirectorySource source(root_ / "content");
    // A missing file, a directory with and without a trailing slash, and a path whose parents are
    // missing too: all well-formed addresses, so the status must be NotFound and not
    // InvalidAddress or ReadError.
    for (const char* address : {"Table/Nope.bytes", "Table", "Table/", "nothing/at/all"}) {
        const auto r = source.LoadBytes(address);
        EXPECT_EQ(r.status, content::LoadStatus::NotFound) << address;
        EXPECT_FALSE(r.error.empty());
    }
}

TEST_F(DirectorySourceTest, RefusesAddressesThatLeaveTheRoot) {
    content::DirectorySource source(root_ / "content");
    content::MemorySource memory;
    // An asset is stored under a climbing address on purpose: the refusal must come from the
    // address check, even where a lookup would succeed.
    memory.AddText("../secret.txt", "never served");
    const std::string absolute = (root_ / "secret.txt").string();
    // "Table/.." would end inside the root, yet is refused, as any whole ".." segment is. The last
    // address gets an explicit length so that its zero byte reaches the check; as a plain literal
    // it would be just "a", an acceptable name.
    for (const std::string& address :
         {std::string(""), absolute, std::string("/etc/passwd"), std::string("\\secret.txt"), std::string("C:secret.txt"),
          std::string("../secret.txt"), std::string("Table/../../secret.txt"), std::string("Table\\..\\..\\secret.txt"),
          std::string(".."), std::string("Table/.."), std::string("a\0b", 3)}) {
        EXPECT_EQ(source.LoadBytes(address).status, content::LoadStatus::InvalidAddress) << address;
        EXPECT_EQ(source.LoadText(address).status, content::LoadStatus::InvalidAddress) << address;
        EXPECT_EQ(memory.LoadBytes(address).status, content::LoadStatus::InvalidAddress) << address;
    }
    // Dots that are not a whole ".." segment are ordinary names.
    EXPECT_FALSE(content::CheckAddress("Table/..hidden/x..bytes").has_value());
    // A "." segment does not climb, so it is accepted.
    EXPECT_FALSE(content::CheckAddress("./Table/Config.bytes").has_value());
}

// Loading into one buffer, as the table loader does: the bytes of each asset in the buffer, the
// vector grown only for a larger asset, failures reported as LoadBytes reports them. A directory
// reads into the buffer itself (or maps a large file); any other source goes through LoadBytes.
TEST_F(DirectorySourceTest, LoadsIntoOneGrowingBuffer) {
    // 300 bytes is far below kMapBytes, so the directory source reads this file into the vector
    // and both sources can be held to the same expectations.
    Write(root_ / "content" / "Big.bytes", std::string(300, 'b'));
    content::DirectorySource directory(root_ / "content");
    content::MemorySource memory;
    memory.Add("Table/Config.bytes", {1, 0, 0, 0, 0xFF});
    memory.Add("Big.bytes", std::vector<std::uint8_t>(300, 'b'));
    memory.Add("Empty.bytes", {});
    // The casts give both pointers the base type; a braced list needs one common type to be
    // deduced.
    for (content::IContentSource* source : {static_cast<content::IContentSource*>(&directory), static_cast<content::IContentSource*>(&memory)}) {
        content::LoadBuffer buffer;
        const auto big = source->LoadBytesInto("Big.bytes", buffer);
        ASSERT_TRUE(big.Ok()) << big.error;
        EXPECT_EQ(std::string(big.data.begin(), big.data.end()), std::string(300, 'b'));
        // Exactly 300: the vector is grown to the size of the asset, with nothing added.
        EXPECT_EQ(buffer.Capacity(), 300u);
        // Kept only to compare addresses. The bytes behind `big` are replaced by the next load
        // into this buffer.
        const std::uint8_t* storage = big.data.data();

        const auto small = source->LoadBytesInto("Table/Config.bytes", buffer);
        ASSERT_TRUE(small.Ok()) << small.error;
        EXPECT_EQ(std::vector<std::uint8_t>(small.data.begin(), small.data.end()), (std::vector<std::uint8_t>{1, 0, 0, 0, 0xFF}));
        // Rules out a source that swaps its own vector into the buffer: the bytes would be right,
        // but the memory would be new.
        EXPECT_EQ(small.data.data(), storage);  // no new memory for a smaller asset
        EXPECT_EQ(buffer.Capacity(), 300u);

        const auto empty = source->LoadBytesInto("Empty.bytes", buffer);
        ASSERT_TRUE(empty.Ok());
        // An empty asset succeeds with an empty view, which sets it apart from the failures below.
        EXPECT_TRUE(empty.data.empty());

        const auto missing = source->LoadBytesInto("Table/Nope.bytes", buffer);
        EXPECT_EQ(missing.status, content::LoadStatus::NotFound);
        EXPECT_FALSE(missing.error.empty());
        EXPECT_EQ(source->LoadBytesInto("../secret.txt", buffer).status, content::LoadStatus::InvalidAddress);
    }
}

// A large file is mapped, not copied: its bytes as they are in the file, the vector untouched,
// and the mapping let go by the next load (a small file read into the vector after it).
TEST_F(DirectorySourceTest, MapsLargeFiles) {
    // 65536 + 12345 = 77881 bytes: over the mapping threshold, and not a multiple of the usual
    // 4096-byte page, so the view must end at the file's size and not at the end of the last page.
    std::string large(content::DirectorySource::kMapBytes + 12345, '\0');
    // Values that change from byte to byte (0, 16, 32, 49 for the first four), so a shifted or
    // repeated part would show in the comparison.
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>((i * 131) >> 3);
    Write(root_ / "content" / "Large.bytes", large);
    content::DirectorySource directory(root_ / "content");
    content::LoadBuffer buffer;
    const auto mapped = directory.LoadBytesInto("Large.bytes", buffer);
    ASSERT_TRUE(mapped.Ok()) << mapped.error;
    EXPECT_EQ(std::string(mapped.data.begin(), mapped.data.end()), large);
    EXPECT_TRUE(buffer.HoldsMapping());
    // The buffer is new and nothing was read, so its vector is still empty.
    EXPECT_EQ(buffer.Capacity(), 0u);
    const auto small = directory.LoadBytesInto("Table/Config.bytes", buffer);
    ASSERT_TRUE(small.Ok()) << small.error;
    // `mapped.data` points into the mapping that is gone by now; that is why it was compared
    // before this load.
    EXPECT_FALSE(buffer.HoldsMapping());
    EXPECT_EQ(directory.LoadBytes("Table/Config.bytes").data, std::vector<std::uint8_t>(small.data.begin(), small.data.end()));
    // A failed load holds nothing either.
    ASSERT_TRUE(directory.LoadBytesInto("Large.bytes", buffer).Ok());
    // The large file is loaded again first, so there is a mapping for the failed load to drop.
    EXPECT_EQ(directory.LoadBytesInto("Nope.bytes", buffer).status, content::LoadStatus::NotFound);
    EXPECT_FALSE(buffer.HoldsMapping());
}

TEST(MemorySourceTest, ServesAddedAssets) {
    content::MemorySource source;
    source.AddText("Table/TableList.txt", "Config");
    source.Add("Table/Config.bytes", {0, 0, 0, 0});
    EXPECT_EQ(source.LoadText("Table/TableList.txt").data, "Config");
    EXPECT_EQ(source.LoadBytes("Table/Config.bytes").data.size(), 4u);
    source.Remove("Table/Config.bytes");
    // A removed address reports the same status as one that was never added.
    EXPECT_EQ(source.LoadBytes("Table/Config.bytes").status, content::LoadStatus::NotFound);
}

}  // namespace
