/*
 * Checks when a voice line may play: one line at a time per speaker type, a wait per situation,
 * forced lines, randomly primed variants and the service that the HUD canvas offers. The fixture
 * installs a small voice table and sets clip lengths, and tests then request keys while stepping
 * game time. VoiceController keeps its cool-downs and primed variants in static state, so the
 * fixture clears both before and after each test.
 */
#include <set>
#include <string>
#include <vector>

#include "client/Game/UI/IngameCanvas/VoiceControllerService.h"
#include "client/Game/UI/IngameCanvas/tests/HudFixture.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/GameSettings.h"
#include "client/System/Utilities/UtilitiesView.h"
#include "tables/SoundTables.h"

namespace voice_controller_test {
namespace {

VoiceTableRow Row(const char* key, std::vector<std::string> files, std::int32_t type, std::int32_t subType, float delay, float cooltime) {
    VoiceTableRow r;
    r.Key = key;
    r.FileNames = std::move(files);
    // Volume is a percentage: 80 here becomes 0.8 on the audio source.
    r.Volume = 80;
    r.VoiceType = type;
    r.VoiceSubType = subType;
    r.StartDelay = delay;
    r.Cooltime = cooltime;
    r.IsInGame = true;
    return r;
}

class VoiceControllerTest : public hudtest::HudFixture {
protected:
    VoiceControllerTest() {
        // A static local is initialised once per process, so the sound registration runs for the
        // first fixture only. The comma expression merely supplies a value to store.
        static const bool registered = (RegisterSound(), true);
        (void)registered;
        VoiceController::ResetCooltimes();
        VoiceController::ClearPrimedResources();
        const std::vector<VoiceTableRow> rows = {
            Row("Kill", {"kill_01"}, 2, 2, 0.5f, 1),        // cool-down shorter than the 3 s clip
            Row("Hurt", {"hurt_01"}, 2, 3, 0, 6),           // cool-down longer than the 1 s clip
            Row("Idle", {"idle_01"}, 2, 1, 0, 0),
            Row("Showdown", {"showdown_01"}, 1, 0, 0, 0),  // the announcer, no situation
            Row("Odd", {"a", "b", "c", "d"}, 3, 0, 0, 0),
            Row("NoFile", {}, 2, 2, 0, 0),
            Row("Missing", {"missing"}, 2, 2, 0, 0),
        };
        rk::tables::TableSlot<VoiceTable>::value = std::make_shared<const VoiceTable>(rows);
        const std::string dir = "Audios/Voices/" + GameSettings::VoiceLanguageCode() + "/";
        clips->lengths[dir + "kill_01.ogg"] = 3;
        clips->missing.insert(dir + "missing.ogg");
    }
    ~VoiceControllerTest() override {
        VoiceController::ResetCooltimes();
        VoiceController::ClearPrimedResources();
    }
    // Plays and steps: whether it played.
    bool Play(const char* key) { return VoiceController::PlayVoice(key) != nullptr; }
    void Run(double seconds) {
        // The added 0.5 rounds to whole steps of 0.1 s: 34.8 - 20 times ten falls just short of
        // 148 in floating point and would otherwise be cut to 147.
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) eng.Step(0.1);
    }
};

TEST_F(VoiceControllerTest, ASpeakerIsBusyWhileItsLinePlaysAndSituationsWaitForTheLongerOfClipAndCooldown) {
    struct Step {
        double at;  // game time of the request
        const char* key;
        bool plays;
    };
    // Kill: busy until 0.5 + 3 s (type) and max(3.5, 1.5) (subtype); idle waits 25 s after it.
    const std::vector<Step> steps = {
        {0.0, "Kill", true},
        {0.0, "Hurt", false},      // the same speaker type, in the same frame
        {0.0, "Showdown", true},   // another type
        {3.0, "Hurt", false},
        {3.6, "Hurt", true},       // busy until 4.6
        {3.6, "Kill", false},      // type busy
        {4.7, "Kill", true},
        {9.0, "Hurt", false},      // its own 6 s cool-down runs to 9.6
        {9.7, "Hurt", true},
        {20.0, "Idle", false},     // held 25 s after the last situation line (9.7)
        {34.8, "Idle", true},
    };
    double now = 0;
    for (const Step& s : steps) {
        Run(s.at - now);
        now = s.at;
        EXPECT_EQ(Play(s.key), s.plays) << s.key << " at " << s.at;
    }
}

TEST_F(VoiceControllerTest, NothingPlaysOrBlocksWithoutRowFileOrClip) {
    for (const char* key : {"Unknown", "NoFile", "Missing"}) EXPECT_FALSE(Play(key)) << key;
    // "NoFile" and "Missing" share type 2 and subtype 2 with "Kill", so a cool-down started by a
    // failed request would block this check and the next.
    EXPECT_TRUE(VoiceController::CanPlayVoice(2, 2));
    EXPECT_TRUE(Play("Kill"));
}

TEST_F(VoiceControllerTest, ForcePlaysWhileBusyAndPushesTheCooldowns) {
    EXPECT_TRUE(Play("Hurt"));
    engine::AudioSource* forced = VoiceController::PlayVoiceForce("Kill");
    ASSERT_NE(forced, nullptr);
    EXPECT_FLOAT_EQ(forced->volume, 0.8f);
    // Hurt's own 1 s clip is over by now, so only the forced line can still hold the type.
    Run(1.5);
    EXPECT_FALSE(VoiceController::CanPlayVoice(2, 0));  // the forced kill line runs to 3.5
    Run(2.1);
    // 3.6 s have passed. Hurt's 6 s cool-down still runs, yet a query with subtype 0 is not held
    // by it.
    EXPECT_TRUE(VoiceController::CanPlayVoice(2, 0));
}

TEST_F(VoiceControllerTest, APrimedKeyPlaysItsVariant) {
    std::set<std::string> picked;
    for (int i = 0; i < 40; ++i) picked.insert(VoiceController::PrimeRandomResource("Odd"));
    EXPECT_GT(picked.size(), 1u);
    for (const std::string& p : picked) EXPECT_TRUE(p == "a" || p == "b" || p == "c" || p == "d") << p;
    EXPECT_EQ(VoiceController::PrimeRandomResource("Kill"), "kill_01");
    EXPECT_EQ(VoiceController::PrimeRandomResource("NoFile"), "");
    EXPECT_EQ(VoiceController::PrimeRandomResource("Unknown"), "");
    // The latest priming replaces the earlier ones and must survive all five plays, not just the
    // first. Forcing is needed because an unforced repeat would find the speaker busy.
    const std::string primed = VoiceController::PrimeRandomResource("Odd");
    for (int i = 0; i < 5; ++i) {
        engine::AudioSource* source = VoiceController::PlayVoiceForce("Odd");
        ASSERT_NE(source, nullptr);
        EXPECT_NE(source->clip->name.find("/" + primed + ".ogg"), std::string::npos) << source->clip->name;
    }
}

TEST_F(VoiceControllerTest, TheHudCanvasServesTheHubsVoiceCalls) {
    BuildHud();
    IVoiceController* service = HudRegistry::Service<IVoiceController>();
    ASSERT_NE(dynamic_cast<VoiceControllerService*>(service), nullptr);
    service->PlayVoice("Kill");
    // The call went through the service but shows up in VoiceController's static state, which
    // proves that both share the same cool-downs.
    EXPECT_FALSE(VoiceController::CanPlayVoice(2, 2));
}

}  // namespace

}  // namespace voice_controller_test
