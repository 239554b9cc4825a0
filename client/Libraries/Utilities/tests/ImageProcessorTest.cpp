#include "client/Libraries/Utilities/ImageProcessor.h"

#include <gtest/gtest.h>

#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/base/Log.h"
#include "platform/http/HttpClient.h"
#include "platform/image/ImageCodec.h"
#include "tests/support/FakeHttpServer.h"

namespace {

std::string Png(int w, int h) {
    engine::Texture2D t(w, h);
    for (std::size_t i = 0; i < t.pixels.size(); ++i) t.pixels[i] = static_cast<std::uint8_t>(i % 7 == 3 ? 255 : 40);
    const auto bytes = image::EncodePng(t);
    return std::string(bytes.begin(), bytes.end());
}

class ImageProcessorTest : public clienttest::CoreFixture {
protected:
    ImageProcessorTest() {
        ImageProcessor::Reset();
        holder = &eng.CreateObject("Holder").AddComponent<Holder>();
    }
    ~ImageProcessorTest() override { ImageProcessor::Reset(); }
    struct Holder : engine::Component {};
    // Runs a download to its callback; returns what it delivered.
    std::shared_ptr<engine::Texture2D> Fetch(const std::string& url, int w, int h, bool* called = nullptr) {
        bool done = false;
        std::shared_ptr<engine::Texture2D> got;
        holder->StartRoutine(ImageProcessor::DownloadAndResizeTexture(url, w, h, [&](std::shared_ptr<engine::Texture2D> t) {
            done = true;
            got = std::move(t);
        }));
        for (int i = 0; i < 600 && !done; ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (called) *called = done;
        return got;
    }
    rk::testing::FakeHttpServer server;
    Holder* holder = nullptr;
};

TEST_F(ImageProcessorTest, FirstSizeServesEveryLaterCaller) {
    server.Serve("/portrait.png", Png(300, 200), "image/png");
    const std::string url = server.Url("/portrait.png");
    const auto first = Fetch(url, 78, 78);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 78);
    EXPECT_EQ(first->height, 78);
    const auto later = Fetch(url, 240, 240);
    EXPECT_EQ(later, first);  // at once, at the first size
    EXPECT_EQ(server.RequestCount("/portrait.png"), 1u);

    const auto a = ImageProcessor::GetDynamicSpriteFromTexture(url, first);
    const auto b = ImageProcessor::GetDynamicSpriteFromTexture(url, std::make_shared<engine::Texture2D>(4, 4));
    EXPECT_EQ(a, b);  // the first sprite stays
    EXPECT_EQ(a->pivot, (engine::Vector2{39, 39}));
}

TEST_F(ImageProcessorTest, FailedDownloadsCacheNothing) {
    server.SetStatus("/gone.png", 404);
    server.Serve("/text.png", "not a picture");
    server.Serve("/huge.png", Png(4097, 2), "image/png");
    for (const char* path : {"/gone.png", "/text.png", "/huge.png"}) {
        rk::LogCapture log;
        bool called = false;
        EXPECT_EQ(Fetch(server.Url(path), 78, 78, &called), nullptr) << path;
        EXPECT_TRUE(called) << path;
        EXPECT_TRUE(log.Contains("이미지 로드 실패: ")) << path;
        EXPECT_FALSE(ImageProcessor::HasTexture(server.Url(path))) << path;
        EXPECT_FALSE(ImageProcessor::HasSprite(server.Url(path))) << path;
    }
    // A failed URL is downloaded again on the next request.
    EXPECT_EQ(Fetch(server.Url("/gone.png"), 78, 78), nullptr);
    EXPECT_EQ(server.RequestCount("/gone.png"), 2u);
}

TEST_F(ImageProcessorTest, StoppedRoutineDisposesOfItsRequest) {
    server.Serve("/slow.png", Png(10, 10), "image/png");
    server.SetDelay("/slow.png", std::chrono::milliseconds(3000));
    bool called = false;
    const auto handle = holder->StartRoutine(
        ImageProcessor::DownloadAndResizeTexture(server.Url("/slow.png"), 8, 8, [&](std::shared_ptr<engine::Texture2D>) { called = true; }));
    Frames(2);
    handle.Stop();
    // Cancelled at once, not left running for the server's 3 s delay.
    for (int i = 0; i < 100 && ImageProcessor::Client().Pending() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ImageProcessor::Client().Poll();
    }
    EXPECT_EQ(ImageProcessor::Client().Pending(), 0u);
    Frames(1);
    EXPECT_FALSE(called);
}

}  // namespace
