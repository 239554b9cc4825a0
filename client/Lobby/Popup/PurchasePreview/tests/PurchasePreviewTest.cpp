// The skin and unit purchase popups: opened by the presenter at their paths, the fills per type,
// the notice for an unowned unit, the kill marker's replay every 6 s, the previews one frame late
// and back in the pool on close, the detail button.
#include <gtest/gtest.h>

#include "client/Lobby/LobbyAccountPopups.h"
#include "client/Lobby/LobbyUnitInfo.h"
#include "client/Lobby/Popup/PurchasePreview/PurchasePreview.h"
#include "client/Lobby/tests/LobbyTestFixture.h"
#include "client/Model/Outgame/OutgameModelTemplates.h"
#include "client/Model/Outgame/OutgameUnitModel.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/PilotStructure.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Rendering.h"
#include "protocol/C2G/AccountChange.h"
#include "protocol/C2G/Shop.h"
#include "tables/CosmeticsTables.h"
#include "tables/ShopTables.h"
#include "tables/UnitTables.h"

namespace lobbytest {
namespace {

// The place where the popup looks for the marker whose table row says "KillMarker\Test": the
// folder "KillMarkers/" goes in front, the backslash becomes a slash and ".prefab" is added.
// Change this and the row's PrefabName together.
constexpr std::string_view MarkerPath = "KillMarkers/KillMarker/Test.prefab";

// Every sound path gives a short clip named after it.
class ClipProvider : public engine::ResourceProvider {
public:
    // The prefix compared is the 7 characters of "Audios/"; any other path yields null, so this
    // provider supplies no pictures. Naming the clip after its path is what lets Playing() find it
    // again.
    std::shared_ptr<engine::Asset> Load(std::string_view path) override {
        if (path.substr(0, 7) != "Audios/") return nullptr;
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = std::string(path);
        // Half a second is short enough to have ended well before the next replay, and long enough
        // to be still heard 0.1 s after one.
        clip->length = 0.5;
        return clip;
    }
};

class PurchasePreviewTest : public LobbyTest {
protected:
    PurchasePreviewTest() {
        // GoogleTest constructs the fixture anew for each test, while the prefab registrations are
        // wanted once per process. The function-local static runs the lambda the first time only.
        static const bool registered = [] {
            RegisterPurchasePreview();
            engine::RegisterPrefab(MarkerPath, [](engine::GameObject& root) {
                auto controller = std::make_shared<engine::AnimatorController>();
                engine::AnimatorLayer layer;
                layer.states.push_back({"Appear", 2, 1, false});
                controller->layers.push_back(layer);
                root.AddComponent<engine::Animator>().SetController(controller);
                auto& mesh = root.CreateChild("Mesh").AddComponent<engine::SkinnedMeshRenderer>();
                // Two of the three materials carry "Thumbnail" in their names, so the test can
                // tell whether the pilot's picture went to the last of them (C) or to the first
                // (A).
                auto a = std::make_shared<engine::Material>();
                a->name = "A_Thumbnail";
                auto b = std::make_shared<engine::Material>();
                b->name = "B";
                auto c = std::make_shared<engine::Material>();
                c->name = "C_Thumbnail";
                mesh.sharedMaterials = {a, b, c};
            });
            return true;
        }();
        (void)registered;
        // Kept outside the once-only block above, so that each test's engine gets the provider.
        eng.GetResources().SetProvider(std::make_shared<ClipProvider>());
        PilotTableRow pilot;
        pilot.UnitId = 101;
        pilot.Name = "Pilot_Medusa_Name";
        pilot.Icon = "icon_Medusa";
        pilot.DefaultSkinId = 1011;
        pilot.Desc_Feature = "Pilot_Medusa_Feature";
        usertest::Load<PilotTable>({pilot});
        // Unlike the pilot, this row sets no Desc_Feature; the unit test expects the description
        // line to be hidden for it.
        RobotTableRow robot;
        robot.UnitId = 203;
        robot.Name = "Robot_Tank_Name";
        robot.DefaultSkinId = 2031;
        usertest::Load<RobotTable>({robot});
        // Grade 2 is part of a text key: a pilot's skin of this grade reads
        // "RndUnlock_PilotSkin_2" from the texts below. Skin 1012 is the one the tests sell, as
        // 1011 is the pilot's default.
        auto skin = [](int id, int unit, UnitType type, const char* prefab) {
            SkinTableRow r;
            r.Id = id;
            r.UnitId = unit;
            r.UnitType = type;
            r.PrefabName_Outgame = prefab;
            r.Name = "Skin_Name";
            r.Grade = 2;
            return r;
        };
        usertest::Load<SkinTable>({skin(1011, 101, UnitType::Pilot, "Medusa\\M"), skin(1012, 101, UnitType::Pilot, "Medusa\\M2"),
                                   skin(2031, 203, UnitType::Robot, "Tank\\T")});
        OutgameModelTemplates::Register();
        // The row leaves Sound unset on purpose of the test below, which expects the default drop
        // sound. Its grade 1 leads to the text "RndUnlock_KillMarker_1".
        KillMarkerTableRow marker;
        marker.Id = 5;
        marker.Name = "KillMarker_Test";
        marker.Grade = 1;
        marker.PrefabName = "KillMarker\\Test";
        usertest::Load<KillMarkerTable>({marker});
        usertest::LoadTexts({{"Pilot_Medusa_Name", "Medusa"},
                             {"Pilot_Medusa_Feature", "Strikes from afar"},
                             {"Robot_Tank_Name", "Tank"},
                             {"Skin_Name", "Gold"},
                             {"KillMarker_Test", "Test marker"},
                             {"ButtonPilot", "Pilot"},
                             {"ButtonRobot", "Robot"},
                             {"GetMessage_NoRakmoor", "Get the pilot first"},
                             {"RndUnlock_PilotSkin_2", "Rare pilot skin"},
                             {"RndUnlock_KillMarker_1", "Common marker"}});
        SetAccountPopups(std::make_shared<LobbyAccountPopups>());
        (void)PopupManager::Instance();
        (void)SoundManager::Instance();
    }
    // The unit test installs callbacks that capture its local variables by reference. Replacing
    // them with empty ones keeps a later test from calling into variables that no longer exist.
    ~PurchasePreviewTest() override { LobbyUnitInfo::Install({}); }
    // Builds a regular shop record. The item id and the type are written both to the table row and
    // to the purchase info, with the same values; a weekly offer fills WeeklyShopData instead, as
    // the unit test does by hand.
    static ShopPurchaseInfo Record(int type, int itemId, int price = 300) {
        ShopTableRow row;
        row.ShopID = 7;
        row.ItemID = itemId;
        row.Type = type;
        row.PayType = 2;
        row.CurrencyType = CurrencyType::Gold;
        row.Price = row.Price_Real = price;
        ShopPurchaseInfo info;
        info.ShopData = row;
        info.ItemId = itemId;
        info.Type = type;
        return info;
    }
    // Opens the popup through the presenter and returns the topmost one. Null means that nothing
    // is open, as after a popup closed itself during set-up, or that the top popup is of another
    // class.
    template <typename T>
    T* Show(PurchasePopupKind kind, const ShopPurchaseInfo& info) {
        AccountPopups().ShowPurchasePopup(kind, info, {});
        const auto& open = PopupManager::Instance()->ActivePopups();
        return open.empty() ? nullptr : dynamic_cast<T*>(open.back().Popup.Get());
    }
    // Counts the sources on the sound manager's own object that are playing this clip right now. A
    // result of 1 therefore also proves that the sound was not started twice.
    int Playing(const std::string& clip) const {
        int n = 0;
        for (auto* source : SoundManager::Instance()->GetGameObject().GetComponents<engine::AudioSource>())
            if (source->clip && source->clip->name == clip && source->IsPlaying()) ++n;
        return n;
    }
    // Advances in steps of 0.05 s instead of one long step, so routines get their frames: 3 s is
    // 60 steps. The 1e-9 margin keeps rounding in the running sum from adding one more.
    void Seconds(double s) {
        for (double t = 0; t < s - 1e-9; t += 0.05) eng.Step(0.05);
    }
};

TEST_F(PurchasePreviewTest, ASkinOfAnUnownedPilotShowsTheNoticeAndCanStillBeBought) {
    Connect();
    // The player gets 1000 gold against a price of 300, so the currency check lets the purchase
    // through and the click below reaches the server.
    C2G::ChangeCurrencySig sig;
    CurrencyInfo held;
    held.amount = 1000;
    rk::proto::EnsurePresent(sig.currencies).Insert(CurrencyType::Gold, held);
    Dispatch(sig);
    auto* popup = Show<PurchaseSkinPopup>(PurchasePopupKind::Skin, Record(6, 1012));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsSkin());
    EXPECT_EQ(popup->SkinName->GetText(), "Gold");
    EXPECT_EQ(popup->SkinDesc->GetText(), "Medusa");
    EXPECT_EQ(popup->SkinGrade->GetText(), "Rare pilot skin");
    EXPECT_TRUE(popup->NeedUnitButton->ActiveSelf());
    EXPECT_EQ(popup->NeedUnitText->GetText(), "Get the pilot first");
    EXPECT_EQ(popup->ModelObject(), nullptr);  // the preview comes a frame later
    Frames(2);
    ASSERT_NE(popup->ModelObject(), nullptr);
    EXPECT_TRUE(popup->ModelObject()->GetComponentInChildren<OutgameUnitModel>(true)->IsPlayingSignature());
    // The clickable Button sits on the object of the price label, not on the CurrencyButton
    // itself, hence the detour.
    popup->SkinCurrencyButton->Label->GetGameObject().GetComponent<engine::Button>()->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return Received<C2G::PurchaseShopItemReq>().size() == 1; }));
    PopupManager::Instance()->CloseAll();
    Frames(2);

    // Ownership is read when the popup is set up, so the pilot is added between two openings: the
    // same record now has to come up without the notice.
    PilotData owned(101);
    owned.Lv = 1;
    session->Pilot->Entries.push_back(owned);
    popup = Show<PurchaseSkinPopup>(PurchasePopupKind::Skin, Record(6, 1012));
    EXPECT_FALSE(popup->NeedUnitButton->ActiveSelf());
    popup->Close();
}

