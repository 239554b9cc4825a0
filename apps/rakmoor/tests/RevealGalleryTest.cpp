// The unit purchase popup in a hidden 960 x 540 window on the built sample content, for a pilot
// of the sample shop: its name, kind, price and detail button are drawn with text pixels, and the
// pilot's model shows one frame after the set-up. RK_GALLERY_DIR=<folder> also writes the
// picture there (to look at).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/Lobby/Popup/PurchasePreview/PurchasePreview.h"
#include "client/Model/Outgame/OutgameModelTemplates.h"
#include "client/RakmoorsCore/RakmoorsCore.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/Popup/PopupManager.h"
#include "platform/engine/window/tests/WindowTestKit.h"
#include "platform/tasks/Scheduler.h"
#include "tables/ShopTables.h"
#include "tables/Tables.h"

namespace {

namespace fs = std::filesystem;
constexpr int W = 960, H = 540;

void LoadTable(const char* name) {
    std::ifstream in(fs::path(RK_BUILT_CONTENT_DIR) / "Table" / (std::string(name) + ".bytes"), std::ios::binary);
    ASSERT_TRUE(in) << "no built " << name << " table in " << RK_BUILT_CONTENT_DIR;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    Tables::Load_Seperate(bytes, name);
}

// Pixels within 40 of the colour on every channel in a box of the picture, origin top-left.
int Near(const std::vector<std::uint8_t>& px, int x0, int y0, int w, int h, engine::Color c) {
    const int want[3] = {static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255)};
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)) * 4];
            if (std::abs(p[0] - want[0]) <= 40 && std::abs(p[1] - want[1]) <= 40 && std::abs(p[2] - want[2]) <= 40) ++n;
        }
    return n;
}

TEST(RevealGallery, TheUnitPurchasePopupIsDrawnWhole) {
    RK_NEED_DISPLAY();
    engine::Engine eng;
    tasks::Scheduler::Main().BindMainThread();
    tasks::Scheduler::Main().Reset();
    RegisterRakmoorsCore();
    RegisterSound();
    RegisterPopup();
    RegisterPurchasePreview();
    engine::window::InstallSampleContent(eng, RK_BUILT_CONTENT_DIR);
    for (const char* table : {"Language", "Pilot", "Robot", "Skin", "DefCurrency", "Voice"}) LoadTable(table);
    OutgameModelTemplates::Register();
    engine::window::WindowOptions options;
    options.width = W;
    options.height = H;
    options.hidden = true;
    options.software = true;
    options.audio = false;
    options.contentDir = RK_BUILT_CONTENT_DIR;
    std::string error;
    auto backend = engine::window::WindowBackend::Open(eng, options, &error);
    ASSERT_TRUE(backend) << error;
    eng.SetBackend(backend.get());
    engine::GameObject& screen = engine::GameObject::Create("Screen");
    screen.MakeRect();
    screen.AddComponent<engine::Canvas>();

    // The sample shop's Medusa row, sold by unit id.
    ShopTableRow row;
    row.ShopID = 101;
    row.ItemID = 101;
    row.Type = 2;
    row.PayType = 2;
    row.CurrencyType = CurrencyType::FreeDiamond;
    row.Price = 500;
    row.Price_Real = 400;
    ShopPurchaseInfo info;
    info.ShopData = row;
    info.ItemId = 101;
    info.Type = 2;
    auto* popup = PopupManager::Instance()->ShowPopup<PurchaseUnitPopup>();
    ASSERT_NE(popup, nullptr);
    popup->SetData(info, {});
    std::vector<std::uint8_t> px;
    for (int i = 0; i < 40; ++i) {
        backend->PollEvents(eng);
        eng.Step(1.0 / 60);
        backend->BeginFrame(eng);
        backend->Draw(eng);
    }
    int w = 0, h = 0;
    px = backend->ReadPixels(w, h);
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);
    if (const char* dir = std::getenv("RK_GALLERY_DIR")) engine::window::testing::SavePng(px, W, H, fs::path(dir) / "purchase-unit.png");
    ASSERT_NE(popup->ModelObject(), nullptr);
    EXPECT_EQ(popup->UnitName->GetText(), "Medusa");
    // The name, the detail button, the model and the price paid, where the prefab puts them.
    const engine::Color white = engine::Color::White();
    EXPECT_GE(Near(px, 250, 140, 130, 40, white), 20) << "no name";
    EXPECT_GE(Near(px, 270, 285, 80, 26, white), 20) << "no detail button";
    EXPECT_GE(Near(px, 580, 200, 100, 100, white), 200) << "no model";
    EXPECT_GE(Near(px, 655, 420, 50, 28, popup->UnitCurrencyButton->Label->SaleRealPriceText->GetColor()), 20) << "no price";
    PopupManager::Instance()->CloseAll();
    Tables::Clear();
    tasks::Scheduler::Main().Reset();
}

}  // namespace
