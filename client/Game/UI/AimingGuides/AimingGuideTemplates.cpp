// The aiming guide templates as 2D stand-ins: flat meshes just above the ground, white vertex
// colours of a fixed strength, each renderer with its own "Unlit/Transparent" material whose
// "_Color" the guide sets to its state colour. Models face their local back axis (-z), which
// points along the aim once the guide turns them.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>

#include "client/Game/UI/AimingGuides/AimingGuideShapes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

namespace {

// Stretches a line body (a unit strip along -z) from its model's origin to a head joint. A
// stand-in for the skinned line of the art; runs after the local input placed the head.
class GuideBodyStretch final : public engine::Component {
public:
    // Has to be a sibling of the body, because its local position is read as a length in the space
    // of the parent they share.
    engine::Ref<engine::GameObject> Head;
    int UpdateOrder() const override { return 500; }

protected:
    void OnLateUpdate() override {
        const engine::GameObject* head = Head.Get();
        if (!head) return;
        // The head lies at a negative z, so the sign is flipped: a head at z = -4.5 gives 4.5, and
        // the unit strip then covers z = 0 to -4.5. A head at or behind the origin gives 0, which
        // folds the strip away instead of mirroring it to the other side.
        const float length = std::max(0.0f, -head->GetTransform().LocalPosition().z);
        GetTransform().SetLocalScale({1, 1, length});
    }
    // A copied guide moves its own joint, so the reference must leave the template's joint for the
    // copy's, or the body would keep the template's length.
    void OnCloned(const engine::CloneMap& map) override { Head = map.Remap(Head); }
};

// Changes the mesh it is given and hands the same one back. The vertices must be filled in first,
// since the colour count and the bounds are taken from them, and colours set earlier are lost.
std::shared_ptr<engine::Mesh> Tinted(std::shared_ptr<engine::Mesh> mesh, float alpha) {
    mesh->colors.assign(mesh->vertices.size(), engine::Color{1, 1, 1, alpha});
    mesh->RecalculateBounds();
    return mesh;
}

// A rectangle of the ground plane.
std::shared_ptr<engine::Mesh> Rect(float x0, float x1, float z0, float z1, float alpha) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "GuideRect";
    // Corners run round the edge, so both triangles share the diagonal from corner 0 to corner 2.
    // The ranges also choose the anchor: z from -1 to 0 grows away from the origin when scaled, z
    // from -0.5 to 0.5 grows around it.
    m->vertices = {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
    m->triangles = {0, 1, 2, 0, 2, 3};
    return Tinted(m, alpha);
}

// A head pointing along -z: base of width 1 at z = 0, tip at z = -1.
std::shared_ptr<engine::Mesh> Arrow(float alpha) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "GuideArrow";
    m->vertices = {{-0.5f, 0, 0}, {0.5f, 0, 0}, {0, 0, -1}};
    m->triangles = {0, 1, 2};
    return Tinted(m, alpha);
}

// A fan of unit radius around -z, `degrees` wide, fainter at the centre.
std::shared_ptr<engine::Mesh> Fan(float degrees) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "GuideFan";
    // About one segment for 6 degrees, and at least two so that a narrow fan keeps a point on its
    // middle axis: 15 degrees gives 2 segments, 60 gives 10, 180 gives 30.
    const int n = std::max(2, static_cast<int>(degrees / 6));
    const float half = degrees / 2 * std::numbers::pi_v<float> / 180;
    m->vertices.push_back({0, 0, 0});
    // Colours are pushed alongside the vertices to keep the two counts equal. Tinted would not do
    // here, as it gives all vertices one strength and would lose the fade from centre to rim.
    m->colors.push_back({1, 1, 1, 0.15f});
    // Runs to n inclusive, because n segments need n + 1 rim points. The angle goes from -half to
    // +half, and angle 0 lands on (0, 0, -1), the facing axis.
    for (int i = 0; i <= n; ++i) {
        const float a = -half + 2 * half * static_cast<float>(i) / static_cast<float>(n);
        m->vertices.push_back({std::sin(a), 0, -std::cos(a)});
        m->colors.push_back({1, 1, 1, 0.55f});
    }
    // Index 0 is the centre and the rim has 1 to n + 1, so the last triangle ends exactly on the
    // last vertex. For 60 degrees that is 12 vertices and 10 triangles.
    for (int i = 1; i <= n; ++i) m->triangles.insert(m->triangles.end(), {0, i, i + 1});
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<engine::Mesh> Disc(float radius, float alpha) { return Tinted(engine::Mesh::Ring(48, 0, radius), alpha); }
// The rim's thickness is 8% of the radius, 0.46 to 0.5 for a radius of 0.5, so it widens as the
// model is scaled up.
std::shared_ptr<engine::Mesh> Outline(float radius, float alpha) { return Tinted(engine::Mesh::Ring(48, radius * 0.92f, radius), alpha); }