TEST_F(PurchasePreviewTest, AKillMarkerReplaysEverySixSecondsAndHidesTheUnitLine) {
    // The marker displays a pilot's picture, so a pilot has to be selected before the popup opens;
    // 101 is the row with an Icon.
    session->Pilot->SelectedID = 101;
    const std::string sound = "Audios/Game/sfx_dropItem_drop.ogg";
    EXPECT_EQ(PurchaseSkinPopup::KillMarkerSound(5), sound);
    auto* popup = Show<PurchaseSkinPopup>(PurchasePopupKind::Skin, Record(7, 5));
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsSkin());
    EXPECT_FALSE(popup->SkinDesc->GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup->NeedUnitButton->ActiveSelf());
    EXPECT_EQ(popup->SkinGrade->GetText(), "Common marker");
    Frames(2);
    // The pointer is kept because ModelObject() is null once the popup has closed, while the
    // pooled instance lives on and can still be checked for being inactive.
    engine::GameObject* marker = popup->ModelObject();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(InstancePool::IsPoolInstance(marker));
    // The pilot picture's material: the last "Thumbnail" one, unlit.
    const auto& materials = marker->GetComponentInChildren<engine::SkinnedMeshRenderer>(true)->Materials();
    EXPECT_EQ(materials[2]->ShaderName(), "Shader Graphs/Unlit");
    EXPECT_NE(materials[0]->ShaderName(), "Shader Graphs/Unlit");
    EXPECT_EQ(Playing(sound), 1);  // at opening
    Seconds(3);
    EXPECT_EQ(Playing(sound), 0);
    auto* animator = marker->GetComponent<engine::Animator>();
    // 3 + 3.1 s puts the clock about 0.1 s past the 6 s mark, inside the half-second clip. The
    // next 6 s land just past 12 s in the same way.
    Seconds(3.1);  // 6 s: replayed from the start, with its sound
    EXPECT_EQ(Playing(sound), 1);
    EXPECT_LT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f);
    Seconds(6);
    EXPECT_EQ(Playing(sound), 1);  // 12 s
    popup->Close();
    EXPECT_EQ(popup->ModelObject(), nullptr);
    EXPECT_FALSE(marker->ActiveInHierarchy());
    Seconds(6.5);
    EXPECT_EQ(Playing(sound), 0) << "the replay ended with the popup";

    // The same instance for a skin afterwards shows the unit line again.
    popup = Show<PurchaseSkinPopup>(PurchasePopupKind::Skin, Record(6, 1012));
    EXPECT_TRUE(popup->SkinDesc->GetGameObject().ActiveSelf());
    popup->Close();
}

