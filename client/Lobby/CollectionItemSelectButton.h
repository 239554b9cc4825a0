#pragma once
// The selectable cell of every collection list (badges, frames, frame patterns, kill markers,
// emoticons; the skin and power-stone lists build on it too), the emoticon list cell, the plain
// cell record of the linked-account picture list, and the two small effects the collections play:
// a shine sweep and the equipped mark's pop. Main thread only.
#include <cstdint>
#include <string>
#include <utility>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/UI/UIColorPalette.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"
#include "protocol/enums/ProtocolEnums.h"
#include "tables/CosmeticsTables.h"

// A shine over a picture: each Play restarts one sweep of a light overlay that fades out.
class ShinyEffect final : public engine::Component {
public:
    static constexpr float Seconds = 0.5f;
    engine::Ref<engine::Image> Overlay;  // null: the object's own image
    void Play();
    int PlayCount() const { return plays_; }
    bool IsPlaying() const { return playing_; }

protected:
    void OnCloned(const engine::CloneMap& map) override { Overlay = map.Remap(Overlay); }
    void OnDisable() override;

private:
    engine::Routine Sweep();
    int plays_ = 0;
    bool playing_ = false;
};

// The equipped mark's animation: a pop from 1.4 times its size back to 1.
class EquipAnimation final : public engine::Component {
public:
    static constexpr float Seconds = 0.3f;
    // Created without regenerating and played at once.
    void Play();
    int PlayCount() const { return plays_; }

protected:
    void OnDisable() override;

private:
    engine::Routine Pop();
    int plays_ = 0;
};

template <typename T>
class CollectionItemSelectButton : public engine::Toggle {
public:
    engine::Ref<engine::Image> Thumbnail;
    engine::Ref<engine::Image> Frame;
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::GameObject> EquipedImage;  // carries an EquipAnimation
    engine::Ref<engine::GameObject> LockImage;
    std::int32_t unitId = 0;

    const T& Data() const { return data; }
    void SetDataProperty(const T& value) { SetData(value); }
    virtual void SetData(const T& value) { data = value; }

    bool Locked() const { return isLocked; }
    void SetLocked(bool value) {
        isLocked = value;
        if (engine::GameObject* go = LockImage.Get()) go->SetActive(value);
    }
    bool Equiped() const { return isEquiped; }
    void SetEquiped(bool value) {
        isEquiped = value;
        if (engine::GameObject* go = EquipedImage.Get()) go->SetActive(value);
    }

    // Leaves any toggle group and resets the local scale; every list calls it on a pooled cell.
    void Initialize() {
        SetGroup(nullptr);
        GetGameObject().GetTransform().SetLocalScale({1, 1, 1});
    }
    // The grade's colour of the palette (opaque black outside 0 to 4).
    void SetFrameColor(int grade) {
        engine::Image* frame = Frame.Get();
        if (frame == nullptr) return;
        UIColorPalette* palette = UIColorPalette::instance();
        frame->SetColor(palette != nullptr ? palette->GetGradeColor(grade) : engine::Color{0, 0, 0, 1});
    }
    // Plays the equipped mark's animation (when the mark carries one).
    void PlayEquipAnimation() {
        engine::GameObject* mark = EquipedImage.Get();
        if (EquipAnimation* a = mark != nullptr ? mark->GetComponent<EquipAnimation>() : nullptr) a->Play();
    }

protected:
    void OnCloned(const engine::CloneMap& map) override {
        engine::Toggle::OnCloned(map);
        Thumbnail = map.Remap(Thumbnail);
        Frame = map.Remap(Frame);
        Name = map.Remap(Name);
        EquipedImage = map.Remap(EquipedImage);
        LockImage = map.Remap(LockImage);
    }
    // A sprite of a UI atlas; none when the atlas manager is absent.
    static std::shared_ptr<engine::Sprite> AtlasSprite(AtlasManager::eAtlasTypes atlas, std::string_view name) {
        if (!AtlasManager::Exists()) return nullptr;
        return AtlasManager::Instance()->GetSpriteFromAtlasType(atlas, std::string(name), true);
    }

    T data{};
    bool isLocked = true;
    bool isEquiped = true;
};

// A cell of a collection list with a new-mark; the value change hides the mark (the stored mark
// stays until the panel clears it).
template <typename T>
class CollectionListCell : public CollectionItemSelectButton<T> {
public:
    engine::Ref<engine::GameObject> NoticeNew;
    virtual void UpdateState() = 0;
    void OnValueChanged(bool value) {
        if (value)
            if (engine::GameObject* mark = NoticeNew.Get()) mark->SetActive(false);
    }

protected:
    void OnCloned(const engine::CloneMap& map) override {
        CollectionItemSelectButton<T>::OnCloned(map);
        NoticeNew = map.Remap(NoticeNew);
    }
    // SetData steps 1, 2, 4, 5, 6 and 7 (the grade tint, step 3, is the subclass's).
    void SetRowData(const T& row, int grade, bool tint, AtlasManager::eAtlasTypes atlas, std::string_view sprite,
                    std::string_view nameKey, bool isNew);
};

class EmoticonListItem final : public CollectionListCell<EmoticonTableRow> {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/EmoticonListItem";
    engine::Ref<engine::Image> ThumbnailImage;  // not read
    engine::Ref<engine::GameObject> Grade;      // not read
    engine::Ref<engine::Toggle> toggle;         // not read
    void SetData(const EmoticonTableRow& row) override;
    void UpdateState() override;

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

// One cell of the linked-account picture list: a toggle with the picture, the equipped and
// picked marks, and the picture's URL and collectible id. No behaviour of its own.
class StickerButton final : public engine::Toggle {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/StickerButton";
    engine::Ref<engine::Image> IconImage;
    engine::Ref<engine::GameObject> EquippedImage;
    engine::Ref<engine::GameObject> SelectedFrameImage;
    std::string Url;
    std::string NftId;
    NftImageProfileType ImageType = NftImageProfileType::None;

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

// The cells' prefabs: a square toggle with the picture, the grade frame, a name, the equipped
// and lock marks and a new-mark. `withName` adds the name label.
void BuildCollectionCell(engine::GameObject& root, engine::Toggle& toggle, engine::Vector2 size, bool withName,
                         engine::Ref<engine::Image>& thumbnail, engine::Ref<engine::Image>& frame, engine::Ref<engine::Text>& name,
                         engine::Ref<engine::GameObject>& equiped, engine::Ref<engine::GameObject>& lock,
                         engine::Ref<engine::GameObject>& noticeNew);
// Registers the emoticon list cell's and the picture cell's prefabs.
void RegisterCollectionCells();

// ---- template -----------------------------------------------------------------------------------

template <typename T>
void CollectionListCell<T>::SetRowData(const T& row, int grade, bool tint, AtlasManager::eAtlasTypes atlas, std::string_view sprite,
                                       std::string_view nameKey, bool isNew) {
    this->data = row;
    DravoUIExtensions::SetListener(this->onValueChanged, [this](bool on) { OnValueChanged(on); });
    if (tint) this->SetFrameColor(grade);
    UpdateState();
    if (engine::Image* thumb = this->Thumbnail.Get()) thumb->SetSprite(this->AtlasSprite(atlas, sprite));
    if (engine::Text* name = this->Name.Get()) name->SetText(Strings::Get(std::string(nameKey)));
    if (engine::GameObject* mark = NoticeNew.Get()) mark->SetActive(isNew);
}
