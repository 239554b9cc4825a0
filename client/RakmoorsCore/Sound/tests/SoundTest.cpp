#include <gtest/gtest.h>

#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ContentProvider.h"
#include "platform/engine/Device.h"
#include "platform/content/ContentSource.h"

#include <cstdlib>
#include <filesystem>

namespace {

std::shared_ptr<engine::AudioClip> Clip(const char* name, double length = 30) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->length = length;
    return clip;
}

class SoundTest : public clienttest::CoreFixture {
protected:
    SoundTest() {
        static const bool registered = (RegisterSound(), true);
        (void)registered;
        manager = SoundManager::Instance();
    }
    // Steps `seconds` in frames of 0.1 s.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) eng.Step(0.1);
    }
    engine::AudioSource* Music() const { return manager->CurrentMusicSource(); }
    std::string Playing() const {
        engine::AudioSource* s = Music();
        return s && s->IsPlaying() ? s->clip->name : "";
    }
    BackgroundMusic& Entry(const char* clip, bool withoutFade = false) {
        engine::GameObject& go = engine::GameObject::Create(clip);
        go.SetActive(false);
        auto& entry = go.AddComponent<BackgroundMusic>();
        entry.Clip = clips.at(clip);
        entry.StartWithoutFade = withoutFade;
        go.SetActive(true);
        return entry;
    }
    std::map<std::string, std::shared_ptr<engine::AudioClip>> clips{{"A", Clip("A")}, {"B", Clip("B")}};
    SoundManager* manager = nullptr;
};

TEST_F(SoundTest, MusicFollowsTheStack) {
    ASSERT_NE(manager, nullptr);
    BackgroundMusic& a = Entry("A");
    eng.Step(0.1);  // nothing fades: the first track starts at the next step
    EXPECT_EQ(Playing(), "A");

    // A push over a full-volume track: the old one fades over 1.8 s, the new one starts 1.5 s later.
    BackgroundMusic& b = Entry("B");
    EXPECT_EQ(manager->FadingMusicCount(), 1u);
    Run(1.4);
    EXPECT_EQ(Playing(), "");
    Run(0.2);
    EXPECT_EQ(Playing(), "B");
    EXPECT_EQ(manager->FadingMusicCount(), 1u);
    Run(0.3);
    EXPECT_EQ(manager->FadingMusicCount(), 0u);

    // The same clip on top changes nothing.
    engine::AudioSource* before = Music();
    BackgroundMusic& b2 = Entry("B");
    EXPECT_EQ(Music(), before);
    b2.SetEnabled(false);
    EXPECT_EQ(Music(), before);

    // Add then remove: back to the earlier top's clip.
    BackgroundMusic::AddBackgroundMusic(a.GetGameObject(), clips["A"], true, /*startWithoutFade*/ true);
    EXPECT_EQ(Playing(), "A");  // at once, over the fading B
    EXPECT_EQ(manager->FadingMusicCount(), 1u);
    BackgroundMusic::RemoveLastBackgroundMusic();
    Run(2);
    EXPECT_EQ(Playing(), "B");

    // A scene entry without fade replaces at once, in the same frame.
    const std::size_t fadingBefore = manager->FadingMusicCount();
    Entry("A", /*withoutFade*/ true);
    EXPECT_EQ(Playing(), "A");
    EXPECT_EQ(manager->FadingMusicCount(), fadingBefore);

    // An empty stack: the music fades out and nothing starts.
    while (BackgroundMusic::Top()) BackgroundMusic::Top()->SetEnabled(false);
    (void)b;
    EXPECT_EQ(Music(), nullptr);
    Run(1.9);
    EXPECT_EQ(manager->FadingMusicCount(), 0u);
}

TEST_F(SoundTest, AFadeTimeOfZeroStopsTheFadingSourceAtOnce) {
    manager->fadeTime = 0;
    Entry("A");
    eng.Step(0.1);
    Entry("B");
    EXPECT_EQ(manager->FadingMusicCount(), 1u);
    eng.Step(0.1);
    EXPECT_EQ(manager->FadingMusicCount(), 0u);
    eng.Step(0.1);
    EXPECT_EQ(Playing(), "B");
}

TEST_F(SoundTest, EffectsAndLoops) {
    EXPECT_EQ(manager->PlayEffect(nullptr), nullptr);
    engine::AudioSource* once = manager->PlayEffect(Clip("hit", 0.2));
    engine::AudioSource* loop = manager->PlayEffect(Clip("engine"), 1, MixerType::Voice, 0, true);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->outputAudioMixerGroup, manager->VoiceMixerGroup);
    manager->StopLoopSound(once);  // not looping: nothing
    EXPECT_TRUE(once->IsPlaying());
    const engine::Ref<engine::AudioSource> loopRef(loop);
    manager->StopAllLoopSounds(true);
    EXPECT_TRUE(manager->IsBlockingOtherEffects);
    EXPECT_FALSE(loopRef);
}