// Returns the new child so that the caller can still place, scale or deactivate it. The default
// colour holds until a guide sets its state colour.
engine::GameObject& Shape(engine::GameObject& parent, const char* name, std::shared_ptr<engine::Mesh> mesh) {
    engine::GameObject& o = parent.CreateChild(name);
    o.AddComponent<engine::MeshFilter>().mesh = std::move(mesh);
    auto material = std::make_shared<engine::Material>("Unlit/Transparent");
    material->SetColor("_Color", AimingGuide::defaultColor);
    o.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
    return o;
}

// A line: a stretched body and a head joint (arrow or footprint).
template <typename Guide>
void BuildLine(engine::GameObject& root, bool arrowHead) {
    engine::GameObject& model = root.CreateChild("AimModel");
    engine::GameObject& body = Shape(model, "Body", Rect(-0.5f, 0.5f, -1, 0, 0.3f));
    engine::GameObject& head = model.CreateChild("HeadJoint");
    Shape(head, "Head", arrowHead ? Arrow(0.8f) : Rect(-0.5f, 0.5f, -1, 0, 0.6f));
    // The body and the guide share this one joint: the guide moves it and the stretch reads it, so
    // the strip follows without the guide knowing about the body.
    body.AddComponent<GuideBodyStretch>().Head = &head;
    auto& guide = root.AddComponent<Guide>();
    guide.AimModel = &model;
    guide.HeadJoint = &head;
}

void BuildLineWithMove(engine::GameObject& root) {
    engine::GameObject& model = root.CreateChild("AimModel");
    engine::GameObject& body = Shape(model, "Body", Rect(-0.5f, 0.5f, -1, 0, 0.3f));
    engine::GameObject& line = model.CreateChild("HeadJoint_Line");
    Shape(line, "Head", Arrow(0.8f));
    engine::GameObject& move = model.CreateChild("HeadJoint_Move");
    // The guide takes this position as its offset per unit of distance, so it belongs in the
    // template. Positive z points back to the character: at an aim distance of 4 the footprint
    // sits 0.6 before the line's end.
    move.GetTransform().SetLocalPosition({0, 0, 0.15f});  // the dash ends short of the line
    Shape(move, "Footprint", Rect(-0.4f, 0.4f, -0.6f, 0, 0.5f));
    // Follows the line's joint and not the dash's, so the strip reaches the full length of the
    // line.
    body.AddComponent<GuideBodyStretch>().Head = &line;
    auto& guide = root.AddComponent<LineWithMoveAimingGuide>();
    guide.AimModel = &model;
    guide.HeadJoint_Line = &line;
    guide.HeadJoint_Move = &move;
}

void BuildDarkElf(engine::GameObject& root) {
    engine::GameObject& model = root.CreateChild("AimModel");
    engine::GameObject& body = Shape(model, "Body", Rect(-0.5f, 0.5f, -1, 0, 0.3f));
    engine::GameObject& move = model.CreateChild("HeadJoint_Move");
    // Shifted by its own radius, so the disc covers z = 0 to -1 beyond the joint and the stretched
    // body ends at its near edge.
    Shape(move, "Landing", Disc(0.5f, 0.5f)).GetTransform().SetLocalPosition({0, 0, -0.5f});
    body.AddComponent<GuideBodyStretch>().Head = &move;
    auto& guide = root.AddComponent<DarkElfAimingGuide>();
    guide.AimModel = &model;
    guide.HeadJoint_Move = &move;
}

