/*
 * Tests how atlases are loaded, how sprites are looked up and cached, which atlas a reward uses,
 * and how table rows become sprites and prefab paths. The content is an in-memory store that
 * counts reads, filled by the fixture before a test first asks for AtlasManager, whose start-up
 * already loads atlases. Log captures are opened before the step whose messages they check. The
 * last test replaces the store with the built sample pack on disk and is skipped when that pack is
 * absent.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "client/Scene/SceneBridge.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/Paths.h"
#include "client/System/Utilities/Sprites.h"
#include "platform/base/Log.h"
#include "platform/content/ContentSource.h"
#include "platform/engine/ContentProvider.h"
#include "tables/CosmeticsTables.h"
#include "tables/UnitTables.h"
#include "tables/tests/TableLoad.h"

namespace {

using Type = AtlasManager::eAtlasTypes;
using rk::tables::testing::LoadRows;

// Builds just the start of a PNG: the signature and an IHDR chunk carrying the size. There is no
// pixel data, and the bytes after the size stay 0.
std::vector<std::uint8_t> Png(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> b(33, 0);
    const std::uint8_t head[16] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::size_t i = 0; i < 16; ++i) b[i] = head[i];
    // Writes both sizes with the highest byte first, as PNG requires: a width of 64 becomes 0, 0,
    // 0, 64 and 256 becomes 0, 0, 1, 0.
    for (int i = 0; i < 4; ++i) {
        b[16 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(w >> (8 * (3 - i)));
        b[20 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(h >> (8 * (3 - i)));
    }
    return b;
}

// A memory store that counts the reads of each address.
class CountingSource : public content::IContentSource {
public:
    // Filled directly by the tests; adding content does not count as a read.
    content::MemorySource store;
    std::map<std::string, int, std::less<>> reads;
    content::BytesResult LoadBytes(std::string_view address) override {
        // Counted before the load, so a request for an address that is not in the store counts
        // too. The failed-load checks depend on that.
        ++reads[std::string(address)];
        return store.LoadBytes(address);
    }
};

// An atlas of one-pixel-wide sprites with these names.
void AddAtlas(CountingSource& source, Type type, const std::vector<std::string>& names) {
    // The sheet is named after the atlas file and stored in the same folder:
    // "Graphics/Atlas/UI/Atlas_Ingame.spriteatlas" gets the sheet "Atlas_Ingame.spriteatlas.png"
    // beside it.
    const std::string address = AtlasManager::GetAtlasAddress(type);
    const std::string sheet = address.substr(address.rfind('/') + 1) + ".png";
    std::string doc = "sheet " + sheet + "\n";
    for (std::size_t i = 0; i < names.size(); ++i)
        doc += "sprite " + names[i] + " " + std::to_string(i) + " 0 1 1 0 0 0 0 0 0\n";
    source.store.Add(address.substr(0, address.rfind('/') + 1) + sheet, Png(64, 1));
    source.store.AddText(address, doc);
}

// Gives each test a fresh store and read counter, with the engine's resources reading from it.
class AtlasTest : public clienttest::CoreFixture {
protected:
    AtlasTest() : source(std::make_shared<CountingSource>()) {
        // UI_Outgame and UI_UnitSkin both hold an "IconSmall_Gold", so a test can tell which atlas
        // a sprite came from. UI_SkillIcon and the background atlases are not added, which
        // provides the failing loads.
        AddAtlas(*source, Type::UI_Outgame,
                 {"IconSmall_Gold", "IconSmall_Diamond", "IconSmall_BattlePoint", "IconSmall_BattleChip",
                  "IconSmall_PowerStoneDust", "Badge_1"});
        AddAtlas(*source, Type::UI_UnitSkin, {"IconSmall_Gold", "Skin_1010001"});
        AddAtlas(*source, Type::UI_Profile, {"ProfileIcon_Default", "KillMarker_1"});
        AddAtlas(*source, Type::UI_UnitFrame, {"Frame_1"});
        AddAtlas(*source, Type::UI_Emoticon, {"Emoticon_1"});
        AddAtlas(*source, Type::UI_Ingame, {"NPC_7", "ingame_bronzeshield_icon", "ingame_silvershield_icon",
                                            "ingame_goldshield_icon", "ingame_diamondshield_icon"});
        // Must happen before the first AtlasManager::Instance(), because the manager loads its
        // start-up atlases through this provider.
        eng.GetResources().SetProvider(std::make_shared<engine::ContentResourceProvider>(source));
    }
    // The release hook and the tables are global, so they are reset here to keep one test's state
    // out of the next.
    ~AtlasTest() override {
        SceneBridge::ReleaseSpriteCache = nullptr;
        Tables::Clear();
    }
    std::shared_ptr<CountingSource> source;
};

TEST_F(AtlasTest, StartUpLoadsSixAtlasesAndAFailedLoadIsStoredOnce) {
    // Opened before the manager exists so that it catches the start-up messages.
    rk::LogCapture capture;
    AtlasManager* atlases = AtlasManager::Instance();
    ASSERT_NE(atlases, nullptr);
    for (Type t : {Type::UI_Emoticon, Type::UI_Profile, Type::UI_UnitFrame, Type::UI_UnitSkin, Type::UI_Outgame})
        EXPECT_TRUE(atlases->ExistSpriteAtlas(AtlasManager::GetAtlasAddress(t))) << AtlasManager::AtlasTypeName(t);
    // The skill icons are not in the store: logged with their own message.
    EXPECT_TRUE(capture.Contains("Atlas_SkillIcon 아틀라스 로딩 오류 : Graphics/Atlas/UI/Atlas_SkillIcon.spriteatlas"));
    EXPECT_FALSE(capture.Contains("Atlas_Outgame 아틀라스 로딩 오류"));
    // Loaded only when asked for.
    const std::string ingame = AtlasManager::GetAtlasAddress(Type::UI_Ingame);
    // UI_Ingame is in the store but has not been read yet, so the single read counted below comes
    // from RequestAtlas.
    EXPECT_EQ(source->reads.count(ingame), 0u);
    EXPECT_EQ(atlases->GetSpriteFromAtlasType(Type::UI_Ingame, "NPC_7", false), nullptr);  // atlas not loaded yet
    std::shared_ptr<engine::SpriteAtlas> got;
    // The callback has run by the time RequestAtlas returns here, so got can be checked on the
    // next line.
    atlases->RequestAtlas(ingame, [&](std::shared_ptr<engine::SpriteAtlas> a) { got = std::move(a); });
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->sprites.size(), 5u);
    EXPECT_EQ(source->reads[ingame], 1);

    // A failed load stays stored: the next requests do not read the store again.
    const std::string skill = AtlasManager::GetAtlasAddress(Type::UI_SkillIcon);
    // This one read is the failed attempt at start-up. The three requests below each call back
    // with null and leave the count at 1.
    EXPECT_EQ(source->reads[skill], 1);
    int calls = 0;
    for (int i = 0; i < 3; ++i)
        atlases->RequestAtlas(skill, [&](std::shared_ptr<engine::SpriteAtlas> a) {
            EXPECT_EQ(a, nullptr);
            ++calls;
        });
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(source->reads[skill], 1);
    EXPECT_FALSE(atlases->ExistSpriteAtlas(skill));
    // An address that was never requested gives null.
    EXPECT_EQ(atlases->GetSpriteAtlas("Graphics/Atlas/UI/None.spriteatlas"), nullptr);
    // A key cached as another kind of asset is a failed load, not a throw.
    source->store.AddText("Graphics/Atlas/Text.txt", "x");
    // Loading the text first puts it in the resource cache under this key, so the request below
    // meets an asset that is not an atlas. It also passes no callback.
    ASSERT_NE(eng.GetResources().Load("Graphics/Atlas/Text.txt"), nullptr);
    atlases->RequestAtlas("Graphics/Atlas/Text.txt", nullptr);
    EXPECT_FALSE(atlases->ExistSpriteAtlas("Graphics/Atlas/Text.txt"));
}

TEST_F(AtlasTest, AtlasRows) {
    EXPECT_EQ(AtlasManager::GetAtlasAddress(Type::UI_Emoticon), "Graphics/Atlas/UI/Atlas_Icon_Emoticon.spriteatlas");
    EXPECT_EQ(AtlasManager::GetAtlasAddress(Type::UI_Ingame), "Graphics/Atlas/UI/Atlas_Ingame.spriteatlas");
    EXPECT_EQ(AtlasManager::GetAtlasAddress(Type::BG_Skill), "Graphics/Atlas/Background/Atlas_SkillBg.spriteatlas");
    // Values without an address of their own fall back to the common atlas.
    for (std::int32_t v : {11, 12, -1})
        EXPECT_EQ(AtlasManager::GetAtlasAddress(static_cast<Type>(v)), "Art/UIAtlas/atlas_common.spriteatlas") << v;

    struct Case {
        RewardType reward;
        const char* name;
        Type atlas;
    };
    // The same icon name leads to different atlases depending on the reward: "IconSmall_Gold" is
    // taken from UI_UnitSkin for a pilot but from UI_Outgame for a currency. The value 99 stands
    // for an unlisted reward type and falls back to UI_Outgame.
    const Case rewards[] = {
        {RewardType::Skin, "IconSmall/IconSmall_Gold", Type::UI_Outgame},
        {RewardType::Skin, "Skin_1010001", Type::UI_UnitSkin},
        {RewardType::Pilot, "IconSmall_Gold", Type::UI_UnitSkin},  // "IconSmall/" is what picks the lobby atlas
        {RewardType::PilotExp, "IconSmall/IconSmall_Diamond", Type::UI_Outgame},
        {RewardType::Robot, "Skin_1010001", Type::UI_UnitSkin},
        {RewardType::RobotPart, "Skin_1010001", Type::UI_UnitSkin},
        {RewardType::Frame, "Frame_1", Type::UI_UnitFrame},
        {RewardType::Emoticon, "Emoticon_1", Type::UI_Emoticon},
        {RewardType::ProfileIcon, "ProfileIcon_Default", Type::UI_Profile},
        {RewardType::KillMarker, "KillMarker_1", Type::UI_Profile},
        {RewardType::Badge, "Badge_1", Type::UI_Outgame},
        {RewardType::Currency, "IconSmall_Gold", Type::UI_Outgame},
        {RewardType::PassPoint, "IconSmall_Gold", Type::UI_Outgame},
        {static_cast<RewardType>(99), "IconSmall_Gold", Type::UI_Outgame},
    };
    AtlasManager* atlases = AtlasManager::Instance();
    ASSERT_NE(atlases, nullptr);
    for (const Case& c : rewards) {
        EXPECT_EQ(AtlasManager::AtlasTypeOfReward(c.reward, c.name), c.atlas) << c.name;
        const auto sprite = atlases->GetSpriteFromRewardType(c.reward, c.name);
        ASSERT_NE(sprite, nullptr) << c.name;
        const auto atlas = atlases->GetSpriteAtlas(AtlasManager::GetAtlasAddress(c.atlas));
        const std::string name = c.name;
        // Compares the sprite objects, since a non-null result alone could come from the wrong
        // atlas. The name is cut after its last slash: "IconSmall/IconSmall_Gold" is looked up as
        // "IconSmall_Gold".
        EXPECT_EQ(sprite, atlas->GetSprite(name.substr(name.rfind('/') + 1))) << c.name;  // from that atlas
    }
}

TEST_F(AtlasTest, TheCacheKeysTheNameAsPassedAndKeepsMissesUntilReleased) {
    AtlasManager* atlases = AtlasManager::Instance();
    ASSERT_NE(atlases, nullptr);
    // The checks below count from this baseline, so lookups made earlier do not matter.
    const std::size_t before = atlases->AtlasLookups();
    const auto a = atlases->GetSpriteFromAtlasType(Type::UI_Outgame, "IconSmall/IconSmall_Gold");
    const auto b = atlases->GetSpriteFromAtlasType(Type::UI_Outgame, "IconSmall/IconSmall_Gold");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    // Two requests, one lookup: the second was answered from the cache.
    EXPECT_EQ(atlases->AtlasLookups(), before + 1);
    EXPECT_EQ(atlases->SpriteCacheCount(), 1u);
    // The same sprite under a shorter name is a new cache entry, because the key is the name as
    // passed. With the two mixed-separator names that follow, the cache reaches 4 entries and 4
    // lookups.
    EXPECT_EQ(atlases->GetSpriteFromAtlasType(Type::UI_Outgame, "IconSmall_Gold"), a);
    // Whichever separator comes last ends the folder part, so both orders of "\" and "/" reach the
    // same sprite.
    EXPECT_EQ(atlases->GetSpriteFromAtlasType(Type::UI_Outgame, "Art\\IconSmall/IconSmall_Gold"), a);  // "\" then "/"
    EXPECT_EQ(atlases->GetSpriteFromAtlasType(Type::UI_Outgame, "IconSmall/Art\\IconSmall_Gold"), a);
    EXPECT_EQ(atlases->SpriteCacheCount(), 4u);
    EXPECT_EQ(atlases->AtlasLookups(), before + 4);
    {
        rk::LogCapture capture;
        EXPECT_EQ(atlases->GetSpriteFromAtlasType(Type::UI_Outgame, "Icons/IconSmall_Nothing"), nullptr);
        EXPECT_TRUE(capture.Contains("아틀라스 : UI_Outgame, 존재하지 않는 Sprite 생성 요청 : IconSmall_Nothing"));
    }
    {
        rk::LogCapture capture;
        EXPECT_EQ(atlases->GetSpriteFromAtlasType(Type::UI_Outgame, "Icons/IconSmall_Nothing"), nullptr);
        EXPECT_FALSE(capture.Contains("존재하지 않는 Sprite"));  // the cached miss is not logged again
        EXPECT_EQ(atlases->GetSpriteFromAtlasType(Type::UI_UnitSkin, "Nothing", false), nullptr);
        EXPECT_FALSE(capture.Contains("존재하지 않는 Sprite"));  // not asked to log
    }
    EXPECT_NE(atlases->GetSpriteFromAtlasType(Type::UI_UnitSkin, "IconSmall_Gold"), a);  // another atlas's sprite
    // The four names for the gold icon, the missing name in UI_Outgame, and two entries for
    // UI_UnitSkin, one of them a miss.
    EXPECT_EQ(atlases->SpriteCacheCount(), 7u);

    atlases->ReleaseSpriteCache(Type::UI_UnitSkin);
    // Releasing one atlas type drops its two entries, the miss included, and keeps the five of
    // UI_Outgame.
    EXPECT_EQ(atlases->SpriteCacheCount(), 5u);
    // The scene change's release step empties the cache once installed.
    RegisterSystemUtilities();
    // The hook is a global function that is set by RegisterSystemUtilities, so it has to be
    // registered before it can be called.
    ASSERT_TRUE(SceneBridge::ReleaseSpriteCache);
    SceneBridge::ReleaseSpriteCache();
    EXPECT_EQ(atlases->SpriteCacheCount(), 0u);
    const std::size_t lookups = atlases->AtlasLookups();
    // Emptying the cache does not unload the atlas: the same sprite object comes back at the price
    // of one new lookup.
    EXPECT_EQ(atlases->GetSpriteFromAtlasType(Type::UI_Outgame, "IconSmall/IconSmall_Gold"), a);  // the same sprite again
    EXPECT_EQ(atlases->AtlasLookups(), lookups + 1);
}

TEST_F(AtlasTest, TheAsynchronousFormLooksTheNameUpAsGiven) {
    AtlasManager* atlases = AtlasManager::Instance();
    ASSERT_NE(atlases, nullptr);
    std::shared_ptr<engine::Sprite> got;
    bool loaded = false;
    // UI_Ingame has not been requested in this test, so this call also loads the atlas. The load
    // handle and the sprite arrive through separate callbacks.
    atlases->LoadSpriteFromAtlas(
        Type::UI_Ingame, "NPC_7", [&](std::shared_ptr<engine::Sprite> s) { got = std::move(s); },
        [&](const AtlasManager::AtlasLoadHandle& h) { loaded = h.Succeeded(); });
    EXPECT_TRUE(loaded);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->name, "NPC_7");
    EXPECT_EQ(atlases->SpriteCacheCount(), 0u);  // no cache
    rk::LogCapture capture;
    int calls = 0;
    // A missing sprite in a loaded atlas still calls back, with null, and logs the name with its
    // folder.
    atlases->LoadSpriteFromAtlas(Type::UI_Ingame, "Icons/NPC_7", [&](std::shared_ptr<engine::Sprite> s) {
        EXPECT_EQ(s, nullptr);  // no stripping
        ++calls;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(capture.Contains("아틀라스 : Graphics/Atlas/UI/Atlas_Ingame.spriteatlas, 존재하지 않는 Sprite 생성 요청 : Icons/NPC_7"));
    // Here the atlas itself is missing, so the sprite callback is not run and calls stays at 1.
    atlases->LoadSpriteFromAtlas(Type::BG_Mode, "X", [&](std::shared_ptr<engine::Sprite>) { ++calls; });
    EXPECT_EQ(calls, 1);  // a failed load calls nobody
    EXPECT_TRUE(capture.Contains(
        "존재하지 않는 아틀라스 생성 요청. atlasType : BG_Mode, atlasAddress : Graphics/Atlas/Background/Atlas_ModeBg.spriteatlas"));
}

TEST_F(AtlasTest, FixedSprites) {
    ProfileIconTableRow icon;
    icon.ProfileIconID = 3;
    icon.ProfileIcon_Resource = "ProfileIcon_Default";
    LoadRows<ProfileIconTable>({icon});
    AtlasManager* atlases = AtlasManager::Instance();
    ASSERT_NE(atlases, nullptr);
    // The shield and NPC icons live in UI_Ingame, which start-up does not load. Without this
    // request those lookups would find no sprite.
    atlases->RequestAtlas(AtlasManager::GetAtlasAddress(Type::UI_Ingame), nullptr);
    // Turns a null sprite into "none", so missing icons can be compared as text like the others.
    auto name = [](const std::shared_ptr<engine::Sprite>& s) { return s ? s->name : std::string("none"); };
    EXPECT_EQ(name(Sprites::CurrencyIcon(CurrencyType::Gold)), "IconSmall_Gold");
    // Paid and free diamonds share one sprite object.
    EXPECT_EQ(Sprites::CurrencyIcon(CurrencyType::PaidDiamond), Sprites::CurrencyIcon(CurrencyType::FreeDiamond));
    EXPECT_EQ(name(Sprites::CurrencyIcon(CurrencyType::FreeDiamond)), "IconSmall_Diamond");
    EXPECT_EQ(name(Sprites::CurrencyIcon(CurrencyType::HellPoint)), "IconSmall_BattlePoint");
    EXPECT_EQ(name(Sprites::CurrencyIcon(CurrencyType::BattleToken)), "IconSmall_BattleChip");
    EXPECT_EQ(name(Sprites::CurrencyIcon(CurrencyType::PowerStoneDust)), "IconSmall_PowerStoneDust");
    // The two ticket currencies have no icon.
    EXPECT_EQ(name(Sprites::CurrencyIcon(CurrencyType::NameChangeTicket)), "none");
    EXPECT_EQ(name(Sprites::CurrencyIcon(CurrencyType::PowerShotTicket)), "none");
    EXPECT_EQ(name(Sprites::ShieldIcon(1)), "ingame_bronzeshield_icon");
    EXPECT_EQ(name(Sprites::ShieldIcon(3)), "ingame_goldshield_icon");
    EXPECT_EQ(name(Sprites::ShieldIcon(4)), "ingame_diamondshield_icon");
    // Shield levels run from 1 to 4; the values on either side give no sprite.
    EXPECT_EQ(name(Sprites::ShieldIcon(0)), "none");
    EXPECT_EQ(name(Sprites::ShieldIcon(5)), "none");
    EXPECT_EQ(name(Sprites::NPCIcon(7)), "NPC_7");
    EXPECT_EQ(name(Sprites::ProfileIcon(3)), "ProfileIcon_Default");
    EXPECT_EQ(name(Sprites::ProfileIcon(4)), "none");  // no table row
    // The manager is destroyed at once and creation is then blocked, because Instance() could
    // otherwise make a new one. The lookup must cope with having no manager.
    eng.DestroyImmediate(&atlases->GetGameObject());
    SuperObject::PreventCreateBehaviours = true;
    EXPECT_EQ(name(Sprites::CurrencyIcon(CurrencyType::Gold)), "none");  // no manager
}

TEST_F(AtlasTest, PathRows) {
    PilotTableRow pilot;
    pilot.UnitId = 101;
    pilot.DefaultSkinId = 1010001;
    LoadRows<PilotTable>({pilot});
    RobotTableRow robot;
    robot.UnitId = 201;
    robot.DefaultSkinId = 2010001;
    LoadRows<RobotTable>({robot});
    // Builds one skin row. The split at 200 only suits the ids of this test, pilot 101 and robot
    // 201.
    auto skin = [](std::int32_t id, std::int32_t unit, std::string ingame, std::string outgame) {
        SkinTableRow s;
        s.Id = id;
        s.UnitId = unit;
        s.UnitType = unit < 200 ? UnitType::Pilot : UnitType::Robot;
        s.PrefabName_Ingame = std::move(ingame);
        s.PrefabName_Outgame = std::move(outgame);
        return s;
    };
    // The names mix backslashes and slashes on purpose of the checks below, which expect slashes
    // in every path. The last row climbs out of its folder and must be refused.
    LoadRows<SkinTable>({skin(1010001, 101, "Medusa\\Medusa", "Medusa\\Lobby\\Medusa"),
                         skin(1010081, 101, "Medusa/Medusa_Skin", "Medusa/Lobby/Medusa_Skin"),
                         skin(2010001, 201, "RapidFire\\RapidFire", "RapidFire\\Lobby"),
                         skin(2010002, 201, "..\\up", "..\\up")});
    KillMarkerTableRow marker;
    marker.Id = 5;
    marker.PrefabName = "Skull\\Skull_01";
    LoadRows<KillMarkerTable>({marker});

    using P = std::optional<std::string>;
    // got and want are both optional, so a path that must not exist is compared as nullopt in the
    // same loop.
    struct Case {
        const char* what;
        P got;
        P want;
    };
    // Skin 999 has no row, so pilot 101 falls back to its default 1010001, and "Medusa\Medusa"
    // becomes "Character/Pilot/Medusa/Medusa.prefab". A known skin is enough even when the unit is
    // unknown; nullopt comes when neither leads to a row.
    const Case cases[] = {
        {"pilot in-match", Paths::PilotIngame(101, 1010081), "Character/Pilot/Medusa/Medusa_Skin.prefab"},
        {"missing skin takes the default", Paths::PilotIngame(101, 999), "Character/Pilot/Medusa/Medusa.prefab"},
        {"pilot lobby, backslashes", Paths::PilotOutgame(101, 999), "Character/Pilot/Medusa/Lobby/Medusa.prefab"},
        {"robot in-match", Paths::RobotIngame(201, 2010001), "Character/Robot/RapidFire/RapidFire.prefab"},
        {"robot lobby default", Paths::RobotOutgame(201, 0), "Character/Robot/RapidFire/Lobby.prefab"},
        {"unit outgame of a pilot", Paths::UnitOutgame(101, 1010081), "Character/Pilot/Medusa/Lobby/Medusa_Skin.prefab"},
        {"unit outgame of a robot", Paths::UnitOutgame(201, 999), "Character/Robot/RapidFire/Lobby.prefab"},
        {"unknown unit, skin known", Paths::RobotOutgame(999, 2010001), "Character/Robot/RapidFire/Lobby.prefab"},
        {"unknown unit, skin unknown", Paths::PilotOutgame(999, 999), std::nullopt},
        {"climbing name refused", Paths::RobotOutgame(201, 2010002), std::nullopt},
        {"kill marker", Paths::KillMarker(5), "KillMarkers/Skull/Skull_01.prefab"},
        {"kill marker without a row", Paths::KillMarker(6), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    EXPECT_TRUE(Utilities::Unit::IsPilot(101));
    EXPECT_FALSE(Utilities::Unit::IsPilot(201));
    EXPECT_TRUE(Utilities::Unit::IsRobot(201));
    EXPECT_FALSE(Utilities::Unit::IsRobot(101));
    // With the tables gone, ids that worked above are no longer units and their paths become
    // nullopt instead of throwing.
    Tables::Clear();
    EXPECT_FALSE(Utilities::Unit::IsPilot(101));
    EXPECT_EQ(Paths::PilotOutgame(101, 1010001), std::nullopt);  // tables not loaded
    EXPECT_EQ(Paths::KillMarker(5), std::nullopt);
}

// The built sample pack's atlases: every address of the table (and the common atlas) loads,
// holding the sprite names the fixed lookups ask for.
TEST_F(AtlasTest, TheSamplePackHoldsTheAtlasesAndTheFixedSprites) {
    // The folder is fixed at build time by the macro.
    const auto dir = std::filesystem::path(RK_SAMPLE_CONTENT_DIR);
    // The sanitizer builds leave the content tools and the pack out.
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no built sample pack at " << dir;
    ASSERT_TRUE(std::filesystem::exists(dir / "Graphics/Atlas/UI/Atlas_Outgame.spriteatlas")) << dir;
    // Replaces the fixture's in-memory provider, again before the manager is first asked for, so
    // that start-up reads the pack.
    eng.GetResources().SetProvider(
        std::make_shared<engine::ContentResourceProvider>(std::make_shared<content::DirectorySource>(dir)));
    ProfileIconTableRow icon;
    icon.ProfileIconID = 1;
    icon.ProfileIcon_Resource = "icon_medusa";  // the sample's profile icon
    LoadRows<ProfileIconTable>({icon});
    // Stays open to the end of the test; the last check uses it to show that no lookup in between
    // reported a missing sprite or atlas.
    rk::LogCapture capture;
    AtlasManager* atlases = AtlasManager::Instance();
    ASSERT_NE(atlases, nullptr);
    EXPECT_FALSE(capture.Contains("아틀라스 로딩 오류"));
    // Value 11 has the common atlas address, as AtlasRows checks, so the loop covers the fallback
    // too. It also loads UI_Ingame, which the shield and NPC checks below need.
    for (std::int32_t t = 0; t <= 11; ++t) {
        const std::string address = AtlasManager::GetAtlasAddress(static_cast<Type>(t));
        atlases->RequestAtlas(address, nullptr);
        const auto atlas = atlases->GetSpriteAtlas(address);
        ASSERT_NE(atlas, nullptr) << address;
        EXPECT_FALSE(atlas->sprites.empty()) << address;
    }
    // The ticket currencies are left out because they have no icon.
    for (CurrencyType c : {CurrencyType::Gold, CurrencyType::FreeDiamond, CurrencyType::PaidDiamond, CurrencyType::HellPoint,
                           CurrencyType::BattleToken, CurrencyType::PowerStoneDust})
        EXPECT_NE(Sprites::CurrencyIcon(c), nullptr) << static_cast<int>(c);
    for (int level = 1; level <= 4; ++level) EXPECT_NE(Sprites::ShieldIcon(level), nullptr) << level;
    for (int npc : {901, 902, 903}) EXPECT_NE(Sprites::NPCIcon(npc), nullptr) << npc;
    EXPECT_NE(Sprites::ProfileIcon(1), nullptr);
    EXPECT_FALSE(capture.Contains("존재하지 않는"));
}

}  // namespace
