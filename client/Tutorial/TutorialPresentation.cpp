/*
 * Shows the tutorial's texts and takes them away on time. The announcer and the completion popup
 * count their seconds down in their frame updates, while a dialogue over a world object runs its
 * whole life in one coroutine and only follows its target in the late update.
 * RegisterTutorialPresentation supplies the prefabs of the popup and the dialogue, so it has to
 * run before either is loaded by its ResourcePath.
 */
#include "client/Tutorial/TutorialPresentation.h"

#include <algorithm>

#include "client/System/Popup/UIArt.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "platform/tween/Ease.h"

void AnnouncerTalk::SetTalk(const std::string& t, std::optional<float> time) {
    // The text alone decides: a talk of 2 s repeated with 9 s after half a second still has 1.5 s
    // left.
    if (Text && Text->GetText() == t) return;
    textTime = time;
    if (SpeechBubble) SpeechBubble->SetActive(false);
    if (Text) Text->SetText(t);
    if (SpeechBubble) SpeechBubble->SetActive(true);
}

void AnnouncerTalk::OnUpdate() {
    // Without a time the bubble stays. A time of 0 still shows it until the next update, which
    // takes the branch below.
    if (!textTime) return;
    if (*textTime > 0) {
        *textTime -= static_cast<float>(engine::Time::DeltaTime());
        return;
    }
    if (SpeechBubble) SpeechBubble->SetActive(false);
}

void BottomTextPanel::SetText(const std::string& t) {
    if (!Text) return;
    Text->GetGameObject().SetActive(false);
    Text->GetGameObject().SetActive(true);
    Text->SetText(t);
}

void TutorialCompletePopup::OnEnable() {
    PopupBase::OnEnable();
    // Timeout is the setting and timeout the seconds left, refilled here so that a popup enabled
    // again gets the full time.
    timeout = Timeout;
}

void TutorialCompletePopup::OnUpdate() {
    timeout -= static_cast<float>(engine::Time::UnscaledDeltaTime());
    // timeout goes on falling below 0, so the check of Result keeps Close from being called again
    // once there is a result.
    if (timeout <= 0 && !Result()) Close(ResultType::Discard);
}

SpeechBubbleDialogue* SpeechBubbleDialogue::ShowDialogue(engine::Transform& parent, engine::Transform& target, const std::string& text,
                                                         float duration) {
    auto* bubble = InstancePool::FetchUnmanaged<SpeechBubbleDialogue>(ResourcePath);
    if (bubble == nullptr) return nullptr;
    // Placed over the target as the main camera sees it, then moved under the parent keeping
    // that place, at scale 1.
    if (engine::Camera* camera = engine::Camera::Main()) {
        const engine::Vector3 screen = camera->WorldToScreenPoint(target.Position() + bubble->Offset);
        bubble->GetTransform().SetPosition({screen.x, screen.y, 0});
    }
    bubble->GetGameObject().SetParent(&parent.GetGameObject(), true);
    bubble->GetTransform().SetLocalScale({1, 1, 1});
    if (bubble->Text) bubble->Text->SetText(text);
    bubble->target_ = engine::Ref<engine::Transform>(&target);
    // Scale 0 hides the bubble until Sequence sets its first scale. The routine starts last, once
    // text and target are in place.
    bubble->GetTransform().SetLocalScale({0, 0, 0});
    bubble->StartRoutine(bubble->Sequence(duration), "Dialogue");
    return bubble;
}

// Repeats the placement of ShowDialogue each frame, so the bubble keeps up with a moving target or
// camera. Without a target it stays where it was while Sequence runs on.
void SpeechBubbleDialogue::OnLateUpdate() {
    engine::Camera* camera = engine::Camera::Main();
    auto* rect = GetGameObject().GetRectTransform();
    if (!target_ || camera == nullptr || rect == nullptr) return;
    const engine::Vector3 screen = camera->WorldToScreenPoint(target_->Position() + Offset);
    rect->SetPosition({screen.x, screen.y, 0});
}

// A duration of 2 gives 0.6 s of growing, 0.8 s of holding and 0.4 s of fading, so the object is
// gone after about 1.8 s and the pointer from ShowDialogue must not be used later.
engine::Routine SpeechBubbleDialogue::Sequence(float duration) {
    engine::CanvasGroup* group = GetGameObject().GetComponent<engine::CanvasGroup>();
    if (group == nullptr) group = &GetGameObject().AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0);
    // Pop in (alpha in 0.1 s; scale in 0.3 d, elastic out), hold 0.4 d, fade 0.2 d (out-back),
    // then gone.
    const float grow = 0.3f * duration;
    float t = 0;
    while (t < grow) {
        group->SetAlpha(std::min(1.0f, t / 0.1f));
        const float s = tween::Evaluate(tween::Ease::OutElastic, t / grow);
        GetTransform().SetLocalScale({s, s, s});
        co_await engine::NextFrame{};
        t += static_cast<float>(engine::Time::DeltaTime());
    }
    // The loop can end short of t = grow, and the elastic curve swings past 1 on its way, so the
    // exact end values are set here.
    group->SetAlpha(1);
    GetTransform().SetLocalScale({1, 1, 1});
    co_await engine::WaitForSeconds(0.4 * duration);
    const float fade = 0.2f * duration;
    t = 0;
    while (t < fade) {
        // OutBack overshoots 1 before it settles: at 1.1 the difference is -0.1, which the clamp
        // turns into 0.
        group->SetAlpha(std::clamp(1 - tween::Evaluate(tween::Ease::OutBack, t / fade), 0.0f, 1.0f));
        co_await engine::NextFrame{};
        t += static_cast<float>(engine::Time::DeltaTime());
    }
    group->SetAlpha(0);
    engine::Engine::Current().Destroy(&GetGameObject());
}

void RegisterTutorialPresentation() {
    engine::RegisterPrefab(TutorialCompletePopup::ResourcePath, [](engine::GameObject& root) {
        root.MakeRect().SetSizeDelta({700, 300});
        uiart::Picture(root, uiart::Frame);
        engine::GameObject& text = root.CreateChild("Text");
        text.MakeRect().SetSizeDelta({680, 120});
        auto& label = text.AddComponent<engine::Text>();
        label.SetFontSize(40);
        label.SetAlignment(engine::Text::Anchor::MiddleCenter);
        label.SetText("Tutorial complete!");
        label.SetRaycastTarget(false);
        root.AddComponent<TutorialCompletePopup>();
    });
    engine::RegisterPrefab(SpeechBubbleDialogue::ResourcePath, [](engine::GameObject& root) {
        root.MakeRect().SetSizeDelta({260, 80});
        engine::uibuild::Fill(root, engine::Color::White());
        root.AddComponent<engine::CanvasGroup>();
        engine::GameObject& text = root.CreateChild("Text");
        text.MakeRect().SetSizeDelta({240, 70});
        auto& label = text.AddComponent<engine::Text>();
        label.SetFontSize(22);
        label.SetColor(engine::Color::Black());
        // This reference points at the template's own label; OnCloned remaps it to the label of
        // each copy.
        root.AddComponent<SpeechBubbleDialogue>().Text = engine::Ref<engine::Text>(&label);
    });
}
