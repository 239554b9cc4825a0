/*
 * Builds the HUD's panels as object trees in code: a builder creates the child objects, adds the
 * components that drive them and stores pointers to the children in those components' fields.
 * Repeated elements such as kill lines and map markers are built once as inactive templates and
 * handed over as sources. RegisterMatchMessagesUI ties the builders to the canvas groups,
 * registers the two bubble prefabs and sets providers that draw the bubbles from the instance
 * pool. Creation order matters, since later siblings are drawn over earlier ones.
 */
#include "client/Game/UI/MatchMessagesCanvas.h"

#include "client/Game/UI/MapMarkers.h"
#include "client/Game/UI/PingIcon.h"

#include <memory>

#include "client/Game/HudInterfaces.h"
#include "client/Game/UI/CommonMessage.h"
#include "client/Game/UI/Emoticon.h"
#include "client/Game/UI/EmoticonPanel.h"
#include "client/Game/UI/IngameCanvas.h"
#include "client/Game/UI/KillLog.h"
#include "client/Game/UI/LocalInput.h"
#include "client/Game/UI/MiniMap.h"
#include "client/Game/UI/PingBubble.h"
#include "client/Game/UI/PingPanel.h"
#include "client/Game/UI/SystemMessage.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Layout.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "platform/engine/UIEffects.h"