// A pooled source goes back to the manager when its play ends (the next sweep) and is handed out
// again with the settings of the new play only; the earlier play's handle reads empty, and
// stopping its loop through it stops nothing of the new play.
TEST_F(SoundTest, APooledSourceIsReusedAndAStaleHandleNamesNothing) {
    EXPECT_FALSE(manager->PlayPooledEffect(nullptr));
    SoundSourceRef first = manager->PlayPooledEffect(Clip("hit", 0.15), 0.5f, MixerType::Voice, 0, false);
    ASSERT_TRUE(first);
    engine::AudioSource* source = first.Get();
    source->pitch = 2;  // a caller's own change
    source->mute = true;
    Run(0.3);
    EXPECT_FALSE(first);
    EXPECT_FALSE(source->Enabled());
    EXPECT_EQ(source->clip, nullptr);
    EXPECT_EQ(manager->IdlePooledSourceCount(), 1u);

    SoundSourceRef second = manager->PlayPooledEffect(Clip("engine"), 1, MixerType::Sfx2D, 0, true);
    ASSERT_EQ(second.Get(), source);  // the same source, handed out again
    EXPECT_FALSE(first);
    EXPECT_TRUE(source->Enabled());
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->clip->name, "engine");
    EXPECT_EQ(source->outputAudioMixerGroup, manager->Sfx2DMixerGroup);
    EXPECT_EQ(source->volume, 1);
    EXPECT_EQ(source->pitch, 1);
    EXPECT_FALSE(source->mute);
    EXPECT_TRUE(source->loop);
    manager->StopLoopSound(first);  // the earlier play: nothing
    first.Reset();
    EXPECT_TRUE(source->IsPlaying());
    Run(1);
    EXPECT_TRUE(second);

    // Two at once take two sources; a loop stopped through its own handle goes back at the next
    // sweep, and the pool keeps its two sources.
    SoundSourceRef third = manager->PlayPooledEffect(Clip("ping", 5));
    ASSERT_TRUE(third);
    EXPECT_NE(third.Get(), source);
    manager->StopLoopSound(second);
    Run(0.1);
    EXPECT_FALSE(second);
    EXPECT_TRUE(third);
    EXPECT_EQ(manager->PooledSourceCount(), 2u);
    EXPECT_EQ(manager->IdlePooledSourceCount(), 1u);

    // Stopping every loop takes a looping pooled source back at once; a source a caller destroyed
    // is replaced by a new one in its place.
    SoundSourceRef loop = manager->PlayPooledEffect(Clip("hum"), 1, MixerType::Sfx2D, 0, true);
    ASSERT_TRUE(loop);
    manager->StopAllLoopSounds();
    EXPECT_FALSE(loop);
    engine::AudioSource* destroyed = third.Get();
    eng.DestroyImmediate(destroyed);
    EXPECT_FALSE(third);
    Run(0.1);
    SoundSourceRef a = manager->PlayPooledEffect(Clip("a")), b = manager->PlayPooledEffect(Clip("b"));
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_NE(a.Get(), b.Get());
    EXPECT_EQ(manager->PooledSourceCount(), 2u);
    EXPECT_TRUE(a->IsPlaying() && b->IsPlaying());
}

// A handle outlives its manager and reads empty then.
TEST_F(SoundTest, APooledSourcesHandleReadsEmptyWhenTheManagerIsGone) {
    SoundSourceRef handle = manager->PlayPooledEffect(Clip("long"));
    ASSERT_TRUE(handle);
    eng.DestroyImmediate(&manager->GetGameObject());
    EXPECT_FALSE(handle);
    EXPECT_EQ(handle.Get(), nullptr);
}

class SoundObjectTest : public SoundTest {
protected:
    SoundObjectTest() {
        eng.GetDevice().SetScreen(800, 600, 160);
        engine::GameObject& cam = engine::GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<engine::Camera>();
        cam.GetTransform().SetPosition({0, 0, -10});
    }
    engine::Vector3 AtViewport(float x, float y) const { return camera->ViewportToWorldPoint({x, y, 10}); }
    engine::Camera* camera = nullptr;
};

TEST_F(SoundObjectTest, CullingParentsAndStaleHandles) {
    EXPECT_TRUE(SoundObject::PlaySoundAtPosition(Clip("in"), AtViewport(1.49f, 0.5f)));
    EXPECT_FALSE(SoundObject::PlaySoundAtPosition(Clip("out"), AtViewport(1.51f, 0.5f)));
    EXPECT_FALSE(SoundObject::PlaySoundAtPosition(Clip("low"), AtViewport(0.5f, -0.51f)));
    EXPECT_TRUE(SoundObject::PlaySoundAtPosition(Clip("anywhere"), AtViewport(5, 5), /*isCulled*/ false));

    // A looping sound whose parent dies goes back to the pool in the same frame.
    engine::GameObject& ship = engine::GameObject::Create("Ship");
    SoundObjectRef loop = SoundObject::PlaySoundInTransform(Clip("hum"), &ship, true);
    ASSERT_TRUE(loop);
    SoundObject* object = loop.Get();
    eng.Step(0.1);
    eng.DestroyImmediate(&ship);
    eng.Step(0.1);
    EXPECT_FALSE(loop);
    EXPECT_FALSE(object->IsPlaying());

    // A one-shot ends after its length; the pool hands the object out again, and Stop through
    // the handle of the earlier play does nothing to the new play.
    SoundObjectRef first = SoundObject::PlaySoundAtPosition(Clip("short", 0.15), AtViewport(0.5f, 0.5f));
    ASSERT_TRUE(first);
    SoundObject* reused = first.Get();
    Run(0.3);
    EXPECT_FALSE(first);
    SoundObjectRef second = SoundObject::PlaySoundAtPosition(Clip("next"), AtViewport(0.5f, 0.5f));
    ASSERT_EQ(second.Get(), reused);
    first.Stop();
    EXPECT_TRUE(second);
    second.Stop();
    EXPECT_FALSE(second);
}

