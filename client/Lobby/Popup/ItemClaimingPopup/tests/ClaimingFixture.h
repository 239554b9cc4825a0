/*
 * Builds the data and engine state that the popup tests run on. The constructor registers prefabs
 * once per process, then for each test installs the clip provider and loads the tables and texts,
 * and last touches the popup and sound managers so that they exist before a test body starts.
 * Tests derive from ClaimingTest, open a popup by its type, feed it ids from these rows and move
 * time on by hand with Seconds and Tap. Nothing advances between those calls, so checks can be
 * made at exact moments of a reveal.
 */
#pragma once
// The claiming popups over the lobby test engine: their prefabs registered, the lobby models of a
// pilot (101) and a robot (203), a kill-marker model, the texts, and helpers to open a popup,
// step time and tap.
#include <gtest/gtest.h>

#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup_Currencies.h"
#include "client/Lobby/tests/LobbyTestFixture.h"
#include "client/Model/Outgame/OutgameModelTemplates.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Input.h"
#include "platform/engine/Rendering.h"
#include "tables/CosmeticsTables.h"
#include "tables/UnitTables.h"

namespace lobbytest {

// Matches the marker rows below: their PrefabName KillMarker\Test becomes this path with a forward
// slash, the KillMarkers/ folder in front and .prefab behind. Change one and the other must
// follow.
inline constexpr std::string_view TestKillMarkerPath = "KillMarkers/KillMarker/Test.prefab";

// Every sound path gives a short clip named after it, so played sounds can be seen.
class ClipProvider : public engine::ResourceProvider {
public:
    std::shared_ptr<engine::Asset> Load(std::string_view path) override {
        // Paths outside Audios/ get null, so this provider supplies sounds only. A path shorter
        // than seven characters is fine, as substr just returns what there is.
        if (path.substr(0, 7) != "Audios/") return nullptr;
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = std::string(path);
        clip->length = 0.5;
        return clip;
    }
};

class ClaimingTest : public LobbyTest {
protected:
    ClaimingTest() {
        // The fixture is constructed anew for each test, but a function-local static is
        // initialised once, so the prefabs are registered a single time.
        static const bool registered = [] {
            RegisterItemClaimingPopup();
            engine::RegisterPrefab(TestKillMarkerPath, [](engine::GameObject& root) {
                auto controller = std::make_shared<engine::AnimatorController>();
                engine::AnimatorLayer layer;
                layer.states.push_back({"Appear", 1, 1, false});
                controller->layers.push_back(layer);
                root.AddComponent<engine::Animator>().SetController(controller);
                auto& mesh = root.CreateChild("Mesh").AddComponent<engine::SkinnedMeshRenderer>();
                auto body = std::make_shared<engine::Material>();
                body->name = "Body";
                auto picture = std::make_shared<engine::Material>();
                picture->name = "Marker_Thumbnail";
                // Order matters: the kill-marker test reads the body material at index 0.
                mesh.sharedMaterials = {body, picture};
            });
            return true;
        }();
        (void)registered;
        eng.GetResources().SetProvider(std::make_shared<ClipProvider>());
        PilotTableRow pilot;
        pilot.UnitId = 101;
        pilot.Name = "Pilot_Medusa_Name";
        pilot.EnglishName = "Medusa";
        pilot.DefaultSkinId = 1011;
        pilot.AcquirePiecesPilot = 50;
        pilot.Icon = "icon_Medusa";
        // Starts as a copy, so the fields not set below, such as the icon and the piece count,
        // equal those of pilot 101.
        PilotTableRow other = pilot;
        other.UnitId = 102;
        other.Name = "Pilot_Frank_Name";
        other.EnglishName = "Frank";
        other.DefaultSkinId = 1021;
        usertest::Load<PilotTable>({pilot, other});
        RobotTableRow robot;
        robot.UnitId = 203;
        robot.Name = "Robot_Tank_Name";
        robot.DefaultSkinId = 2031;
        robot.AcquirePiecesRobotPart = 50;
        usertest::Load<RobotTable>({robot});
        auto skin = [](int id, int unit, UnitType type, const char* prefab, int grade) {
            SkinTableRow r;
            r.Id = id;
            r.UnitId = unit;
            r.UnitType = type;
            r.PrefabName_Outgame = prefab;
            r.Name = "Skin_" + std::to_string(id);
            r.Grade = grade;
            r.ReleaseState = 2;
            return r;
        };
        // Skins 1011, 1021 and 2031 are the default skins named in the unit rows above. 1012 is a
        // second skin of pilot 101 with its own prefab, and the one the skin tests reveal.
        usertest::Load<SkinTable>({skin(1011, 101, UnitType::Pilot, "Medusa\\Medusa_Outgame", 1),
                                   skin(1012, 101, UnitType::Pilot, "Medusa\\Medusa_Outgame_2", 2),
                                   skin(1021, 102, UnitType::Pilot, "Frank\\Frank_Outgame", 1),
                                   skin(2031, 203, UnitType::Robot, "Tank\\Tank_Outgame", 1)});
        OutgameModelTemplates::Register();
        KillMarkerTableRow marker;
        marker.Id = 5;
        marker.Name = "KillMarker_Test";
        marker.Grade = 2;
        marker.PrefabName = "KillMarker\\Test";
        // Differs from marker 5 only in its id and in having a sound, so the pair covers both the
        // fallback sound and a marker's own.
        KillMarkerTableRow loud = marker;
        loud.Id = 6;
        loud.Sound = "Game/sfx_marker";
        usertest::Load<KillMarkerTable>({marker, loud});
        usertest::LoadTexts({{"Pilot_Medusa_Name", "Medusa the Bold"},
                             {"Pilot_Frank_Name", "Frank"},
                             {"Robot_Tank_Name", "Tank"},
                             {"Skin_1012", "Medusa Gold"},
                             {"KillMarker_Test", "Test marker"},
                             {"TypeName_31", "Skin"},
                             {"TypeName_32", "Frame"},
                             {"TypeName_35", "Badge"},
                             {"TypeName_41", "Profile icon"},
                             {"TypeName_34", "Kill marker"},
                             {"TypeName_52", "Power stone"},
                             {"GetPowerShot_LevelUp", "Ready to level up"},
                             {"GetPowerShot_Acquire", "Ready to unlock"},
                             {"PassPoint", "Pass points"}});
        (void)PopupManager::Instance();
        (void)SoundManager::Instance();
    }
    template <typename T>
    T* Open() {
        // Gives null when the opened popup is not a T, so tests check the result before using it.
        return dynamic_cast<T*>(LobbyPages::OpenPopup(T::ResourcePath));
    }
    // Compares addresses only and never reads through the popup, so it can be asked about one that
    // has already closed.
    static bool IsOpen(const PopupBase* popup) {
        for (const auto& entry : PopupManager::Instance()->ActivePopups())
            if (entry.Popup.Get() == popup) return true;
        return false;
    }
    void Seconds(double s) {
        // Advances in steps of 0.05 s. The small margin absorbs rounding in the running sum, so
        // Seconds(0.5) takes ten steps and not an eleventh. A time that is no multiple of the step
        // is rounded up: 0.12 runs three steps, 0.15 s.
        for (double t = 0; t < s - 1e-9; t += 0.05) eng.Step(0.05);
    }
    void Tap() {
        eng.GetInput().Tap({640, 360});
        // The popup sees the tap only when a frame runs, so a tap also moves time on by a sixtieth
        // of a second.
        eng.Step(1.0 / 60);
    }
};

}  // namespace lobbytest
