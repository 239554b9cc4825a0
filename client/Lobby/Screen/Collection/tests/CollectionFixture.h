/*
 * Builds one account and its cosmetic tables in memory, then drives the real collection page
 * against the fake server the lobby fixture supplies. The constructor fills the tables and the
 * session before any screen exists; Open then connects, loads the lobby and opens the page, so a
 * test that needs other owned items changes the session before calling it. ShowTab and PanelOf
 * lead from the page to one tab's panel. Settle covers outcomes that leave nothing to poll for.
 */
#pragma once
// The collection page over the lobby fixture: cosmetic rows (badges 1-3, frames 1-4, kill
// markers 1-4, emoticons in three groups), an account that owns some of each, the page opened
// from the lobby, and helpers that reach each tab's panel.
#include "client/Lobby/tests/LobbyTestFixture.h"
#include "client/Lobby/tests/PaletteProvider.h"

#include "client/Lobby/Screen/Collection/CollectionPosterPanels.h"
#include "client/Lobby/Screen/Collection/CollectionScreen.h"
#include "client/Lobby/Screen/Collection/Collection_Emoticon.h"
#include "client/Lobby/Screen/Collection/Collection_Killmarker.h"
#include "client/System/Prefs.h"
#include "client/User/EmoticonStructure.h"
#include "client/User/ItemStructure.h"
#include "client/User/PilotStructure.h"
#include "protocol/C2G/CollectibleImage.h"
#include "protocol/C2G/Profile.h"
#include "tables/CosmeticsTables.h"

namespace collectiontest {

class CollectionTest : public lobbytest::LobbyTest {
protected:
    CollectionTest() {
        // The function-local static runs the registration once per process, although the
        // constructor runs again for each test.
        static const bool registered = (RegisterCollectionScreen(), true);
        (void)registered;
        lobbytest::InstallPalette(eng);
        usertest::LoadUnitTables();
        usertest::LoadTexts({{"Badge_A", "Badge A"}, {"Badge_B", "Badge B"}, {"Frame_A", "Frame A"}, {"Frame_B", "Frame B"},
                             {"Frame_C", "Frame C"}, {"Frame_Get", "Win a match"}, {"Km_A", "Sword"}, {"Km_B", "Axe"},
                             {"Dunmoth_Toast_ConnectFirst", "Link first"}, {"Emoticon_Filter2_1", "Group 1"},
                             {"Emoticon_Filter2_2", "Group 2"}, {"Emoticon_Filter2_3", "Group 3"}});
        auto badge = [](int id, const char* name, int release) {
            BadgeTableRow r;
            r.Id = id;
            r.Name = name;
            r.ReleaseState = release;
            return r;
        };
        // Badge 3 has release state 0, so the panel leaves it out even when the account owns it.
        usertest::Load<BadgeTable>({badge(1, "Badge_A", 2), badge(2, "Badge_B", 2), badge(3, "Badge_B", 0)});
        auto frame = [](int id, const char* name, int grade, int release, const char* get) {
            FrameTableRow r;
            r.Id = id;
            r.Name = name;
            r.Grade = grade;
            r.ReleaseState = release;
            r.GetMessage = get;
            return r;
        };
        // Frame 2 is the one with a how-to-get text and a grade of 7; frame 3 has an empty text,
        // which exercises the fallback. Frame 4 is unreleased and not listed.
        usertest::Load<FrameTable>({frame(1, "Frame_A", 1, 2, ""), frame(2, "Frame_B", 7, 2, "Frame_Get"), frame(3, "Frame_C", 2, 2, ""),
                                    frame(4, "Frame_C", 1, 0, "")});
        auto km = [](int id, const char* name, int release, const char* begin, const char* sound) {
            KillMarkerTableRow r;
            r.Id = id;
            r.PrefabName = "Test\\Marker";
            r.Name = name;
            r.ReleaseState = release;
            r.Effect_Begin = begin;
            r.Sound = sound;
            return r;
        };
        // Markers 1 and 2 make up the list: 3 has no name and 4 is unreleased. Marker 1 has a
        // begin effect but no sound, marker 2 a sound but no effect, so the two cover opposite
        // branches of the preview.
        usertest::Load<KillMarkerTable>(
            {km(1, "Km_A", 2, "Begin", ""), km(2, "Km_B", 2, "", "Game/sfx_km_b"), km(3, "", 2, "", ""), km(4, "Km_B", 0, "", "")});
        auto emo = [](int id, int group, int release) {
            EmoticonTableRow r;
            r.EmoticonID = id;
            r.Name = "Emo";
            r.Emotion_Group = group;
            r.ReleaseState = release;
            return r;
        };
        usertest::Load<EmoticonTable>({emo(1, 1, 2), emo(2, 2, 2), emo(3, 3, 2), emo(4, 1, 2), emo(5, 2, 2), emo(6, 1, 0)});
        auto& items = *session->Item;
        // Owned in the order 2, 1 on purpose: a list that shows 1, 2 must have followed the table,
        // not the account.
        items.Badges = {2, 1};
        items.SelectedBadgeIndex = 1;
        items.Frames = {1, 3};
        items.SelectedFrameIndex = 1;
        items.KillMarkers = {1, 2};
        items.SelectedKillmarkerIndex = 1;
        PilotData pilot(107);
        pilot.SelectedSkinId = 1071;
        pilot.Lv = 1;
        session->Pilot->Entries = {pilot};
        session->Pilot->SelectedID = 107;
    }
    // Returns null when the lobby or the page does not open; callers must assert on the result
    // before using it.
    CollectionScreen* Open() {
        Connect();
        if (LoadLobby() == nullptr) return nullptr;
        if (!LobbyPages::OpenScreen(CollectionScreen::ResourcePath)) return nullptr;
        Frames(3);
        UIController* ui = UIController::Instance();
        return ui != nullptr ? ui->GetScreen<CollectionScreen>() : nullptr;
    }
    // Lets a reply on its way arrive and be handled (about 0.4 s of real time).
    void Settle() {
        // The condition looks at the clock alone, so this steps for the full time even when the
        // reply was handled early.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
        StepUntil([&] { return std::chrono::steady_clock::now() >= until; });
    }
    template <typename Panel>
    Panel* PanelOf(CollectionScreen& screen, int tab) {
        engine::GameObject* body = screen.TabLayout->bodyObjects[static_cast<std::size_t>(tab)].Get();
        return body != nullptr ? body->GetComponent<Panel>() : nullptr;
    }
    // Shows a tab as a tap on it would.
    void ShowTab(CollectionScreen& screen, int tab) {
        screen.TabLayout->SetSelected(tab);
        Frames(1);
    }
    // Fits cells whose row has an Id. Pattern cells hold a URL and emoticon rows use EmoticonID,
    // so those tests collect their values themselves.
    template <typename Cell>
    static std::vector<std::int32_t> Ids(const std::vector<engine::Ref<Cell>>& cells) {
        std::vector<std::int32_t> out;
        for (const auto& c : cells) out.push_back(c->Data().Id);
        return out;
    }
};

}  // namespace collectiontest
