// The poster card and the profile icon: row fallbacks, the account's own poster, a match player's
// name by the in-match name setting, the frame pattern download (never for an inactive poster,
// the first size cached by URL, a failed download keeps the picture) and the icon's four
// sticker and pattern cases.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "client/Libraries/Utilities/ImageProcessor.h"
#include "client/Lobby/Poster.h"
#include "client/Lobby/tests/PaletteProvider.h"
#include "client/System/GameSettings.h"
#include "client/User/ItemStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/tests/LobbyFixture.h"
#include "platform/engine/UIBuild.h"
#include "platform/image/ImageCodec.h"
#include "sim/model/Components.h"
#include "tables/CosmeticsTables.h"
#include "tests/support/FakeHttpServer.h"

namespace {

// Encodes a generated picture and returns the bytes as a response body. The string is built from a
// range, so zero bytes inside the PNG are kept. The colours do not matter: the tests look at
// sizes, visibility and request counts.
std::string Png(int w, int h) {
    engine::Texture2D t(w, h);
    for (std::size_t i = 0; i < t.pixels.size(); ++i) t.pixels[i] = static_cast<std::uint8_t>(i % 5 == 1 ? 220 : 30);
    const auto bytes = image::EncodePng(t);
    return std::string(bytes.begin(), bytes.end());
}

class PosterTest : public usertest::LobbyFixture {
protected:
    PosterTest() {
        // The image cache is shared by the whole process. It is emptied before each test so that a
        // picture from an earlier one cannot stand in for a download and upset the request counts.
        ImageProcessor::Reset();
        lobbytest::InstallPalette(eng);
        usertest::LoadUnitTables();
        FrameTableRow f1, f2;
        f1.Id = 11;
        f1.Frame = " frame_a ";
        f2.Id = 12;
        f2.Frame = "frame_b";
        usertest::Load<FrameTable>({f1, f2});
        BadgeTableRow b1, b2;
        b1.Id = 21;
        b1.Badge = "badge_a";
        b2.Id = 22;
        b2.Badge = "badge_b";
        usertest::Load<BadgeTable>({b1, b2});
        server.Serve("/pattern.png", Png(40, 40), "image/png");
        // An address that answers with an error, for the download that must leave the picture
        // alone.
        server.SetStatus("/missing.png", 404);
        engine::GameObject& canvas = eng.CreateObject("Canvas");
        canvas.MakeRect().SetSizeDelta({1280, 720});
        poster = &BuildPoster(engine::uibuild::Box(canvas, "Poster", {0, 0}, {250, 370}), {250, 370});
        icon = &BuildProfileIcon(engine::uibuild::Box(canvas, "Icon", {0, 0}, {78, 78}), {78, 78});
        Frames(1);
    }
    // Emptied again at the end, so that later tests in the same process do not find these
    // textures.
    ~PosterTest() override { ImageProcessor::Reset(); }
    // The server answers in real time while Frames moves the engine's time, so each frame is
    // followed by a 2 ms sleep. Without it, all frames could pass before a response arrives.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Gives up after 1500 frames, at least 3 s of real time, and then returns false. The condition
    // is asked before each frame and once more for the result, so it must be free of side effects;
    // if it already holds, no frame runs.
    bool RunUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 1500 && !done(); ++i) Run(1);
        return done();
    }

    rk::testing::FakeHttpServer server;
    Poster* poster = nullptr;
    ProfileIcon* icon = nullptr;
};

