#pragma once
// Stand-ins the lobby model tests share: 1 s clips for every path under a prefix (pictures stay
// missing), and a voice controller whose forced voices play as audio sources on its object.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "client/Game/HudInterfaces.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Resources.h"

namespace outgametest {

class Clips final : public engine::ResourceProvider {
public:
    explicit Clips(std::string prefix) : prefix_(std::move(prefix)) {}
    std::shared_ptr<engine::Asset> Load(std::string_view path) override {
        if (path.find(prefix_) != 0) return nullptr;
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = std::string(path);
        clip->length = 1;
        return clip;
    }

private:
    std::string prefix_;
};

class Voices final : public engine::Component, public IVoiceController {
public:
    float clipLength = 0;  // of every forced voice
    void PlayVoice(std::string_view) override {}
    engine::AudioSource* PlayVoiceForce(std::string_view key) override {
        auto& s = GetGameObject().AddComponent<engine::AudioSource>();
        s.clip = std::make_shared<engine::AudioClip>();
        s.clip->name = std::string(key);
        s.clip->length = clipLength;
        s.Play();
        return &s;
    }
};

}  // namespace outgametest