// A one-shot ends in the first late update at or past its length in real time (a time scale of
// 0 does not hold it; a clip of no length ends the next frame). An object whose one-shot was
// stopped and that was handed out again for a loop keeps playing past the one-shot's length.
TEST_F(SoundObjectTest, AOneShotEndsAfterItsLengthInRealTimeAndOnlyItsOwnPlay) {
    engine::Time::SetTimeScale(0);
    struct Case {
        double length;
        int framesPlaying;  // frames of 0.1 s after the start that still play
    };
    for (const Case& c : {Case{0, 0}, Case{0.05, 0}, Case{0.1, 0}, Case{0.25, 2}, Case{0.3, 2}}) {
        SoundObjectRef once = SoundObject::PlaySoundAtPosition(Clip("once", c.length), AtViewport(0.5f, 0.5f));
        ASSERT_TRUE(once) << c.length;
        for (int frame = 0; frame < c.framesPlaying; ++frame) {
            eng.Step(0.1);
            EXPECT_TRUE(once) << c.length << " frame " << frame;
        }
        eng.Step(0.1);
        EXPECT_FALSE(once) << c.length;
    }

    SoundObjectRef once = SoundObject::PlaySoundAtPosition(Clip("once", 0.15), AtViewport(0.5f, 0.5f));
    ASSERT_TRUE(once);
    SoundObject* object = once.Get();
    once.Stop();
    engine::GameObject& ship = engine::GameObject::Create("Ship");
    SoundObjectRef loop = SoundObject::PlaySoundInTransform(Clip("hum"), &ship, true);
    ASSERT_EQ(loop.Get(), object);
    Run(0.5);
    EXPECT_TRUE(loop);
    ASSERT_NE(object->Source.Get(), nullptr);
    EXPECT_TRUE(object->Source->IsPlaying());
    engine::Time::SetTimeScale(1);
}

TEST_F(SoundObjectTest, RegisterPlaysOnEnableUnlessHiddenAndTheReturnHookClearsItsFlag) {
    engine::GameObject& go = engine::GameObject::Create("Fx");
    go.SetActive(false);
    auto& reg = go.AddComponent<SoundRegister>();
    reg.Is3DSound = false;
    reg.StartSounds = {Clip("start")};
    reg.DestroySounds = {Clip("end")};
    auto playedCount = [&] { return eng.Audio().PlayedSounds().size(); };
    reg.IsCurrentEntityVisible = false;
    go.SetActive(true);
    eng.Step(0.1);
    go.SetActive(false);
    EXPECT_EQ(playedCount(), 0u);
    reg.IsCurrentEntityVisible = true;
    reg.disabled = true;
    go.SetActive(true);
    eng.Step(0.1);
    EXPECT_EQ(playedCount(), 0u);
    reg.OnReturnedToPool();
    EXPECT_FALSE(reg.disabled);
    go.SetActive(false);  // the destroy sound
    EXPECT_EQ(playedCount(), 1u);
}

// The sample pack's clips load from "Audios/" + name + ".ogg" through the resource cache and
// play as the music of the stack.
TEST_F(SoundTest, TheSamplePackClipsLoadAndPlay) {
    const char* root = std::getenv("RK_SOURCE_DIR");
    const auto dir = std::filesystem::path(root ? root : ".") / "content/sample";
    eng.GetResources().SetProvider(
        std::make_shared<engine::ContentResourceProvider>(std::make_shared<content::DirectorySource>(dir)));
    for (const char* name : {"BGM_Lobby", "BGM_Battle", "SFX_Button"}) {
        auto clip = eng.GetResources().Load<engine::AudioClip>(std::string("Audios/") + name + ".ogg");
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length, 0.0) << name;
        EXPECT_EQ(clip->channels, 1) << name;
        clips[name] = clip;
    }
    Entry("BGM_Lobby", true);
    Run(0.2);
    ASSERT_NE(Music(), nullptr);
    EXPECT_EQ(Music()->clip, clips.at("BGM_Lobby"));
    EXPECT_NE(manager->PlayEffect(clips.at("SFX_Button")), nullptr);
}

}  // namespace
