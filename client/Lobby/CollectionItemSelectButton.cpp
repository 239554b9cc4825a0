/*
 * Runs the two small collection effects, fills the emoticon cell and builds the cell prefabs. Each
 * effect restarts its own named routine on Play and returns to its resting look when disabled. An
 * emoticon cell is filled through the shared SetRowData, which stores the row and then calls back
 * into UpdateState for the lock and equipped marks. The prefab builders set references to their
 * own children, and the OnCloned methods redirect these to the copies.
 */
#include "client/Lobby/CollectionItemSelectButton.h"

#include "client/User/EmoticonStructure.h"
#include "client/User/SessionData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

// ---- effects ------------------------------------------------------------------------------------

void ShinyEffect::Play() {
    // The count rises even when the object is inactive and no sweep starts, so it tells requests
    // rather than finished sweeps.
    ++plays_;
    // The running sweep is stopped first; otherwise two routines would write different alphas to
    // the same image.
    StopRoutine("sweep");
    if (GetGameObject().ActiveInHierarchy()) StartRoutine(Sweep(), "sweep");
}

void ShinyEffect::OnDisable() {
    playing_ = false;
    // A sweep cut short by disabling would leave the overlay half visible the next time the object
    // is shown, so its alpha is set to 0 here.
    engine::Image* overlay = Overlay ? Overlay.Get() : GetGameObject().GetComponent<engine::Image>();
    if (overlay != nullptr) overlay->SetColor({1, 1, 1, 0});
}

engine::Routine ShinyEffect::Sweep() {
    playing_ = true;
    // Held as a reference and resolved again each frame, because the image may be destroyed while
    // the routine waits.
    const engine::Ref<engine::Image> overlay(Overlay ? Overlay.Get() : GetGameObject().GetComponent<engine::Image>());
    float t = 0;
    while (t < Seconds) {
        // Alpha falls in a straight line from 0.6: halfway, at 0.25 of 0.5 seconds, it is 0.3.
        if (engine::Image* image = overlay.Get()) image->SetColor({1, 1, 1, 0.6f * (1 - t / Seconds)});
        co_await engine::NextFrame{};
        t += static_cast<float>(engine::Time::DeltaTime());
    }
    // The loop ends once t reaches Seconds, so its last write is still above 0; this one clears
    // the rest.
    if (engine::Image* image = overlay.Get()) image->SetColor({1, 1, 1, 0});
    playing_ = false;
}

void EquipAnimation::Play() {
    ++plays_;
    StopRoutine("pop");
    if (GetGameObject().ActiveInHierarchy()) StartRoutine(Pop(), "pop");
}

// Keeps a pop that was interrupted from leaving the mark enlarged.
void EquipAnimation::OnDisable() { GetTransform().SetLocalScale({1, 1, 1}); }

engine::Routine EquipAnimation::Pop() {
    float t = 0;
    while (t < Seconds) {
        // The scale runs from 1.4 down towards 1: at 0.15 of 0.3 seconds it is 1.2. The write
        // after the loop sets exactly 1.
        const float s = 1.4f - 0.4f * (t / Seconds);
        GetTransform().SetLocalScale({s, s, 1});
        co_await engine::NextFrame{};
        t += static_cast<float>(engine::Time::DeltaTime());
    }
    GetTransform().SetLocalScale({1, 1, 1});
}

// ---- EmoticonListItem -----------------------------------------------------------------------------

void EmoticonListItem::OnCloned(const engine::CloneMap& map) {
    CollectionListCell::OnCloned(map);
    ThumbnailImage = map.Remap(ThumbnailImage);
    Grade = map.Remap(Grade);
    toggle = map.Remap(toggle);
}

void EmoticonListItem::SetData(const EmoticonTableRow& row) {
    // The row is stored before UpdateState runs inside this call, which is why UpdateState can
    // already read the new EmoticonID.
    SetRowData(row, row.Grade, true, AtlasManager::eAtlasTypes::UI_Emoticon, row.Stop_Frame.view(), row.Name.view(),
               SessionData::EmoticonStructure::HasNewEmoticon(row.EmoticonID));
}

void EmoticonListItem::UpdateState() {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    SessionData::EmoticonStructure::EmoticonInfo info;
    // Only whether the lookup succeeds matters; info is not used further. Without a session or its
    // emoticon data the cell counts as not owned and is locked.
    const bool owned = session != nullptr && session->Emoticon && session->Emoticon->TryGet(data.EmoticonID, info);
    SetLocked(!owned);
    // The base class starts with the equipped state on and the prefab's mark is active, so it has
    // to be switched off explicitly.
    SetEquiped(false);
}

// ---- StickerButton ------------------------------------------------------------------------------

void StickerButton::OnCloned(const engine::CloneMap& map) {
    engine::Toggle::OnCloned(map);
    IconImage = map.Remap(IconImage);
    EquippedImage = map.Remap(EquippedImage);
    SelectedFrameImage = map.Remap(SelectedFrameImage);
}

// ---- prefabs --------------------------------------------------------------------------------------

