/*
 * Shows the session's mail list as pooled rows and turns a press on a row's button into a receive
 * call for that mail. Entering the screen subscribes to the mail store's update event and then
 * refreshes the store; an update runs Reload, which releases the old rows and builds new ones from
 * the store's entries. Rows keep only an id and display texts, so the store stays the source of
 * the list. The builders at the end create the prefab trees and fill the references that OnCloned
 * remaps, so registration has to come before the first fetch.
 */
#include "client/Lobby/Screen/Mail/MailBoxScreen.h"

#include <fmt/format.h>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/LobbyPageFrame.h"
#include "client/Lobby/LobbyPages.h"
#include "client/OutgameCore/ScreenButtons.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Strings.h"
#include "client/User/MailStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "tables/DateTime.h"

namespace {

// Looked up again at each use instead of being kept, since the session may not exist. Null means
// no session or no mail store, and callers must check for it.
SessionData::MailStructure* Mail() {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    return session != nullptr ? session->Mail.get() : nullptr;
}

// An absent text counts as empty. With isLocale set, the text is a key for the string table;
// otherwise it is shown as received.
std::string Shown(const rk::proto::String& text, bool isLocale) {
    const std::string value = text ? std::string(*text) : std::string();
    return isLocale ? Strings::Get(value) : value;
}

}  // namespace

std::string MailDateText(const rk::proto::Timestamp& date) {
    // The range check must come before the DateTime is built from the ticks: -5, for example,
    // returns here.
    if (date.ticks < 0 || date.ticks > rk::proto::Timestamp::MaxTicks) return "";
    // Unspecified takes the ticks as they stand, with no time zone shift.
    const rk::tables::DateTime t(date.ticks, rk::tables::DateTimeKind::Unspecified);
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", t.Month(), t.Day(), t.Year(), t.Hour(), t.Minute(), t.Second());
}

// ---- ReceivedMailElement ------------------------------------------------------------------------

void ReceivedMailElement::OnCloned(const engine::CloneMap& map) {
    // The references still point into the source object's tree; without the remap, a copy would
    // write its texts there.
    TitleText = map.Remap(TitleText);
    DescriptionText = map.Remap(DescriptionText);
    RegisteredDate = map.Remap(RegisteredDate);
    MailReceiveButton = map.Remap(MailReceiveButton);
}

// Rows are reused from the pool, so this must overwrite whatever the previous mail left behind.
void ReceivedMailElement::Setup(const C2G::PMailInfo& mail) {
    mailId_ = mail.MailID;
    if (engine::Text* t = TitleText.Get()) t->SetText(Shown(mail.Title, mail.isLocale));
    if (engine::Text* t = DescriptionText.Get()) t->SetText(Shown(mail.Desc, mail.isLocale));
    if (engine::Text* t = RegisteredDate.Get()) t->SetText(MailDateText(mail.RegDate));
    if (engine::Button* b = MailReceiveButton.Get()) {
        const std::int64_t id = mail.MailID;
        // Captures the id by value, because the mail reference need not outlive this call. The
        // store is looked up at press time, and each press makes its own request.
        DravoUIExtensions::SetListener(b->onClick, [id] {
            rk::Log::Info("MailID: {}", id);
            if (SessionData::MailStructure* mails = Mail()) mails->Receive(id);
        });
    }
}

// ---- MailBoxScreen ------------------------------------------------------------------------------

void MailBoxScreen::OnCloned(const engine::CloneMap& map) {
    ScreenBase::OnCloned(map);
    Content = map.Remap(Content);
    EmptyListText = map.Remap(EmptyListText);
}

void MailBoxScreen::OnEnter() {
    ScreenBase::OnEnter();
    if (SessionData::MailStructure* mails = Mail()) {
        // The handler holds a checked reference, so an update that arrives after the screen is
        // gone does nothing.
        const engine::Ref<MailBoxScreen> self(this);
        // Entering twice without an exit must not leave two handlers.
        updateLink_.Unsubscribe();
        updateLink_ = mails->OnUpdate.SubscribeLinked([self] {
            if (self) self->Reload();
        });
        // Comes after subscribing, so the resulting update finds the handler in place.
        mails->Refresh();
    }
}

void MailBoxScreen::OnExit() {
    ScreenBase::OnExit();
    // Later lists no longer rebuild the screen; the present rows stay as they are.
    updateLink_.Unsubscribe();
}

void MailBoxScreen::OnDestroy() { updateLink_.Unsubscribe(); }