template <typename Guide>
void BuildThreeHeads(engine::GameObject& root, bool fan) {
    engine::GameObject& model = root.CreateChild("AimModel");
    if (fan) Shape(model, "Fan", Fan(60));
    engine::GameObject* joints[3] = {};
    const char* names[3] = {"HeadJoint_left", "HeadJoint_center", "HeadJoint_right"};
    for (int i = 0; i < 3; ++i) {
        // The joints are made for the fan too, where they stay empty, because the guide's three
        // references are filled in either case.
        joints[i] = &model.CreateChild(names[i]);
        // The sideways offset is on the shape and not on the joint, so it survives when the guide
        // places the joint. The index gives x = -0.6, 0 and 0.6, which leaves gaps of 0.2 between
        // strips 0.4 wide.
        if (!fan)  // the fan's heads are its rim; three parallel strips otherwise
            Shape(*joints[i], "Head", Rect(-0.2f, 0.2f, -1, 0, 0.6f)).GetTransform().SetLocalPosition({0.6f * static_cast<float>(i - 1), 0, 0});
    }
    auto& guide = root.AddComponent<Guide>();
    guide.AimModel = &model;
    guide.HeadJoint_left = joints[0];
    guide.HeadJoint_center = joints[1];
    guide.HeadJoint_right = joints[2];
}

void BuildArc(engine::GameObject& root) {
    // One model per arc angle, named with its digits; the guide's type activates one.
    for (int degrees : {15, 18, 25, 30, 45, 60, 66, 75, 90, 105, 120, 140, 180}) {
        // The name is data: ArcAimingGuide::DigitsOf reads the angle back from it, "Arc105" as
        // 105, so other digits in the name would break the choice of model.
        const std::string name = "Arc" + std::to_string(degrees);
        // All fans start hidden, otherwise they would be drawn on top of each other until one is
        // picked.
        Shape(root, name.c_str(), Fan(static_cast<float>(degrees))).SetActive(false);
    }
    root.AddComponent<ArcAimingGuide>();
}

template <typename Guide>
void BuildModel(engine::GameObject& root, std::shared_ptr<engine::Mesh> mesh) {
    engine::GameObject& model = root.CreateChild("AimModel");
    Shape(model, "Shape", std::move(mesh));
    root.AddComponent<Guide>().AimModel = &model;
}

// A landing circle of radius 0.5 (the guides scale it by twice the size) with its rim.
engine::GameObject& LandingModel(engine::GameObject& root) {
    // With a size of 3 the scale is 6, which turns the radius of 0.5 into 3.
    engine::GameObject& model = root.CreateChild("AimModel");
    Shape(model, "Area", Disc(0.5f, 0.35f));
    Shape(model, "Rim", Outline(0.5f, 0.9f));
    return model;
}

template <typename Guide>
void BuildLanding(engine::GameObject& root) {
    engine::GameObject& model = LandingModel(root);
    root.AddComponent<Guide>().AimModel = &model;
}

void BuildDryad(engine::GameObject& root) {
    engine::GameObject& model = LandingModel(root);
    // A child of the root and not of the model, so scaling the landing circle leaves its radius at
    // 1.5. The guide has to move it separately for the same reason.
    engine::GameObject& marker = Shape(root, "FixedAOEMarker", Outline(1.5f, 0.6f));
    auto& guide = root.AddComponent<DryadCannonryAimingGuide>();
    guide.AimModel = &model;
    guide.FixedAOEMarker = &marker;
}

void BuildDual(engine::GameObject& root) {
    engine::GameObject& model = LandingModel(root);
    // A child of the model, so it grows with the landing circle and needs only a relative scale.
    // It starts as large as the outer rim.
    engine::GameObject& inner = Shape(model, "InnerMarker", Outline(0.5f, 0.9f));
    auto& guide = root.AddComponent<DualCannonryAimingGuide>();
    guide.AimModel = &model;
    guide.InnerMarker = &inner;
}

