/*
 * Runs a queue of deferred callbacks and, on top of it, ads drawn by the engine itself. A load
 * creates an ad and queues the answer; showing it builds a canvas whose view component adds up
 * frame time. When the time is out, the view calls back into the ad, which queues the reward and
 * then the close for a later pump. The kit, the view and the close report hold the ad by weak
 * pointer, so whoever receives the ad must keep it for the show to go on.
 */
#include "platform/ads/LocalAdKit.h"

#include <cmath>

#include "platform/base/Log.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"

namespace ads {

// The count is taken up front, so a report that posts another leaves it for the next pump instead
// of looping here: with two queued, the first of which posts a third, this call runs two and
// returns 2. The emptiness test covers a report that pumps the queue itself.
std::size_t ReportQueue::Pump() {
    std::size_t n = queue_.size();
    std::size_t ran = 0;
    while (n-- > 0 && !queue_.empty()) {
        auto report = std::move(queue_.front());
        // Removed before it runs, so a nested pump cannot run it twice and a throwing report is
        // not tried again.
        queue_.pop_front();
        ++ran;
        // One failing report must not hold back those behind it; it is logged and still counted.
        // Exceptions not derived from std::exception pass through to the caller.
        try {
            if (report) report();
        } catch (const std::exception& e) {
            rk::Log::Error("{}an ad report raised: {}", rk::Log::Prefix("AdKit", "Pump"), e.what());
        }
    }
    return ran;
}

namespace {

// The countdown on the test canvas: unscaled seconds, so a paused game still closes the ad.
class TestAdView : public engine::Component {
public:
    TestAdView(double seconds, engine::Text* countdown, std::function<void(bool completed)> finished)
        : seconds_(seconds), countdown_(countdown), finished_(std::move(finished)) {}

    double Remaining() const { return std::max(0.0, seconds_ - elapsed_); }
    // Ends the view without its completion (the ad was destroyed).
    void Abandon() { finished_ = nullptr; }

protected:
    void OnUpdate() override {
        if (done_) return;
        elapsed_ += GetEngine().GetClock().unscaledDeltaTime;
        // Rounding up keeps 1 on screen until the time is out: 0.5 s left still reads 1.
        if (countdown_.Get()) countdown_->SetText(std::to_string(static_cast<int>(std::ceil(Remaining()))));
        // The small margin ends the view now, not a frame later, when rounding leaves the summed
        // frame times a hair below the limit.
        if (elapsed_ + 1e-9 >= seconds_) Finish(true);
    }
    // A canvas removed from outside ends the show uncompleted, so the ad closes without a reward.
    void OnDestroy() override { Finish(false); }

private:
    void Finish(bool completed) {
        if (done_) return;
        // Set before the callback and the destroy below, since destroying the object leads back
        // here through OnDestroy().
        done_ = true;
        if (auto f = std::move(finished_)) f(completed);
        if (completed) GetEngine().Destroy(&GetGameObject());
    }
    double seconds_;
    double elapsed_ = 0;
    bool done_ = false;
    engine::Ref<engine::Text> countdown_;
    std::function<void(bool)> finished_;
};

engine::GameObject& Child(engine::GameObject& parent, const char* name) {
    engine::GameObject& go = parent.CreateChild(name);
    go.MakeRect();
    return go;
}

}  // namespace

class LocalAdKit::LocalAd : public IAd, public std::enable_shared_from_this<LocalAd> {
public:
    LocalAd(AdFormat format, std::string unitId, engine::Engine& engine, LocalAdSettings settings,
            std::weak_ptr<ReportQueue> queue)
        : format_(format), unitId_(std::move(unitId)), engine_(engine), settings_(settings), queue_(std::move(queue)) {}
    // Dropping the last reference during a show takes the canvas down and reports neither reward
    // nor close.
    ~LocalAd() override { RemoveCanvas(); }

    AdFormat Format() const override { return format_; }
    const std::string& UnitId() const override { return unitId_; }
    State GetState() const override { return state_; }
    engine::GameObject* Canvas() const { return canvas_.Get(); }

    void Show(std::function<void(const Reward&)> onReward) override {
        if (state_ != State::Loaded) {
            const AdError error = state_ == State::Destroyed ? AdError{ErrorCodes::Destroyed, "the ad was destroyed"}
                                  : state_ == State::Shown   ? AdError{ErrorCodes::AlreadyShown, "the ad was shown before"}
                                                             : AdError{ErrorCodes::AlreadyShown, "the ad is showing"};
            rk::Log::Warning("{}{}: {}", rk::Log::Prefix("LocalAdKit", "Show"), unitId_, error.message);
            // Queued like the other reports, so a handler does not run inside the caller's Show().
            Post([self = weak_from_this(), error] {
                if (auto ad = self.lock()) ad->showFailed.Invoke(error);
            });
            return;
        }
        state_ = State::Showing;
        onReward_ = std::move(onReward);
        BuildCanvas();
    }

    // Reports queued before this call still run: an ad destroyed between the end of its countdown
    // and the next pump can still grant its reward.
    void Destroy() override {
        state_ = State::Destroyed;
        onReward_ = nullptr;
        RemoveCanvas();
    }

private:
    void Post(std::function<void()> report) {
        // An ad may outlive its kit; its reports are then dropped.
        if (auto q = queue_.lock()) q->Post(std::move(report));
    }

