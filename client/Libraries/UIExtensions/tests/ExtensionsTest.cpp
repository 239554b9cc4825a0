#include <gtest/gtest.h>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "client/System/Utilities/AtlasManager.h"
#include "platform/base/Log.h"
#include "platform/content/ContentSource.h"
#include "platform/engine/ContentProvider.h"
#include "platform/engine/Controls.h"
#include "tables/CosmeticsTables.h"
#include "tables/Tables.h"
#include "tables/tests/TableLoad.h"

namespace {

class ExtensionsTest : public clienttest::CoreFixture {};

struct Marker : engine::Component {};

TEST_F(ExtensionsTest, SearchOrdersInsertsAndListeners) {
    // AddSorted goes after equal keys; into an empty list at 0.
    struct Case {
        std::vector<int> keys;
        int item;
        std::size_t at;
    };
    for (const Case& c : {Case{{1, 5, 5, 9}, 5, 3}, Case{{}, 5, 0}, Case{{1, 2}, 0, 0}, Case{{1, 2}, 3, 2}}) {
        std::vector<std::pair<int, int>> list;
        for (int k : c.keys) list.push_back({k, 0});
        GenericExtensions::AddSorted(list, std::pair{c.item, 1}, [](const std::pair<int, int>& p) { return p.first; });
        ASSERT_EQ(list.size(), c.keys.size() + 1);
        EXPECT_EQ(list[c.at].second, 1) << c.item;
    }

    // The shuffle is a permutation, the same one for the same seed.
    std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8}, b = a;
    GenericExtensions::Seed(42);
    GenericExtensions::Shuffle(a);
    GenericExtensions::Seed(42);
    GenericExtensions::Shuffle(b);
    EXPECT_EQ(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    // A deep match under the first child wins over a direct match at the second, ignoring case.
    engine::GameObject& root = engine::GameObject::Create("Root");
    engine::GameObject& first = root.CreateChild("First");
    engine::GameObject& deep = first.CreateChild("x").CreateChild("TARGET");
    engine::GameObject& direct = root.CreateChild("target");
    EXPECT_EQ(GameObjectExtensions::FindByNameRecursively(root, "Target"), &deep);
    EXPECT_EQ(GameObjectExtensions::FindByName(root, "TaRgEt"), &direct);
    EXPECT_EQ(GameObjectExtensions::FindByName(root, ""), nullptr);

    // One level only: a component on a grandchild is not found.
    deep.AddComponent<Marker>();
    Marker* found = nullptr;
    EXPECT_FALSE(GameObjectExtensions::TryGetComponentRecursively(root, found));
    EXPECT_TRUE(GameObjectExtensions::TryGetComponentInChildren(root, found));
    EXPECT_EQ(found, deep.GetComponent<Marker>());

    // SetListener leaves only the last action.
    engine::Button& button = root.AddComponent<engine::Button>();
    int which = 0;
    DravoUIExtensions::SetListener(button.onClick, [&] { which = 1; });
    DravoUIExtensions::SetListener(button.onClick, [&] { which = 2; });
    button.onClick.Invoke();
    EXPECT_EQ(which, 2);
    EXPECT_EQ(button.onClick.Count(), 1u);

    // Rectangles sharing an edge overlap.
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    canvas.MakeRect();
    auto rect = [&](float x) -> engine::RectTransform& {
        engine::RectTransform& r = canvas.CreateChild("R").MakeRect();
        r.SetSizeDelta({10, 10});
        r.SetPosition({x, 0, 0});
        return r;
    };
    engine::RectTransform& r1 = rect(0);
    EXPECT_TRUE(Extensions::IsOverlapWith(r1, rect(10)));
    EXPECT_FALSE(Extensions::IsOverlapWith(r1, rect(10.5f)));

    // GetChild copies child 0 when asked; TryGet is safe outside the list.
    EXPECT_EQ(Extensions::GetChild(root, 5, false), nullptr);
    EXPECT_NE(Extensions::GetChild(root, 5, true), nullptr);
    EXPECT_EQ(root.ChildCount(), 3u);
    engine::GameObject& empty = engine::GameObject::Create("Empty");
    EXPECT_THROW(Extensions::GetChild(empty, 0, true), std::logic_error);
    int v = 7;
    const std::vector<int> list{1, 2};
    EXPECT_FALSE(Extensions::TryGet<int>(nullptr, 0, v));
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(Extensions::TryGet(&list, 2, v));
    EXPECT_TRUE(Extensions::TryGet(&list, 1, v));
    EXPECT_EQ(v, 2);
    EXPECT_EQ(ColorExtension::Saturate({2, -1, 0.5f, 3}), (engine::Color{1, 0, 0.5f, 1}));
    EXPECT_TRUE(DravoExtensions::AABB({1, 1}, {0, 0}, {1, 1}));
}

// The profile atlas holds one icon; rows 3 (its icon) and 5 (a name the atlas lacks) exist.
TEST_F(ExtensionsTest, SetProfileShowsTheRowsIconOrKeepsTheImage) {
    auto store = std::make_shared<content::MemorySource>();
    const std::string address = AtlasManager::GetAtlasAddress(AtlasManager::eAtlasTypes::UI_Profile);
    const std::string folder = address.substr(0, address.rfind('/') + 1);
    std::vector<std::uint8_t> png(33, 0);
    const std::uint8_t head[24] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13,
                                   'I',  'H', 'D', 'R', 0,    0,    0,    8,    0, 0, 0, 8};
    std::copy(std::begin(head), std::end(head), png.begin());
    store->Add(folder + "profile.png", png);
    store->AddText(address, "sheet profile.png\nsprite ProfileIcon_Default 0 0 1 1 0 0 0 0 0 0\n");
    eng.GetResources().SetProvider(std::make_shared<engine::ContentResourceProvider>(store));
    ProfileIconTableRow shown, lacking;
    shown.ProfileIconID = 3;
    shown.ProfileIcon_Resource = "ProfileIcon_Default";
    lacking.ProfileIconID = 5;
    lacking.ProfileIcon_Resource = "ProfileIcon_Gone";
    rk::tables::testing::LoadRows<ProfileIconTable>({shown, lacking});

    struct Case {
        std::int32_t id;
        const char* sprite;  // the image's sprite afterwards ("before": unchanged, "none": null)
        bool warned;
    };
    for (const Case& c : {Case{3, "ProfileIcon_Default", false}, Case{4, "before", true},
                          Case{5, "none", false}}) {
        engine::GameObject& object = engine::GameObject::Create("Icon");
        engine::Image& image = object.AddComponent<engine::Image>();
        auto before = std::make_shared<engine::Sprite>();
        before->name = "before";
        image.SetSprite(before);
        rk::LogCapture capture;
        Extensions::SetProfile(image, c.id);
        const auto& sprite = image.GetSprite();
        EXPECT_EQ(sprite ? sprite->name : std::string("none"), c.sprite) << c.id;
        EXPECT_EQ(capture.Contains("Not Found Profile Icon At: " + std::to_string(c.id)), c.warned) << c.id;
    }
    Tables::Clear();
}

}  // namespace