void BuildBomber(engine::GameObject& root) {
    engine::GameObject& model = LandingModel(root);
    // The scale makes the arrow 0.3 wide and 0.5 long, so its tip just touches the rim. It shows
    // the turn, which a plain circle would hide.
    Shape(model, "Heading", Arrow(0.7f)).GetTransform().SetLocalScale({0.3f, 1, 0.5f});
    root.AddComponent<BomberCannonryAimingGuide>().AimModel = &model;
}

}  // namespace

void RegisterAimingGuideTemplates() {
    using T = ::AimingGuideType;
    // Types that look alike share a builder but still get an entry each. Arc15 is the one arc
    // entry, and its template already holds a model for each angle listed in BuildArc.
    const std::pair<T, std::function<void(engine::GameObject&)>> templates[] = {
        {T::Line, [](engine::GameObject& r) { BuildLine<LineAimingGuide>(r, true); }},
        {T::NinjaPull, [](engine::GameObject& r) { BuildLine<LineAimingGuide>(r, true); }},
        {T::WitchLine, [](engine::GameObject& r) { BuildLine<LineAimingGuide>(r, true); }},
        {T::BlackKnightLine, [](engine::GameObject& r) { BuildLine<LineAimingGuide>(r, true); }},
        {T::Move, [](engine::GameObject& r) { BuildLine<MoveAimingGuide>(r, false); }},
        {T::ReaperMove, [](engine::GameObject& r) { BuildLine<MoveAimingGuide>(r, false); }},
        {T::HookLineWithMove, BuildLineWithMove},
        {T::MarineLineWithMove, BuildLineWithMove},
        {T::MarineLineWithMove_Diamond, BuildLineWithMove},
        {T::DarkElfMoveCircle, BuildDarkElf},
        {T::GangsiArc, [](engine::GameObject& r) { BuildThreeHeads<GangsiArcAimingGuide>(r, true); }},
        {T::GangsiLine, [](engine::GameObject& r) { BuildThreeHeads<GangsiLineAimingGuide>(r, false); }},
        {T::Arc15, BuildArc},
        {T::StealthRobotArc, [](engine::GameObject& r) { BuildModel<StealthAimingGuide>(r, Fan(40)); }},
        {T::DragonianBreath, [](engine::GameObject& r) { BuildModel<DragonianBreathAimingGuide>(r, Fan(50)); }},
        {T::DragonianWing, [](engine::GameObject& r) { BuildModel<DragonianWingAimingGuide>(r, Rect(-0.5f, 0.5f, -1, 0, 0.45f)); }},
        {T::FrankLine, [](engine::GameObject& r) { BuildModel<FrankLineAimingGuide>(r, Rect(-0.5f, 0.5f, -1, 0, 0.45f)); }},
        {T::FrankMove, [](engine::GameObject& r) { BuildModel<FrankMoveAimingGuide>(r, Rect(-0.5f, 0.5f, -1, 0, 0.45f)); }},
        {T::Circle, [](engine::GameObject& r) { BuildLanding<CircleAimingGuide>(r); }},
        {T::BlackKnightCircle, [](engine::GameObject& r) { BuildLanding<CircleAimingGuide>(r); }},
        {T::Cannonry, [](engine::GameObject& r) { BuildLanding<CurveAimingGuide>(r); }},
        {T::DryadCannonry, BuildDryad},
        {T::SirenDualCannonry, BuildDual},
        {T::DualCircle, BuildDual},
        {T::BomberCannonry, BuildBomber},
        {T::SajaSquare, [](engine::GameObject& r) { BuildModel<SajaSquareAimingGuide>(r, Rect(-0.5f, 0.5f, -0.5f, 0.5f, 0.45f)); }},
    };
    // The key is derived from the type's number, not its name, so renumbering a type also changes
    // the path its template is registered under.
    for (const auto& [type, build] : templates) engine::RegisterPrefab(AimingGuidePath(static_cast<std::int32_t>(type)) + ".prefab", build);
}