TEST_F(PosterTest, RowFallbacks) {
    // A skin without a row: the pilot's default skin; an id of another pilot's skin stays.
    ASSERT_NE(Poster::SkinRow(108, 5555), nullptr);
    // 5555 has no row, so pilot 108 falls back to skin 1081.
    EXPECT_EQ(Poster::SkinRow(108, 5555)->Id, 1081);
    EXPECT_EQ(Poster::SkinRow(108, 1082)->Id, 1082);
    // Neither the skin nor the pilot has a row here, so there is nothing to fall back to and the
    // result is null.
    EXPECT_EQ(Poster::SkinRow(777, 5555), nullptr);
    // Frame 0 and badge 0 (none): the tables' first rows.
    EXPECT_EQ(Poster::FrameRow(0)->Id, 11);
    EXPECT_EQ(Poster::FrameRow(12)->Id, 12);
    EXPECT_EQ(Poster::BadgeRow(0)->Id, 21);
    // A negative id is treated like 0 and gives the first row.
    EXPECT_EQ(Poster::BadgeRow(-3)->Id, 21);
    // Missing rows draw without a crash.
    poster->Setup(777, 5555, -1, -1, "Nobody", "", 0, "", "");
    // The name is written even when no pilot or skin row was found.
    EXPECT_EQ(poster->NameText->GetText(), "Nobody");
}

TEST_F(PosterTest, TheAccountsOwnPosterAndTheNamePlate) {
    // Setup with a PilotData is given only the pilot. Frame, badge, pattern, icon and sticker are
    // read from the session's item data, so they have to be set before the call.
    session->Item->SelectedFrameIndex = 12;
    session->Item->SelectedBadgeIndex = 22;
    session->Item->SelectedFramePatterUrl = server.Url("/pattern.png");
    session->Item->SelectedProfileIconID = 3;
    session->Item->SelectedStickerUrl = "s";
    PilotData pilot(108);
    pilot.SelectedSkinId = 1082;
    poster->Setup(pilot);
    EXPECT_EQ(poster->Data.unitId, 108);
    EXPECT_EQ(poster->Data.skinId, 1082);
    EXPECT_EQ(poster->Data.frameId, 12);
    EXPECT_EQ(poster->Data.badgeId, 22);
    EXPECT_EQ(poster->UserName(), "Myself");
    EXPECT_EQ(poster->ProfileIconId(), 3);
    EXPECT_EQ(poster->StickerUrl(), "s");
    // No frame has run since Setup, so the background is switched on by the URL being set and does
    // not wait for the download.
    EXPECT_TRUE(poster->FrameBackgroundImage->GetGameObject().ActiveSelf());
    // The short pilot form changes the unit, while the frame still comes from the account.
    poster->Setup(SimplePilotData{107, 1071, 0, 0});
    EXPECT_EQ(poster->Data.unitId, 107);
    EXPECT_EQ(poster->Data.frameId, 12);
    EXPECT_TRUE(poster->DisplayNameplate());
    poster->SetDisplayNameplate(false);
    EXPECT_FALSE(poster->DisplayNameplate());
    // Hiding the name plate leaves the name text's own object active.
    EXPECT_TRUE(poster->NameText->GetGameObject().ActiveSelf());
}

TEST_F(PosterTest, AMatchPlayersNameFollowsTheSetting) {
    Sim::RuntimeConfig::Player config;
    config.Name = std::string("Racer");
    config.PilotType = static_cast<Sim::PilotType>(108);
    config.PilotSkin = 1082;
    config.PosterFrame = 12;
    config.PosterBadge = 21;
    Sim::Player player;
    // The setting is global, so the last line of this test puts it back to true. The checks in
    // between are all EXPECT, which do not leave the test on failure, so that line is still
    // reached.
    GameSettings::IngameNameVisible().Set(true);
    poster->Setup(config, player);
    EXPECT_EQ(poster->UserName(), "Racer");
    EXPECT_EQ(poster->Data.unitId, 108);
    EXPECT_EQ(poster->Data.frameId, 12);
    EXPECT_EQ(poster->Data.badgeId, 21);
    // Off: the pilot's name and config index; a pilot without a row keeps the name (logged).
    GameSettings::IngameNameVisible().Set(false);
    player.PilotType = static_cast<Sim::PilotType>(108);
    poster->Setup(config, player);
    EXPECT_NE(poster->UserName(), "Racer");
    // Only the ending is compared: the index of a default player is 0, and the part before it is
    // the pilot's name.
    EXPECT_TRUE(poster->UserName().ends_with("-0")) << poster->UserName();
    poster->Data.username = "Racer";
    // The config still says 108, so this case shows that the name is looked up by the player's
    // pilot type and not by the config's.
    player.PilotType = static_cast<Sim::PilotType>(777);
    poster->Setup(config, player);
    EXPECT_EQ(poster->UserName(), "Racer");
    GameSettings::IngameNameVisible().Set(true);
}