void MailBoxScreen::Reload() {
    // Releases rows before the clear below drops the references to them. A row already destroyed
    // reads as null and is skipped.
    for (std::size_t i = receivedMailElements.size(); i-- > 0;)
        if (ReceivedMailElement* row = receivedMailElements[i].Get()) InstancePool::Release(&row->GetGameObject());
    receivedMailElements.clear();
    SessionData::MailStructure* mails = Mail();
    // A missing store is treated like an empty list.
    const bool empty = mails == nullptr || mails->Entries.empty();
    if (engine::GameObject* text = EmptyListText.Get()) text->SetActive(empty);
    if (empty) return;
    // Testing before decrementing keeps the unsigned index from wrapping: three entries give 2, 1,
    // 0, so mails 1, 2, 3 become rows 3, 2, 1.
    for (std::size_t i = mails->Entries.size(); i-- > 0;) {
        auto* row = InstancePool::Fetch<ReceivedMailElement>(ReceivedMailElement::ResourcePath, InstancePool::Category::Outgame,
                                                             Content.Get());
        if (row == nullptr) {
            rk::Log::Error("[MailBoxScreen.Reload] no row prefab at {}", ReceivedMailElement::ResourcePath);
            return;
        }
        row->Setup(mails->Entries[i]);
        receivedMailElements.emplace_back(row);
    }
}

// ---- prefabs -------------------------------------------------------------------------------------

namespace {

using namespace engine::uibuild;

engine::Text& TextAt(engine::GameObject& parent, const std::string& name, engine::Vector2 at, float size, engine::Vector2 box,
                     engine::Text::Anchor anchor) {
    engine::Text& text = Label(parent, name, at, size, box);
    text.SetAlignment(anchor);
    return text;
}

void BuildRow(engine::GameObject& root) {
    auto& rect = root.MakeRect();
    rect.SetSizeDelta({1000, 113});
    Fill(root, engine::Color::FromBytes(44, 58, 80));
    auto& layout = root.AddComponent<engine::LayoutElement>();
    layout.preferredHeight = 113;
    auto& row = root.AddComponent<ReceivedMailElement>();
    row.TitleText = engine::Ref<engine::Text>(&TextAt(root, "TitleText", {-173, 27}, 27, {600, 40}, engine::Text::Anchor::MiddleLeft));
    row.DescriptionText =
        engine::Ref<engine::Text>(&TextAt(root, "DescriptionText", {-173, -17}, 20, {600, 33}, engine::Text::Anchor::MiddleLeft));
    row.RegisteredDate =
        engine::Ref<engine::Text>(&TextAt(root, "RegisteredDate", {-173, -45}, 16, {600, 23}, engine::Text::Anchor::MiddleLeft));
    row.RegisteredDate->SetColor(engine::Color::FromBytes(170, 186, 206));
    engine::GameObject& button = Box(root, "MailReceiveButton", {393, 0}, {173, 73});
    auto& image = Fill(button, engine::Color::FromBytes(242, 178, 40));
    auto& b = button.AddComponent<engine::Button>();
    b.targetGraphic = engine::Ref<engine::Graphic>(&image);
    Label(button, "Label", {0, 0}, 24, {173, 73}).SetText(Strings::Get("Mail_Receive"));
    row.MailReceiveButton = engine::Ref<engine::Button>(&b);
}

void BuildScreen(engine::GameObject& root) {
    // The page's background, title and the back button to the previous page (the lobby).
    BuildLobbyPageFrame(root, engine::Color::FromBytes(20, 30, 46), Strings::Get("MailBox_Title"));
    auto& screen = root.AddComponent<MailBoxScreen>();
    engine::GameObject& content = Box(root, "Content", {0, -50}, {1013, 500});
    auto& list = content.AddComponent<engine::VerticalLayoutGroup>();
    list.spacing = 11;
    list.childAlignment = engine::TextAnchor::UpperCenter;
    // Rows keep the height of 113 set in BuildRow; with the spacing of 11, they start 124 apart.
    list.childControlHeight = false;
    list.childForceExpandHeight = false;
    screen.Content = engine::Ref<engine::GameObject>(&content);
    engine::Text& empty = Label(root, "EmptyListText", {0, 0}, 29, {800, 53});
    empty.SetText(Strings::Get("MailBox_Empty"));
    // Hidden until Reload knows the list, so a first visit doesn't claim an empty mailbox while
    // waiting.
    empty.GetGameObject().SetActive(false);
    screen.EmptyListText = engine::Ref<engine::GameObject>(&empty.GetGameObject());
}

}  // namespace

void RegisterMailBoxScreen() {
    // Reload fetches rows by this same constant, so the two stay in step if the path changes.
    engine::RegisterPrefab(ReceivedMailElement::ResourcePath, BuildRow);
    engine::RegisterPrefab(MailBoxScreen::ResourcePath, BuildScreen);
    LobbyPages::RegisterScreen<MailBoxScreen>();
}