namespace {
using namespace engine::uibuild;
using engine::Color;
using engine::GameObject;

// Marks take no pointer input, so a press on them reaches the toggle's background.
GameObject& Mark(GameObject& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size, Color color) {
    GameObject& go = Box(parent, name, at, size);
    Fill(go, color).SetRaycastTarget(false);
    return go;
}
}  // namespace

// Children are drawn in the order they are created, later ones on top, so the order of the blocks
// below matters. For a cell of 96 the selection is 106 wide, the frame 96 and the inner panel 88,
// which leaves a selection border of 5 and a frame border of 4 on each side.
void BuildCollectionCell(GameObject& root, engine::Toggle& toggle, engine::Vector2 size, bool withName, engine::Ref<engine::Image>& thumbnail,
                         engine::Ref<engine::Image>& frame, engine::Ref<engine::Text>& name, engine::Ref<engine::GameObject>& equiped,
                         engine::Ref<engine::GameObject>& lock, engine::Ref<engine::GameObject>& noticeNew) {
    root.MakeRect().SetSizeDelta(size);
    auto& background = Fill(root, Color::FromBytes(36, 48, 70));
    toggle.targetGraphic = engine::Ref<engine::Graphic>(&background);
    // The selection: a border around the cell, under the frame.
    GameObject& selected = Mark(root, "Selected", {0, 0}, {size.x + 10, size.y + 10}, Color::FromBytes(255, 214, 70));
    // The toggle shows this graphic while it is on, so selection needs no code in the cells.
    toggle.graphic = engine::Ref<engine::Graphic>(selected.GetComponent<engine::Image>());
    auto& frameImage = Fill(Box(root, "Frame", {0, 0}, size), Color::FromBytes(120, 120, 120));
    frameImage.SetRaycastTarget(false);
    frame = RefOf(frameImage);
    Fill(Box(root, "Inner", {0, 0}, {size.x - 8, size.y - 8}), Color::FromBytes(28, 36, 54)).SetRaycastTarget(false);
    // The name label needs room at the bottom. In a cell 96 high the picture is 60 high and
    // centred at 8, so it ends at -22, just above the label's top at -24.
    auto& thumb = Picture(root, "Thumbnail", {0, withName ? 8.0f : 0.0f}, {size.x - 20, size.y - (withName ? 36 : 20)});
    thumb.SetPreserveAspect(true);
    thumbnail = RefOf(thumb);
    // Without a name the caller's reference stays as it was; SetRowData skips the text when it is
    // null.
    if (withName) name = RefOf(Label(root, "Name", {0, -size.y * 0.5f + 13}, 13, {size.x - 6, 22}));
    // The lock and equipped marks stay active, matching the initial true of isLocked and
    // isEquiped.
    GameObject& lockGo = Mark(root, "LockImage", {0, 0}, {size.x - 8, size.y - 8}, Color{0, 0, 0, 0.55f});
    Label(lockGo, "Lock", {0, 0}, 14, {size.x, 20}).SetText("LOCK");
    lock = RefOf(lockGo);
    GameObject& equipedGo = Mark(root, "EquipedImage", {size.x * 0.5f - 12, size.y * 0.5f - 12}, {20, 20}, Color::FromBytes(80, 220, 120));
    // PlayEquipAnimation looks for the component on the mark itself, so it must be added to this
    // object.
    equipedGo.AddComponent<EquipAnimation>();
    equiped = RefOf(equipedGo);
    GameObject& newGo = Mark(root, "NoticeNew", {-size.x * 0.5f + 10, size.y * 0.5f - 10}, {14, 14}, Color::FromBytes(240, 60, 60));
    newGo.SetActive(false);
    noticeNew = RefOf(newGo);
}

void RegisterCollectionCells() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::RegisterPrefab(EmoticonListItem::ResourcePath, [](GameObject& root) {
        auto& cell = root.AddComponent<EmoticonListItem>();
        BuildCollectionCell(root, cell, {96, 96}, true, cell.Thumbnail, cell.Frame, cell.Name, cell.EquipedImage, cell.LockImage,
                            cell.NoticeNew);
        // Has to follow BuildCollectionCell, which is what fills Thumbnail.
        cell.ThumbnailImage = cell.Thumbnail;
        cell.toggle = RefOf<engine::Toggle>(cell);
    });
    engine::RegisterPrefab(StickerButton::ResourcePath, [](GameObject& root) {
        root.MakeRect().SetSizeDelta({110, 110});
        auto& cell = root.AddComponent<StickerButton>();
        cell.targetGraphic = engine::Ref<engine::Graphic>(&Fill(root, Color::FromBytes(36, 48, 70)));
        // Created before the icon so that it lies beneath it: 104 against 96 leaves a border of 4
        // on each side when picked.
        GameObject& picked = Mark(root, "SelectedFrameImage", {0, 0}, {104, 104}, Color::FromBytes(255, 214, 70));
        picked.SetActive(false);
        cell.SelectedFrameImage = RefOf(picked);
        cell.IconImage = RefOf(Picture(root, "IconImage", {0, 0}, {96, 96}));
        GameObject& equipped = Mark(root, "EquippedImage", {40, 40}, {20, 20}, Color::FromBytes(80, 220, 120));
        equipped.SetActive(false);
        cell.EquippedImage = RefOf(equipped);
    });
}
