#pragma once
// Drawable UI elements as state: images, raw images and texts. The backend draws them; the event
// system hit-tests every active graphic whose raycast target is on.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"

namespace engine {

class RectTransform;
class Canvas;
class Camera;
class Material;

// A component on a graphic's object that decides, point by point, whether a hit inside the
// graphic's rectangle counts (a cut-out's hole, a sprite's shape). Every active, enabled filter
// of the object must accept the point; a filter that throws is logged and refuses it.
struct ICanvasRaycastFilter {
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const = 0;
};
// Whether every raycast filter on `go` accepts the point.
bool RaycastFiltersAccept(const GameObject& go, Vector2 screenPoint, const Camera* eventCamera);

class Graphic : public Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    // Name of the material the backend uses (empty: the default UI material).
    const std::string& MaterialName() const { return material_; }
    void SetMaterialName(std::string m) { material_ = std::move(m); }
    // A material drawn with (its style and "_Color"; null: the default UI drawing).
    std::shared_ptr<Material> material;

    RectTransform* GetRectTransform() const;
    Canvas* GetCanvas() const;
    // Colour alpha times the canvas groups above.
    float EffectiveAlpha() const;
    // Hit by a ray at this screen point (inside the rectangle; the backend may refine).
    virtual bool Raycast(Vector2 screenPoint) const;

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
    std::string material_;
};

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s);
    Type GetType() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float f) { fillAmount_ = f < 0 ? 0 : (f > 1 ? 1 : f); }
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o) { fillOrigin_ = o; }
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool c) { fillClockwise_ = c; }
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool p) { preserveAspect_ = p; }
    // Sizes the rectangle to the sprite's pixel size (for the canvas's pixels per unit).
    void SetNativeSize();
    Vector2 PreferredSize() const;

private:
    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

class RawImage : public Graphic {
public:
    const std::shared_ptr<Sprite>& Texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Sprite> t) { texture_ = std::move(t); }
    Rect UvRect() const { return uvRect_; }
    void SetUvRect(Rect r) { uvRect_ = r; }

private:
    std::shared_ptr<Sprite> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

// Rich text markup: <b>, <i>, <size=N>, <color=#RRGGBB[AA]> or <color=name>, each with its closing
// tag. The stored string is kept exactly as written; markup is only ever display markup. A tag
// without its partner, or one that is not recognised, is shown as literal text.
namespace RichText {
struct Run {
    std::string text;
    bool bold = false;
    bool italic = false;
    float size = 0;  // 0: the component's font size
    std::string color;  // as written after "color=", empty: the component's colour
};
std::vector<Run> Parse(std::string_view text);
// A run as views into the walked text (valid while that text is).
struct RunView {
    std::string_view text;
    bool bold = false;
    bool italic = false;
    float size = 0;
    std::string_view color;
};
// Calls `visit` with each run that Parse gives, in order, copying nothing: the walk's tag lists
// are kept per thread, so a walk allocates nothing once they have grown.
void ForEachRun(std::string_view text, void (*visit)(void* context, const RunView& run), void* context);
template <typename F>
void ForEachRun(std::string_view text, F&& visit) {
    ForEachRun(
        text, [](void* context, const RunView& run) { (*static_cast<std::remove_reference_t<F>*>(context))(run); },
        const_cast<void*>(static_cast<const void*>(&visit)));
}
// The text without markup.
std::string Strip(std::string_view text);
}  // namespace RichText

// The laid-out characters of a text (what a text mesh holds), from the same simple measurement
// as the preferred size: characters advance by half the font size (a full size when wide), lines
// go down by the font size times the line spacing, the first baseline at 0.8 font sizes below the
// top, quads reaching 0.8 sizes above and 0.2 below their baseline; no alignment or wrapping.
struct TextCharacterInfo {
    char32_t character = 0;
    bool isVisible = false;          // drawn: not a space, tab or line break
    int vertexIndex = -1;            // first of its four vertices, for visible characters
    int materialReferenceIndex = 0;  // the mesh it belongs to (one font: 0)
    int lineNumber = 0;
    float baseLine = 0;              // local y of its line's baseline
    Vector2 bottomLeft, topRight;    // its quad
};
struct TextInfo {
    int characterCount = 0;  // every character of the visible text, spaces and line breaks included
    int lineCount = 0;
    std::vector<TextCharacterInfo> characterInfo;
    // Four per visible character: bottom-left, top-left, top-right, bottom-right.
    std::vector<Vector3> vertices;
};