TEST_F(PosterTest, PatternDownloadsOnlyWhileShownAndTheFirstSizeIsCached) {
    const std::string url = server.Url("/pattern.png");
    // Inactive: no download, the picture hidden.
    poster->GetGameObject().SetActive(false);
    poster->Setup(107, 1071, 11, 21, "A", url, 0, "", "");
    // Gives a wrongly started download time to reach the server before the count is read.
    Run(20);
    EXPECT_EQ(server.RequestCount("/pattern.png"), 0u);
    EXPECT_FALSE(poster->FrameBackgroundImage->GetGameObject().ActiveSelf());
    // A cell asked first at 520 x 760: the poster draws that picture.
    bool done = false;
    poster->GetGameObject().SetActive(true);
    poster->StartRoutine(ImageProcessor::DownloadAndResizeTexture(url, 520, 760, [&](std::shared_ptr<engine::Texture2D>) { done = true; }));
    ASSERT_TRUE(RunUntil([&] { return done; }));
    // The picture is now cached under its URL, so the poster takes it without a second request. It
    // keeps the 520 x 760 of the first caller, although the source is 40 x 40 and this poster was
    // built at 250 x 370.
    poster->RefreshAppearance();
    Run(2);
    const auto& sprite = poster->FrameBackgroundImage->GetSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->width, 520);
    EXPECT_EQ(sprite->height, 760);
    EXPECT_EQ(server.RequestCount("/pattern.png"), 1u);
    // A failed download keeps the picture shown before.
    poster->Data.framePatternUrl = server.Url("/missing.png");
    poster->RefreshAppearance();
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount("/missing.png") == 1; }));
    // The count only proves that the request arrived. These frames let the 404 get back to the
    // poster before its picture is checked.
    Run(10);
    EXPECT_EQ(poster->FrameBackgroundImage->GetSprite(), sprite);
    // An empty URL hides it.
    poster->Data.framePatternUrl.clear();
    poster->RefreshAppearance();
    EXPECT_FALSE(poster->FrameBackgroundImage->GetGameObject().ActiveSelf());
}

TEST_F(PosterTest, ProfileIconStickerAndPatternCases) {
    const std::string pattern = server.Url("/pattern.png");
    struct Case {
        std::string sticker, pattern;
        bool profile, stickerShown, patternShown;
    };
    // The profile picture shows only when both URLs are empty. Either URL alone switches on the
    // sticker and the pattern together, so a sticker without a pattern still has something behind
    // it.
    const Case cases[] = {
        {"", "", true, false, false},
        {pattern, "", false, true, true},
        {"", pattern, false, true, true},
        {pattern, pattern, false, true, true},
    };
    // No frame runs inside the loop, so visibility has to be right as soon as the call returns,
    // before a download could finish.
    for (const Case& c : cases) {
        icon->SetDunmothProfileImage(1, c.sticker, c.pattern);
        EXPECT_EQ(icon->Profile->GetGameObject().ActiveSelf(), c.profile) << c.sticker << "|" << c.pattern;
        EXPECT_EQ(icon->Sticker->GetGameObject().ActiveSelf(), c.stickerShown);
        EXPECT_EQ(icon->Pattern->GetGameObject().ActiveSelf(), c.patternShown);
    }
    // Only a pattern: the downloaded pattern at the icon's size under the default sticker.
    icon->SetDunmothProfileImage(1, "", pattern);
    ASSERT_TRUE(RunUntil([&] { return icon->Pattern->GetSprite() != nullptr; }));
    // The source is 40 pixels wide, so 78 shows that it was resized to the size the icon was built
    // with.
    EXPECT_EQ(icon->Pattern->GetSprite()->width, 78);
    EXPECT_EQ(icon->IconId(), 1);
}

}  // namespace