namespace matchmessages {

namespace {

// Both anchors get the same point, so the size delta is the rectangle's real size and the position
// is the distance from that point to the pivot. With anchor and pivot {1, 1} and position {-16,
// -16}, the top right corner sits 16 units inside the parent's top right corner.
engine::RectTransform& Place(engine::GameObject& o, engine::Vector2 anchor, engine::Vector2 pivot, engine::Vector2 position,
                             engine::Vector2 size) {
    engine::RectTransform& rt = o.MakeRect();
    rt.SetAnchorMin(anchor);
    rt.SetAnchorMax(anchor);
    rt.SetPivot(pivot);
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
    return rt;
}

// The image is placed by its centre, measured from the given anchor of the parent. It ignores
// raycasts, so it never takes a press from a button beneath it; clickable surfaces here call
// AddFill directly instead.
engine::Image& AddImage(engine::GameObject& parent, const std::string& name, engine::Vector2 position, engine::Vector2 size,
                        engine::Color color, engine::Vector2 anchor = {0.5f, 0.5f}) {
    engine::GameObject& o = parent.CreateChild(name);
    Place(o, anchor, {0.5f, 0.5f}, position, size);
    engine::Image& image = engine::uibuild::AddFill(o);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

// Like AddImage, the text ignores raycasts and is placed by its centre. Rich text is off, so
// markup characters in a string appear literally.
engine::Text& AddText(engine::GameObject& parent, const std::string& name, engine::Vector2 position, engine::Vector2 size, float fontSize,
                      engine::Text::Anchor alignment = engine::Text::Anchor::MiddleCenter) {
    engine::GameObject& o = parent.CreateChild(name);
    Place(o, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    engine::Text& text = o.AddComponent<engine::Text>();
    text.SetFontSize(fontSize);
    text.SetAlignment(alignment);
    text.SetRaycastTarget(false);
    text.SetRichTextEnabled(false);
    return text;
}

// The object must already carry an Image, because Icon is taken from it and would be null
// otherwise. Callers therefore add the fill or image first.
PingIcon& AddPingIcon(engine::GameObject& o) {
    PingIcon& icon = o.AddComponent<PingIcon>();
    icon.Icon = o.GetComponent<engine::Image>();
    icon.Grayscale = &o.AddComponent<engine::UIEffect>();
    return icon;
}

// Beside the ping strip: queues the canvas's local input's team pings on the strip.
class PingStripBinder final : public engine::Component {
public:
    // Climbs to the topmost object and searches down from there, because the input lives in
    // another branch of the canvas. When no input is found the strip stays unbound, as the search
    // is not repeated.
    void OnStart() override {
        engine::GameObject* root = &GetGameObject();
        while (root->Parent()) root = root->Parent();
        LocalInput* input = root->GetComponentInChildren<LocalInput>(true);
        if (!input) return;
        // The handler captures a raw this, so a second function goes with it that tells through a
        // Ref whether the binder still exists.
        input->OnTeamPing.Subscribe(
            [this](const PingMessageData& line) {
                // The strip is looked up on the binder's own object at each ping. The event lends
                // its line by reference, so a shared copy is queued that can outlive the call.
                if (SystemMessage* strip = GetGameObject().GetComponent<SystemMessage>())
                    strip->AddMessage(std::make_shared<PingMessageData>(line), PingMessageData::FadeInSeconds);
            },
            [self = engine::Ref<PingStripBinder>(this)] { return static_cast<bool>(self); });
    }
};

// Beside the minimap: the zone's two circles drawn with the in-match atlas's ring.
class MiniMapRings final : public engine::Component {
public:
    // Filled by BuildMiniMap with the DangerZone2 and SafetyZone images.
    std::vector<engine::Ref<engine::Image>> Rings;
    // Without the atlas sprite the images keep the plain fill they were built with.
    void OnStart() override {
        auto ring = IngameAtlasSprite("StickFrame");
        if (!ring) return;
        for (auto& r : Rings)
            if (engine::Image* image = r.Get()) image->SetSprite(ring);
    }
    // Points a copy's references at its own images; otherwise the clone would go on changing the
    // original's rings.
    void OnCloned(const engine::CloneMap& map) override {
        for (auto& r : Rings) r = map.Remap(r);
    }
};

}  // namespace

// Builds the column in the top right corner and one hidden line that serves as KillLog's item
// source. Forced expansion is off so that the layout does not stretch lines to fill the 420 by 320
// area.
KillLog& BuildKillLog(engine::GameObject& parent) {
    engine::GameObject& root = parent.CreateChild("KillLog");
    Place(root, {1, 1}, {1, 1}, {-16, -16}, {420, 320});
    auto& layout = root.AddComponent<engine::VerticalLayoutGroup>();
    layout.childAlignment = engine::TextAnchor::UpperRight;
    layout.spacing = 2;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;

    engine::GameObject& line = root.CreateChild("KillLogItemSource");
    Place(line, {1, 1}, {1, 1}, {0, 0}, {420, 30});
    auto& group = line.AddComponent<engine::CanvasGroup>();
    AddImage(line, "Background", {0, 0}, {420, 30}, {0, 0, 0, 0.55f});
    KillLogItem& item = line.AddComponent<KillLogItem>();
    item.CanvasGroup = &group;
    // Positions count from the line's centre, so the 420 wide line runs from -210 to 210. The left
    // icon covers -203 to -177, the left text -175 to -25, the mark -13 to 13, the right icon 17
    // to 43 and the right text 45 to 195. Widening one part means moving its neighbours.
    item.LeftIcon = &AddImage(line, "LeftIcon", {-190, 0}, {26, 26}, engine::Color::White());
    item.LeftText = &AddText(line, "LeftText", {-100, 0}, {150, 28}, 16, engine::Text::Anchor::MiddleLeft);
    item.MarkImage = &AddImage(line, "Mark", {0, 0}, {26, 26}, {1, 0.85f, 0.3f, 1});
    item.RightIcon = &AddImage(line, "RightIcon", {30, 0}, {26, 26}, engine::Color::White());
    item.RightText = &AddText(line, "RightText", {120, 0}, {150, 28}, 16, engine::Text::Anchor::MiddleLeft);
    // The template stays inactive so that it neither shows nor takes a place in the column.
    line.SetActive(false);

    KillLog& log = root.AddComponent<KillLog>();
    log.ItemSource = &line;
    return log;
}

// Creates two banners of the same structure that differ in type, name and position. The controller
// goes on their common parent and is given no pointers to them here.
CommonMessageController& BuildCommonMessages(engine::GameObject& parent) {
    engine::GameObject& root = parent.CreateChild("CommonMessages");
    root.MakeRect().StretchToParent();
    // The holder is a point of zero size that fixes the banner's place. The body is centred on it,
    // so a longer text widens the banner equally to both sides.
    auto banner = [&](CommonMessageType type, const char* name, engine::Vector2 position) {
        engine::GameObject& holder = root.CreateChild(name);
        Place(holder, {0.5f, 1}, {0.5f, 0.5f}, position, {0, 0});
        engine::GameObject& body = holder.CreateChild("Root");
        // Built at its margins (icon and padding around an empty text): the banner's width is
        // measured from them and follows each message's text.
        engine::RectTransform& rt = Place(body, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {84, 50});
        auto& group = body.AddComponent<engine::CanvasGroup>();
        engine::Image& bg = engine::uibuild::AddFill(body);
        bg.SetColor({0, 0, 0, 0.627451f});
        bg.SetRaycastTarget(false);
        engine::Image& icon = AddImage(body, "Icon", {30, 0}, {44, 44}, engine::Color::White(), {0, 0.5f});
        engine::Image& emoticon = AddImage(body, "Emoticon", {30, 0}, {44, 44}, engine::Color::White(), {0, 0.5f});
        // Icon and emoticon occupy the same spot, so one of them has to be hidden; a banner starts
        // with the icon.
        emoticon.GetGameObject().SetActive(false);
        engine::Text& text = AddText(body, "Text", {0, 0}, {0, 0}, 22, engine::Text::Anchor::MiddleLeft);
        {
            // The text stretches with the body, less 64 on the left and 20 on the right. The icon
            // ends at 30 + 22 = 52, which leaves a gap of 12. A body 184 wide gives the text 100,
            // so adding 84 to the preferred width fits it exactly.
            engine::RectTransform& textRect = *text.GetGameObject().GetRectTransform();
            textRect.SetAnchorMin({0, 0});
            textRect.SetAnchorMax({1, 1});
            textRect.SetOffsetMin({64, 0});
            textRect.SetOffsetMax({-20, 0});
            // The margins the banner measures at creation: 84 across (icon and padding), 20 down.
            rt.SetSizeDelta({84 + text.PreferredWidth(), 20 + text.PreferredHeight()});
        }
        CommonMessage& m = holder.AddComponent<CommonMessage>();
        m.Type = type;
        m.RootTransform = &rt;
        m.CanvasGroup = &group;
        m.Background = &bg;
        m.MessageIcon = &icon;
        m.MessageEmoticon = &emoticon;
        m.MessageText = &text;
        m.IconAnnouncer = IngameAtlasSprite("ingame_icon_announcer");
        m.IconAirdrop = IngameAtlasSprite("ingame_icon_airdrop");
    };
    // Below the followed character (the screen's centre, its name and gauges above it) and
    // above the heal-kit button, clear of the skill buttons: the announcer, then the notices.
    banner(CommonMessageType::Announcer, "AnnouncerMessage", {0, -445});
    // Its centre lies 54 below the announcer's, so the two do not overlap while both are at most
    // 54 high.
    banner(CommonMessageType::Center, "CenterMessage", {0, -499});
    return root.AddComponent<CommonMessageController>();
}

// Builds the strip with a single item, which is handed to SystemMessage as the display for its
// messages.
SystemMessage& BuildPingStrip(engine::GameObject& parent) {
    engine::GameObject& root = parent.CreateChild("PingMessage");
    // At the left under the minimap's counters, away from the followed character at the centre.
    Place(root, {0, 1}, {0, 0.5f}, {16, -312}, {420, 40});
    engine::GameObject& itemObject = root.CreateChild("PingMessageItem");
    Place(itemObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {420, 40});
    auto& group = itemObject.AddComponent<engine::CanvasGroup>();
    AddImage(itemObject, "Background", {0, 0}, {420, 40}, {0, 0, 0, 0.5f});
    PingMessageItem& item = itemObject.AddComponent<PingMessageItem>();
    item.CanvasGroup = &group;
    // The portrait covers -202 to -168 and the text -160 to 200, within the item's -210 to 210.
    item.PilotIcon = &AddImage(itemObject, "PilotIcon", {-185, 0}, {34, 34}, engine::Color::White());
    item.MessageText = &AddText(itemObject, "Text", {20, 0}, {360, 36}, 20);
    SystemMessage& strip = root.AddComponent<SystemMessage>();
    strip.Item = &item;
    // Has to sit on the same object as the strip, because the binder looks for SystemMessage
    // there.
    root.AddComponent<PingStripBinder>();
    return strip;
}

// Stacks one button per ping type from the top edge down and records each with its type, icon and
// button in PingButtonGroups.
PingPanel& BuildPingPanel(engine::GameObject& parent) {
    engine::GameObject& root = parent.CreateChild("PingPanel");
    // Right edge, between the zone timer and the pilot's second skill.
    Place(root, {1, 0.5f}, {1, 0.5f}, {-12, 170}, {56, 250});
    PingPanel& panel = root.AddComponent<PingPanel>();
    // Indexed by type - 1, so the order must follow the ping types and the array needs an entry
    // for each pass of the loop.
    const engine::Color colours[] = {{1, 0.34f, 0.4f, 1}, {0.156f, 0.69f, 1, 1}, {0, 0.92f, 0.17f, 1}, {1, 0.91f, 0.15f, 1}};
    for (int type = 1; type <= 4; ++type) {
        engine::GameObject& b = root.CreateChild("PingButton" + std::to_string(type));
        // A step of 62 leaves 6 between buttons 56 high. Type 4 starts at -186 and ends at -242,
        // inside the panel's 250; a fifth would need a taller panel.
        Place(b, {0.5f, 1}, {0.5f, 1}, {0, -static_cast<float>(type - 1) * 62}, {56, 56});
        // AddImage would switch raycasts off, which the button needs, and the image must exist
        // before AddPingIcon looks for it.
        engine::Image& image = engine::uibuild::AddFill(b);
        image.SetColor(colours[type - 1]);
        engine::Button& button = b.AddComponent<engine::Button>();
        panel.PingButtonGroups.push_back({type, &AddPingIcon(b), &button});
    }
    return panel;
}

// Builds the round-the-clock visible face button and, under ImagesRoot, the five choices that stay
// hidden at first.
EmoticonPanel& BuildEmoticonPanel(engine::GameObject& parent) {
    engine::GameObject& root = parent.CreateChild("EmoticonPanel");
    Place(root, {1, 0.5f}, {0.5f, 0.5f}, {-48, -200}, {64, 64});
    engine::Image& image = engine::uibuild::AddFill(root);
    image.SetColor({1, 0.8f, 0.3f, 0.9f});
    AddText(root, "Face", {0, 0}, {64, 64}, 30).SetText(":)");
    engine::GameObject& images = root.CreateChild("ImagesRoot");
    Place(images, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {240, 240});
    EmoticonPanel& panel = root.AddComponent<EmoticonPanel>();
    // A cross in the order top, left, centre, right, bottom. Entry i of panel.Emoticons gets
    // position i, so reordering the points changes which emoticon appears where. Centres 90 apart
    // leave 26 between boxes of 64.
    const engine::Vector2 at[] = {{0, 90}, {-90, 0}, {0, 0}, {90, 0}, {0, -90}};
    for (int i = 0; i < 5; ++i) {
        engine::Image& bg = AddImage(images, "Emoticon" + std::to_string(i), at[i], {64, 64}, {0, 0, 0, 0.6f});
        // Created before the picture, so the highlight lies over the background but under the
        // emoticon. At 72 against 64 it stands out by 4 on every side.
        engine::Image& select = AddImage(bg.GetGameObject(), "Select", {0, 0}, {72, 72}, {1, 1, 1, 0.4f});
        select.GetGameObject().SetActive(false);
        engine::Image& picture = AddImage(bg.GetGameObject(), "Image", {0, 0}, {56, 56}, engine::Color::White());
        // The frame player works on the picture of its own object, and both are stored in the same
        // entry as the highlight.
        auto& frames = picture.GetGameObject().AddComponent<ImageWithFrames>();
        frames.Image = &picture;
        panel.Emoticons.push_back({&select.GetGameObject(), &picture, &frames});
    }
    images.SetActive(false);
    panel.ImagesRoot = &images;
    return panel;
}

// Builds the framed map, its zones, marker templates, arrows and scan sweep, then hands them all
// to MiniMap. Whatever belongs to a map position is a child of Big and moves with it; the radar
// and the alert hang outside Big and stay put.
MiniMap& BuildMiniMap(engine::GameObject& parent) {
    engine::GameObject& root = parent.CreateChild("MiniMapPanel");
    Place(root, {0, 1}, {0, 1}, {16, -16}, {220, 220});
    // The small frame masks the map content, which moves to keep the followed player centred.
    engine::GameObject& small = root.CreateChild("Small");
    Place(small, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {220, 220});
    engine::Image& frame = engine::uibuild::AddFill(small);
    frame.SetColor({0.05f, 0.08f, 0.1f, 0.85f});
    // Clips Big to the frame. With 560 behind a window of 220, the map can shift (560 - 220) / 2 =
    // 170 in each direction before its edge comes into view.
    small.AddComponent<engine::RectMask>();
    engine::Button& smallButton = small.AddComponent<engine::Button>();

    engine::GameObject& big = small.CreateChild("Big");
    Place(big, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {560, 560});
    // Outside the safe circle the map shows darker; inside, the elliptic mask shows it as it is.
    engine::Image& bigImage = engine::uibuild::AddFill(big);
    bigImage.SetColor({0.55f, 0.38f, 0.36f, 0.95f});
    engine::Button& bigButton = big.AddComponent<engine::Button>();

    engine::GameObject& zone1 = big.CreateChild("DangerZone1");
    // Starts without area, so the bright part of the map is hidden until the circle is given a
    // size.
    engine::RectTransform& zone1Rect = Place(zone1, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    zone1.AddComponent<engine::Mask>().shape = engine::Mask::Shape::Ellipse;
    // The mask's own fill is almost transparent, so the ellipse shows the map beneath it and not a
    // white disc.
    engine::uibuild::AddFill(zone1).SetColor({1, 1, 1, 0.01f});
    engine::GameObject& zone1Map = zone1.CreateChild("DangerZone1Map");
    // The bright copy has the same size as Big but is a child of the circle. It lines up with the
    // dark copy only while its offset cancels the circle's: with the circle at {50, 0} the copy
    // must be at {-50, 0}.
    engine::RectTransform& zone1MapRect = Place(zone1Map, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {560, 560});
    engine::Image& inner = engine::uibuild::AddFill(zone1Map);
    inner.SetColor({0.62f, 0.78f, 0.56f, 1});
    // Both circles start at zero size and are created after the masked map, so they are drawn over
    // it.
    engine::Image& zone2 = AddImage(big, "DangerZone2", {0, 0}, {0, 0}, {1, 0.25f, 0.2f, 0.9f});
    engine::Image& safety = AddImage(big, "SafetyZone", {0, 0}, {0, 0}, {1, 1, 1, 0.8f});
    engine::Image& train = AddImage(big, "Train", {0, 0}, {14, 14}, {0.8f, 0.6f, 0.3f, 1});
    engine::Image& grimoireDrop = AddImage(big, "GrimoireDrop", {0, 0}, {16, 16}, {0.7f, 0.3f, 1, 1});
    // The filled type lets a fill amount show part of the marker; the air drop template below uses
    // it too.
    grimoireDrop.SetType(engine::Image::Type::Filled);
    grimoireDrop.GetGameObject().SetActive(false);
    engine::Image& transferZone = AddImage(big, "GrimoireTransferZone", {0, 0}, {20, 20}, {0.7f, 0.3f, 1, 0.5f});
    transferZone.GetGameObject().SetActive(false);

    // Makes a hidden marker template under Big, so that its position is measured from the middle
    // of the map.
    auto source = [&](const char* name, engine::Vector2 size, engine::Color color) -> engine::GameObject& {
        engine::Image& image = AddImage(big, name, {0, 0}, size, color);
        image.GetGameObject().SetActive(false);
        return image.GetGameObject();
    };
    engine::GameObject& camp = source("MonsterCamp", {14, 14}, {0.9f, 0.5f, 0.2f, 1});
    // At 12 inside 14, the icon leaves a coloured rim of 1 around it.
    AddImage(camp, "Icon", {0, 0}, {12, 12}, engine::Color::White());
    engine::GameObject& airDrop = source("AirDropBox", {14, 14}, {0.3f, 0.8f, 1, 1});
    airDrop.GetComponent<engine::Image>()->SetType(engine::Image::Type::Filled);
    // A ping marker: the wave template (copied under the marker, behind the icon) and the icon.
    engine::GameObject& ping = big.CreateChild("PingMarker");
    Place(ping, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {18, 18});
    // Built by hand and not through source, because the marker's root has no image of its own; the
    // wave and the icon are its children.
    PingMarker& pingMarker = ping.AddComponent<PingMarker>();
    pingMarker.CanvasGroup = &ping.AddComponent<engine::CanvasGroup>();
    engine::Image& wave = AddImage(ping, "Wave", {0, 0}, {50, 50}, {1, 0.9f, 0.3f, 0.8f});
    wave.GetGameObject().SetActive(false);
    pingMarker.WaveImageSource = &wave;
    pingMarker.PingIcon = &AddPingIcon(AddImage(ping, "Icon", {0, 0}, {18, 18}, engine::Color::White()).GetGameObject());
    ping.SetActive(false);
    engine::GameObject& scan = source("ScannedPlayerIcon", {10, 10}, {1, 0.2f, 0.2f, 1});
    ScannedPlayerIcon& blip = scan.AddComponent<ScannedPlayerIcon>();
    blip.CanvasGroup = &scan.AddComponent<engine::CanvasGroup>();
    engine::GameObject& player = source("PlayerIcon", {16, 16}, {0.4f, 1, 0.5f, 1});

    engine::Image& safetyArrow = AddImage(big, "SafetyArrow", {0, 0}, {10, 18}, {1, 1, 1, 0.9f});
    safetyArrow.GetGameObject().SetActive(false);
    engine::Image& airDropArrow = AddImage(big, "AirDropArrow", {0, 0}, {6, 18}, {0.3f, 0.8f, 1, 0.9f});
    airDropArrow.GetGameObject().SetActive(false);

    // The scan sweep turns about the middle of the small frame, where the followed player sits;
    // unseen until a scan starts it.
    engine::GameObject& radarObject = small.CreateChild("PlayerSearchRadar");
    Place(radarObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    PlayerSearchRadar& radar = radarObject.AddComponent<PlayerSearchRadar>();
    radar.CanvasGroup = &radarObject.AddComponent<engine::CanvasGroup>();
    // Hidden by alpha while the object stays active, so its component is not switched off with it.
    radar.CanvasGroup->SetAlpha(0);
    // The radar lies over both map buttons, so its group must let presses through.
    radar.CanvasGroup->SetBlocksRaycasts(false);
    engine::Image& scanLine = AddImage(radarObject, "ScanLine", {0, 0}, {4, 100}, {1, 0.3f, 0.25f, 0.8f});
    // With the pivot at the lower end, the line starts at the centre and reaches 100 outward, just
    // short of the frame's half width of 110. Turning it swings the far end around the player; a
    // central pivot would spin it like a propeller.
    scanLine.GetRectTransform()->SetPivot({0.5f, 0});
    radar.ScanLine = &scanLine;

    // Placed on the root because the frame's mask would cut it off: it spans -108 to -132, while
    // the frame ends at -110.
    engine::Text& alert = AddText(root, "SpectatingAlert", {0, -120}, {220, 24}, 16);
    alert.GetGameObject().SetActive(false);

    MiniMap& map = root.AddComponent<MiniMap>();
    // The dark and the bright copy go together, since the circle looks right only if both show the
    // same map picture.
    map.MapImages = {&bigImage, &inner};
    root.AddComponent<MiniMapRings>().Rings = {&zone2, &safety};
    map.Small = &smallButton;
    map.Big = &bigButton;
    map.TrainIconTransform = train.GetRectTransform();
    map.GrimoireDropMarker = &grimoireDrop;
    map.GrimoireTransferZoneMarker = transferZone.GetRectTransform();
    map.DangerZone1Transform = &zone1Rect;
    map.DangerZone1MapTransform = &zone1MapRect;
    map.DangerZone2Transform = zone2.GetRectTransform();
    map.SafetyZoneTransform = safety.GetRectTransform();
    map.SafetyArrowImage = &safetyArrow;
    map.AirDropArrowImage = &airDropArrow;
    map.SpectatingAlert = &alert.GetGameObject();
    map.PingMarkerSource = &ping;
    map.PlayerIconSource = &player;
    map.ScannedPlayerIconSource = &scan;
    map.AirDropBoxSource = &airDrop;
    map.MonsterCampSource = &camp;
    map.PlayerSearchRadar = &radar;
    return map;
}

// Fills the root object it is given and creates no parent of its own, as the prefab registration
// needs. The bubble starts at alpha 0, so it stays unseen until its group is raised.
void BuildPingBubble(engine::GameObject& root) {
    root.SetName("PingBubble");
    Place(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {48, 48});
    auto& group = root.AddComponent<engine::CanvasGroup>();
    group.SetAlpha(0);
    engine::Image& icon = AddImage(root, "Icon", {0, 0}, {44, 44}, engine::Color::White());
    PingBubble& bubble = root.AddComponent<PingBubble>();
    bubble.CanvasGroup = &group;
    bubble.Icon = &AddPingIcon(icon.GetGameObject());
}

// Also fills the given root. It has no canvas group, so unlike the ping bubble it is not
// transparent at the start.
void BuildEmoticonBubble(engine::GameObject& root) {
    root.SetName("Emoticon");
    Place(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {64, 64});
    engine::Image& image = AddImage(root, "Image", {0, 0}, {64, 64}, engine::Color::White());
    Emoticon& bubble = root.AddComponent<Emoticon>();
    bubble.Image = &image;
}

// Nothing is built at this call: the canvas part, prefab builders and providers are stored as
// functions that run when a canvas or bubble is requested.
void RegisterMatchMessagesUI() {
    ingamecanvas::AddCanvasPart("MatchMessages", [](engine::GameObject& canvasRoot) {
        // A canvas without one of the three groups just goes without that group's panels; the
        // others are still built.
        if (engine::GameObject* info = canvasRoot.Find(ingamecanvas::InfoAndAlertGroupName)) {
            BuildKillLog(*info);
            BuildCommonMessages(*info);
            BuildPingStrip(*info);
        }
        if (engine::GameObject* controls = canvasRoot.Find(ingamecanvas::InputGroupName)) BuildEmoticonPanel(*controls);
        // The ping panel is the minimap's sibling, so that it can come to the front of the
        // expanded map.
        if (engine::GameObject* miniMap = canvasRoot.Find(ingamecanvas::MiniMapGroupName)) {
            BuildMiniMap(*miniMap);
            // Must follow the minimap, so that the ping buttons are the later sibling and lie over
            // it.
            BuildPingPanel(*miniMap);
        }
    });
    engine::RegisterPrefab(PingBubblePath, [](engine::GameObject& root) { BuildPingBubble(root); });
    engine::RegisterPrefab(EmoticonPath, [](engine::GameObject& root) { BuildEmoticonBubble(root); });
    // A provider is a pair: the first function fetches a bubble from the pool under the given
    // parent, the second gives its object back. Callers should return bubbles through the second
    // so that the pool can reuse them.
    HudRegistry::SetProvider<IPingBubble>({[](engine::GameObject* parent) -> IPingBubble* {
                                               return InstancePool::Fetch<PingBubble>(PingBubblePath, InstancePool::Category::Ingame, parent);
                                           },
                                           [](IPingBubble& b) { InstancePool::Release(&b.Object()); }});
    // Works as the pair above, with the emoticon prefab's path and component.
    HudRegistry::SetProvider<IEmoticonBubble>({[](engine::GameObject* parent) -> IEmoticonBubble* {
                                                   return InstancePool::Fetch<Emoticon>(EmoticonPath, InstancePool::Category::Ingame, parent);
                                               },
                                               [](IEmoticonBubble& b) { InstancePool::Release(&b.Object()); }});
}

}  // namespace matchmessages
