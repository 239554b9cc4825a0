// The registry, the frame and the inspection view.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/base/Log.h"
#include "protocol/core/Registry.h"
#include "protocol/core/tests/CredentialCheck.h"
#include "protocol/core/tests/Hex.h"
#include "protocol/core/tests/RegistryWalk.h"
#include "protocol/core/tests/TestTypes.h"

namespace {

using namespace rk::proto;

TEST(Registry, EveryRegisteredClassWalks) {
    const auto& registry = Serializers();
    EXPECT_NO_THROW(registry.Validate());
    ASSERT_NE(registry.Find(MsgType::Invalid), nullptr);
    EXPECT_EQ(registry.Find(MsgType::Invalid)->ClassName(), "InvalidMsg");
    ASSERT_NE(registry.FindByName("TestCh.GapRes"), nullptr);
    EXPECT_EQ(registry.FindByName("TestCh.GapRes")->ArrayLength(), 24u);
    WalkRegisteredClasses(registry);
}

TEST(Registry, ADuplicateIdFailsAtStartUp) {
    MessageRegistry registry;
    registry.Add(std::make_unique<MsgTypePair<TestCh::SecretReq>>());
    registry.Add(std::make_unique<MsgTypePair<TestCh::EmptyReq>>());
    EXPECT_NO_THROW(registry.Validate());
    registry.Add(std::make_unique<MsgTypePair<TestCh::SecretReq>>());
    ASSERT_EQ(registry.Conflicts().size(), 1u);
    EXPECT_EQ(registry.Conflicts()[0], "id 1000001 (CtoG_LoginReq) is filed by TestCh.SecretReq and TestCh.SecretReq");
    EXPECT_THROW(registry.Validate(), std::logic_error);
    EXPECT_EQ(registry.Size(), 2u);
}

TEST(Registry, InitializeRunsOnce) {
    EXPECT_TRUE(MessagePackInitializer::Initialize());
    EXPECT_TRUE(MessagePackInitializer::Initialized());
    CodecOptions other;
    other.read.maxDepth = 3;
    EXPECT_FALSE(MessagePackInitializer::Initialize(other));
    EXPECT_EQ(CurrentCodecOptions().read.maxDepth, 500u);
}

TEST(Registry, FramesAndTheirFaults) {
    TestCh::SecretReq req;
    req.accessToken = "tok";
    std::vector<std::uint8_t> frame;
    CodecError error;
    ASSERT_TRUE(TrySerialize(req, frame, error)) << error.ToString();
    EXPECT_EQ(ToHex(frame), "14 00 00 00 41 42 0F 00 94 CE 00 0F 42 41 A3 74 6F 6B A0 00");
    std::unique_ptr<IMsg> message;
    ASSERT_TRUE(TryDeserializeFrame(frame, message, error)) << error.ToString();
    ASSERT_NE(dynamic_cast<TestCh::SecretReq*>(message.get()), nullptr);
    EXPECT_EQ(static_cast<TestCh::SecretReq&>(*message).accessToken, "tok");

    struct Row {
        const char* name;
        std::vector<std::uint8_t> frame;
        CodecErrorKind kind;
    };
    const Row rows[] = {
        {"length below 8", FromHex("07 00 00 00 00 00 00"), CodecErrorKind::FrameBounds},
        {"length above the bound", FromHex("01 00 00 01 00 00 00 00"), CodecErrorKind::FrameBounds},
        {"length not the byte count", FromHex("0A 00 00 00 00 00 00 00 91 00 00"), CodecErrorKind::FrameBounds},
        {"short header", FromHex("08 00"), CodecErrorKind::FrameBounds},
        {"unknown id", FromHex("0A 00 00 00 05 00 00 00 91 00"), CodecErrorKind::UnknownId},
        {"malformed body", FromHex("0A 00 00 00 41 42 0F 00 91 A0"), CodecErrorKind::Malformed},
        {"empty body", FromHex("08 00 00 00 41 42 0F 00"), CodecErrorKind::Malformed},
    };
    for (const auto& r : rows) {
        message.reset();
        EXPECT_FALSE(TryDeserializeFrame(r.frame, message, error)) << r.name;
        EXPECT_EQ(error.kind, r.kind) << r.name << ": " << error.ToString();
        EXPECT_EQ(message, nullptr);
    }

    // The length field's bounds: 8 (an empty body) to 16 MiB by default; the field is signed on
    // the wire, so a negative length is refused as well.
    struct Bound {
        const char* header;
        bool ok;
    };
    const Bound bounds[] = {{"08 00 00 00", true},  {"07 00 00 00", false}, {"00 00 00 01", true},
                            {"01 00 00 01", false}, {"FF FF FF FF", false}, {"00 00 00 00", false}};
    for (const auto& b : bounds) {
        std::uint32_t length = 0;
        EXPECT_EQ(ReadFrameLength(FromHex(b.header), length, error), b.ok) << b.header;
    }
    std::uint32_t length = 0;
    EXPECT_FALSE(ReadFrameLength(FromHex("01 10 00 00"), length, error, FrameLimits{4096}));

    // A nil body gives no message; offset and size outside the bytes are refused.
    const auto nilFrame = FromHex("09 00 00 00 41 42 0F 00 C0");
    EXPECT_TRUE(TryDeserialize(nilFrame, 4, 5, message, error));
    EXPECT_EQ(message, nullptr);
    EXPECT_FALSE(TryDeserialize(nilFrame, 4, 6, message, error));
    EXPECT_EQ(error.kind, CodecErrorKind::FrameBounds);
    EXPECT_FALSE(TryDeserialize(nilFrame, 7, 3, message, error));

    // An id without a class gives no bytes.
    IResMsg orphan(static_cast<MsgType>(1000005));
    EXPECT_FALSE(TrySerialize(orphan, frame, error));
    EXPECT_TRUE(frame.empty());
    EXPECT_EQ(error.kind, CodecErrorKind::UnknownId);
}

// A body is one value read from the start of its bytes: what follows it inside the frame is
// accepted and only its count is logged, at debug level.
TEST(Registry, BytesAfterABodyAreAcceptedAndCounted) {
    const IMsgTypePair* pair = Serializers().FindByName("TestCh.SecretReq");
    ASSERT_NE(pair, nullptr);
    struct Case {
        const char* body;
        bool message;
        const char* logged;  // nullptr: nothing logged
    };
    const Case cases[] = {
        {"94 CE 00 0F 42 41 A1 74 A1 64 07", true, nullptr},
        {"94 CE 00 0F 42 41 A1 74 A1 64 07 A1 7A", true, "2 bytes after the body of TestCh.SecretReq left unread"},
        {"92 00 A1 74 00", true, "1 bytes after the body of TestCh.SecretReq left unread"},
        {"C0", false, nullptr},
        {"C0 C0 C0", false, "2 bytes after the body of TestCh.SecretReq left unread"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const rk::LogCapture log;
        std::unique_ptr<IMsg> message;
        CodecError error;
        ASSERT_TRUE(pair->Deserialize(FromHex(c.body), message, error)) << error.ToString();
        ASSERT_EQ(message != nullptr, c.message);
        if (message) {
            EXPECT_EQ(*static_cast<TestCh::SecretReq&>(*message).accessToken, "t");
        }
        if (!c.logged) {
            EXPECT_TRUE(log.Lines().empty());
            continue;
        }
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, rk::LogLevel::Debug);
        EXPECT_EQ(log.Lines()[0].text, std::string("[MsgTypePair.Deserialize] ") + c.logged);
    }
    // Through a frame: the body ends where the frame's length says, the rest of the frame's
    // bytes after the value are left unread, and the frame bounds are checked as before.
    const auto frame = FromHex("0F 00 00 00 41 42 0F 00 92 00 A1 74 00 00 00");
    std::unique_ptr<IMsg> message;
    CodecError error;
    EXPECT_TRUE(TryDeserializeFrame(frame, message, error)) << error.ToString();
    EXPECT_NE(message, nullptr);
    EXPECT_FALSE(TryDeserializeFrame(std::span(frame).first(14), message, error));
    EXPECT_EQ(error.kind, CodecErrorKind::FrameBounds);
    // A value that does not fit its bytes still fails.
    EXPECT_FALSE(pair->Deserialize(FromHex("94 CE 00 0F 42 41 A1 74"), message, error));
    // The whole-value decoder keeps refusing what follows.
    EXPECT_FALSE(Decode<TestCh::SecretReq>(FromHex("91 00 00")).ok());
}

// A credential in a message is marked Secret so that dumps never show it in clear.
TEST(Registry, CredentialMembersMustBeMarkedSecret) {
    struct Case {
        const char* name;
        bool credential;
    };
    const Case names[] = {{"accessToken", true}, {"token", true},     {"sessionKey", true},   {"SESSION_KEY", true},
                          {"password", true},    {"newPassword", true}, {"clientSecret", true}, {"DID", false},
                          {"session", false},    {"key", false},      {"email", false},       {"teamCode", false}};
    for (const auto& n : names) EXPECT_EQ(credential_check::NameSaysCredential(n.name), n.credential) << n.name;

    std::vector<std::string> unmarked;
    credential_check::CollectUnmarked("TestCh.Credentials", FieldFactsOf<TestCh::Credentials>(), unmarked);
    EXPECT_EQ(unmarked, (std::vector<std::string>{"TestCh.Credentials.sessionKey", "TestCh.Credentials.password"}));
    // Every class of the codec's own tests passes.
    EXPECT_EQ(credential_check::UnmarkedCredentials(Serializers()), std::vector<std::string>{});
}

TEST(Registry, APairRefusesAnotherClass) {
    const IMsgTypePair* pair = Serializers().Find(MsgType::CtoG_LoginReq);
    ASSERT_NE(pair, nullptr);
    std::vector<std::uint8_t> body;
    CodecError error;
    EXPECT_FALSE(pair->Serialize(TestCh::EmptyReq{}, body, error));
    EXPECT_EQ(error.kind, CodecErrorKind::WrongClass);
}

TEST(Registry, DumpsRedactSecrets) {
    TestCh::SecretReq req;
    req.accessToken = "very-secret";
    req.DID = "device";
    const std::string line = DescribeMessage(req);
    EXPECT_EQ(line, R"(TestCh.SecretReq {"msgType":"CtoG_LoginReq","accessToken":"[redacted]","DID":"device","PelkPlayerID":0})");
    EXPECT_EQ(line.find("very-secret"), std::string::npos);
    // An absent secret stays visible as absent.
    req.accessToken.reset();
    EXPECT_NE(DescribeMessage(req).find(R"("accessToken":null)"), std::string::npos);
    // Asked for explicitly, the value is there (tests and tools only).
    req.accessToken = "x";
    EXPECT_EQ(ToJson(req, JsonOptions{false})["accessToken"], "x");
}

// Strings from the wire need not be valid UTF-8; a log line of such a message shows the
// replacement character instead of throwing.
TEST(Registry, DumpsOfInvalidTextDoNotThrow) {
    auto r = Decode<TestCh::SecretReq>(FromHex("94 CE 00 0F 42 41 A0 A3 61 FF FE 00"));
    ASSERT_TRUE(r.ok()) << r.error().ToString();
    std::string line;
    EXPECT_NO_THROW(line = DescribeMessage(*r.value()));
    EXPECT_NE(line.find("\"DID\":\"a\xEF\xBF\xBD"), std::string::npos) << line;
    EXPECT_NO_THROW((void)JsonText(ToJson(*r.value()), 2));
}

TEST(Registry, JsonFillsMembersAndKeepsDefaults) {
    const IMsgTypePair* pair = Serializers().FindByName("TestCh.WordsRes");
    ASSERT_NE(pair, nullptr);
    auto msg = pair->Create();
    std::string error;
    const auto json = Json::parse(R"({"errorCode":"ClientErrorSendTimeout","words":{"number":-5,"text":null,
        "blob":"0102","when":"2024-01-01T00:00:00.5Z","reward":4242,"ids":[3,3,1],
        "byName":{"b":{"id":1},"a":null},"exchanged":["Skin",1,2],"counts":{"Gold":7,"99":1}}})");
    ASSERT_TRUE(pair->FromJson(json, *msg, error)) << error;
    const auto& w = *static_cast<TestCh::WordsRes&>(*msg).words;
    EXPECT_EQ(static_cast<int>(static_cast<TestCh::WordsRes&>(*msg).errorCode), 1100);
    EXPECT_EQ(w.number, -5);
    EXPECT_FALSE(w.text.has_value());
    EXPECT_EQ(*w.blob, (std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(w.when, Timestamp::Utc(2024, 1, 1, 0, 0, 0, 5'000'000));
    EXPECT_EQ(static_cast<int>(w.reward), 4242);
    EXPECT_EQ(w.ids->size(), 2u);
    EXPECT_EQ(w.byName->At(0).first, "b");
    EXPECT_EQ(w.byName->At(0).second->label, "");  // left out: its default
    EXPECT_EQ(w.names, std::vector<rk::proto::String>{});
    EXPECT_EQ(*w.counts->Find(CurrencyType::Gold), 7);
    EXPECT_EQ(*w.counts->Find(static_cast<CurrencyType>(99)), 1);

    const char* bad[] = {R"({"nope":1})", R"({"words":{"number":"x"}})", R"({"words":{"small":300}})",
                         R"({"words":{"exchanged":[1,2]}})", R"({"words":{"reward":"NoSuchReward"}})", R"([1])"};
    for (const char* text : bad) {
        auto m = pair->Create();
        EXPECT_FALSE(pair->FromJson(Json::parse(text), *m, error)) << text;
    }
}

}  // namespace