    void BuildCanvas() {
        engine::GameObject& root = engine_.CreateObject("TestAd");
        engine_.DontDestroyOnLoad(root);
        root.MakeRect();
        engine::Canvas& canvas = root.AddComponent<engine::Canvas>();
        canvas.sortingOrder = settings_.sortingOrder;
        canvas.overrideSorting = true;
        root.AddComponent<engine::GraphicRaycaster>();
        engine::GameObject& background = Child(root, "Background");
        background.GetComponent<engine::RectTransform>()->StretchToParent();
        background.AddComponent<engine::Image>().SetColor(engine::Color::FromBytes(16, 16, 24));  // takes every hit
        engine::GameObject& title = Child(root, "Title");
        title.GetComponent<engine::RectTransform>()->SetSizeDelta({600, 80});
        title.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 40});
        engine::Text& titleText = title.AddComponent<engine::Text>();
        titleText.SetText("Test ad");
        titleText.SetFontSize(48);
        titleText.SetAlignment(engine::Text::Anchor::MiddleCenter);
        titleText.SetRaycastTarget(false);
        engine::GameObject& count = Child(root, "Countdown");
        count.GetComponent<engine::RectTransform>()->SetSizeDelta({200, 60});
        count.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -40});
        engine::Text& countText = count.AddComponent<engine::Text>();
        countText.SetText(std::to_string(static_cast<int>(std::ceil(settings_.showSeconds))));
        countText.SetFontSize(36);
        countText.SetAlignment(engine::Text::Anchor::MiddleCenter);
        countText.SetRaycastTarget(false);
        // A strong pointer here would let the canvas keep alive an ad that its owner has dropped.
        root.AddComponent<TestAdView>(settings_.showSeconds, &countText,
                                      [self = weak_from_this()](bool completed) {
                                          if (auto ad = self.lock()) ad->Finished(completed);
                                      });
        canvas_ = &root;
        rk::Log::Info("{}showing a test ad for {}", rk::Log::Prefix("LocalAdKit", "Show"), unitId_);
    }

    void Finished(bool completed) {
        if (state_ != State::Showing) return;
        state_ = State::Shown;
        canvas_.Reset();
        // The reward closure owns the callback and not the ad, so it runs even if the ad is
        // released before the pump, while the close needs a living ad. Posting it first puts the
        // reward ahead of the close.
        if (completed && format_ == AdFormat::Rewarded && onReward_) {
            Post([reward = std::move(onReward_)] { reward(Reward{}); });
        }
        onReward_ = nullptr;
        Post([self = weak_from_this()] {
            if (auto ad = self.lock()) ad->closed.Invoke();
        });
    }

    void RemoveCanvas() {
        if (engine::GameObject* go = canvas_.Get()) {
            // Without this, the view's OnDestroy() would report an uncompleted end to the ad.
            if (auto* view = go->GetComponent<TestAdView>()) view->Abandon();
            if (!engine_.IsShuttingDown()) engine_.Destroy(go);
        }
        canvas_.Reset();
    }

    AdFormat format_;
    std::string unitId_;
    engine::Engine& engine_;
    LocalAdSettings settings_;
    std::weak_ptr<ReportQueue> queue_;
    State state_ = State::Loaded;
    std::function<void(const Reward&)> onReward_;
    engine::Ref<engine::GameObject> canvas_;
};

// queue_ refers into queueHolder_, so the holder must stay declared before it in the class.
LocalAdKit::LocalAdKit(engine::Engine& engine, LocalAdSettings settings)
    : engine_(engine),
      settings_(settings),
      queueHolder_(std::make_shared<ReportQueue>()),
      queue_(*queueHolder_) {
    // The subscription captures this, so the destructor has to unsubscribe and the engine must
    // outlive the kit.
    frameToken_ = engine_.frameStarted.Subscribe([this] { queue_.Pump(); });
}

LocalAdKit::~LocalAdKit() { engine_.frameStarted.Unsubscribe(frameToken_); }

void LocalAdKit::Initialize(std::function<void()> done) {
    if (done) queue_.Post(std::move(done));
}

void LocalAdKit::Load(AdFormat format, std::string_view unitId, LoadCallback done) {
    if (unitId.empty()) {
        rk::Log::Warning("{}a load without a unit id", rk::Log::Prefix("LocalAdKit", "Load"));
        if (done) queue_.Post([done = std::move(done)] { done(nullptr, AdError{ErrorCodes::InvalidRequest, "no unit id"}); });
        return;
    }
    auto ad = std::make_shared<LocalAd>(format, std::string(unitId), engine_, settings_, queueHolder_);
    // Until the pump the queued answer owns the ad; afterwards the receiver does. With an empty
    // done the ad is gone when Load() returns.
    ads_.push_back(ad);
    if (done) queue_.Post([done = std::move(done), ad] { done(ad, std::nullopt); });
}

// With several ads showing, the one loaded first is returned.
engine::GameObject* LocalAdKit::ShowingCanvas() const {
    for (const auto& weak : ads_)
        if (auto ad = weak.lock())
            if (engine::GameObject* go = ad->Canvas()) return go;
    return nullptr;
}

}  // namespace ads
