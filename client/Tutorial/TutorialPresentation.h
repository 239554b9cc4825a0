#pragma once
// The tutorial's presentation pieces: the announcer's speech bubble, a bottom text line, the
// completion popup (closes itself after 5 s of real time) and a speech bubble that pops up over
// a world object.
#include <optional>
#include <string>

#include "client/RakmoorsCore/SceneBehaviour.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"

class AnnouncerTalk final : public SceneBehaviour<AnnouncerTalk> {
public:
    engine::Ref<engine::GameObject> SpeechBubble;
    engine::Ref<engine::Text> Text;
    std::optional<float> textTime;

    // Nothing when t is already shown; otherwise the bubble restarts with t for textTime seconds
    // (none: until replaced).
    void SetTalk(const std::string& t, std::optional<float> time = std::nullopt);

protected:
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override {
        SpeechBubble = map.Remap(SpeechBubble);
        Text = map.Remap(Text);
    }
};

class BottomTextPanel final : public engine::Component {
public:
    engine::Ref<engine::Text> Text;
    void SetText(const std::string& t);

protected:
    void OnCloned(const engine::CloneMap& map) override { Text = map.Remap(Text); }
};

class TutorialCompletePopup final : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/TutorialCompletePopup";
    float Timeout = 5;
    float timeout = 0;

protected:
    void OnEnable() override;
    void OnUpdate() override;
};

// "Prefabs/SpeechBubbleDialogue": shown over a target for a duration (pop in, hold, fade), then
// destroyed.
class SpeechBubbleDialogue final : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/SpeechBubbleDialogue";
    engine::Ref<engine::Text> Text;
    engine::Vector3 Offset{0, 2, 0};

    static SpeechBubbleDialogue* ShowDialogue(engine::Transform& parent, engine::Transform& target, const std::string& text, float duration);

protected:
    void OnLateUpdate() override;
    void OnCloned(const engine::CloneMap& map) override { Text = map.Remap(Text); }

private:
    engine::Routine Sequence(float duration);
    engine::Ref<engine::Transform> target_;
};

void RegisterTutorialPresentation();