// How texts measure characters. The engine's default (no measurer) is the simple measurement
// above; a window backend installs one from its fonts (Engine::SetTextMeasurer) so that preferred
// sizes, the text mesh and drawing agree. Advances are in the text's own units (font size units).
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // The advance of one character of `fontName` (empty: the default font) at `size`.
    virtual float Advance(std::string_view fontName, float size, bool bold, bool italic, char32_t character) = 0;
};

class Text : public Graphic {
public:
    enum class Anchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

    const std::string& GetText() const { return text_; }
    void SetText(std::string t);
    // The same from a view of characters: nothing is copied when the text is unchanged.
    void SetText(std::string_view t);
    void SetText(const char* t) { SetText(std::string_view(t)); }
    // Keeps room for a text of `bytes` (the text is unchanged): a text that is set often from views
    // then grows only past that length. A copy of the component starts without the room.
    void ReserveText(std::size_t bytes) { text_.reserve(bytes); }
    float FontSize() const { return fontSize_; }
    void SetFontSize(float s) {
        if (s == fontSize_) return;
        fontSize_ = s;
        Changed();
    }
    bool RichTextEnabled() const { return richText_; }
    void SetRichTextEnabled(bool r) {
        if (r == richText_) return;
        richText_ = r;
        Changed();
    }
    Anchor Alignment() const { return alignment_; }
    void SetAlignment(Anchor a) { alignment_ = a; }
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) {
        if (s == lineSpacing_) return;
        lineSpacing_ = s;
        Changed();
    }
    const std::string& FontName() const { return font_; }
    void SetFontName(std::string f);

    // What a reader sees: markup removed when rich text is on.
    std::string VisibleText() const;
    // A simple measurement: every character is half the font size wide (a full size for wide East
    // Asian characters), every line one font size times the line spacing high.
    float PreferredWidth() const;
    float PreferredHeight() const;

    // The preferred sizes are measured once for each text, font, size, spacing, rich text and
    // measurer, and kept until one of them changes.
    // The mesh: ForceMeshUpdate lays the text out now (and drops vertices handed back earlier);
    // GetTextInfo is the last layout. HavePropertiesChanged: text, font, size, spacing or rich
    // text changed since the last layout.
    const TextInfo& ForceMeshUpdate();
    const TextInfo& GetTextInfo() const { return info_; }
    bool HavePropertiesChanged() const { return changed_; }
    // Vertices that code moved (arched text), drawn instead of the layout's; as many as the
    // layout has, else std::invalid_argument.
    void UpdateVertexData(std::vector<Vector3> vertices);
    const std::vector<Vector3>& DisplayedVertices() const { return displayed_; }

private:
    // A property the measurement depends on changed.
    void Changed();
    void Measure() const;
    float MeasureWidth() const;
    float MeasureHeight() const;
    std::string text_;
    float fontSize_ = 14;
    bool richText_ = true;
    Anchor alignment_ = Anchor::UpperLeft;
    float lineSpacing_ = 1;
    std::string font_;
    bool changed_ = true;
    mutable bool measured_ = false;
    mutable const TextMeasurer* measuredWith_ = nullptr;
    mutable float preferredWidth_ = 0, preferredHeight_ = 0;
    TextInfo info_;
    std::vector<Vector3> displayed_;
};

// Clips hits (and drawing) of the subtree to this object's rectangle.
class RectMask : public Component {};

// Clips the drawing of the subtree to this object's rectangle or the ellipse inside it; nested
// masks intersect. The graphic on the mask's own object is drawn unless showMaskGraphic is off.
class Mask : public Component {
public:
    enum class Shape { Rectangle, Ellipse };
    Shape shape = Shape::Rectangle;
    bool showMaskGraphic = true;
};

}  // namespace engine