TEST_F(PurchasePreviewTest, TheUnitPopupFillsTurnsARobotAndHidesDetailsOnTheUnitPage) {
    bool unitPageShown = false;
    std::vector<int> opened;
    // The first callback stands for opening the unit page and records the id, the second tells
    // whether that page is already showing. It reads the flag by reference, so flipping the flag
    // later needs no new Install.
    LobbyUnitInfo::Install({[&](std::int32_t id, LobbyUnitType) {
                                opened.push_back(id);
                                return true;
                            },
                            [&] { return unitPageShown; }});
    auto* popup = Show<PurchaseUnitPopup>(PurchasePopupKind::Unit, Record(3, 203));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->UnitType->GetText(), "Robot");
    EXPECT_EQ(popup->UnitName->GetText(), "Tank");
    EXPECT_FALSE(popup->UnitDesc->GetGameObject().ActiveSelf());
    EXPECT_TRUE(popup->UnitDetailButton->GetGameObject().ActiveSelf());
    Frames(2);
    ASSERT_NE(popup->ModelObject(), nullptr);
    // 30 is the default of modelRendererRobotAngleY. Only robots are turned: the pilot further
    // down is expected at 0.
    EXPECT_FLOAT_EQ(popup->ModelObject()->GetTransform().LocalEulerAngles().y, 30);
    engine::GameObject* model = popup->ModelObject();
    popup->UnitDetailButton->onClick.Invoke();
    EXPECT_EQ(opened, std::vector<int>{203});
    EXPECT_FALSE(model->ActiveInHierarchy());  // closed, the model back in its pool

    unitPageShown = true;
    // A weekly offer leaves ShopData empty, so the expected price text "450" can only come from
    // WeeklyShopData.
    ShopPurchaseInfo weekly;
    WeeklyShopTableRow row;
    row.WeeklyShopID = 3;
    row.ItemID = 101;
    row.Type = 2;
    row.CurrencyType = CurrencyType::Gold;
    row.Price = row.Price_Real = 450;
    weekly.WeeklyShopData = row;
    weekly.ItemId = 101;
    weekly.Type = 2;
    popup = Show<PurchaseUnitPopup>(PurchasePopupKind::Unit, weekly);
    EXPECT_EQ(popup->UnitType->GetText(), "Pilot");
    EXPECT_EQ(popup->UnitDesc->GetText(), "Strikes from afar");
    EXPECT_FALSE(popup->UnitDetailButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(popup->UnitCurrencyButton->Label->NormlPriceText->GetText(), "450");
    Frames(2);
    EXPECT_FLOAT_EQ(popup->ModelObject()->GetTransform().LocalEulerAngles().y, 0);
    // Closing first matters for the next check: Show returns the topmost popup, so a pilot popup
    // left open would be returned in place of null.
    popup->Close();

    // An item id that is no unit: logged, closed.
    EXPECT_EQ(Show<PurchaseUnitPopup>(PurchasePopupKind::Unit, Record(2, 4444)), nullptr);
}

}  // namespace
}  // namespace lobbytest
