/*
 * Builds flat meshes for an arc, a box and a circle and fades them through their vertex colours.
 * FigureBase keeps the clock and the alpha and calls the virtual SizeChange, in which a shape
 * places its mesh object, refills the mesh with the current Color and gathers the materials again.
 * Sizes live in the transform's scale, while the arc's angle is baked into its vertices. With
 * UseDestroy off the enable, disable and update hooks do nothing, so a figure is built only by a
 * call to Restart or SizeChange.
 */
#include "client/Game/Effect/Figures.h"

#include <algorithm>
#include <cmath>

#include "client/RakmoorsCore/Utilities/Constants.h"
#include "platform/base/Format.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// The mesh object: placed, scaled, given the mesh (made once and reused).
void Place(engine::MeshFilter* filter, std::shared_ptr<engine::Mesh>& mesh, engine::Vector3 position, engine::Vector3 scale) {
    if (!mesh) {
        mesh = std::make_shared<engine::Mesh>();
        mesh->name = "Figure";
    }
    if (filter == nullptr) return;
    // Set on each call, so the filter shows this figure's own mesh; a copied figure starts with
    // none, since the copy constructors leave it out.
    filter->mesh = mesh;
    engine::Transform& t = filter->GetTransform();
    t.SetLocalPosition(position);
    t.SetLocalScale(scale);
    t.SetLocalRotation(engine::Quaternion::Identity());
}

}  // namespace

// ---- FigureBase ---------------------------------------------------------------------------------

void FigureBase::Restart() {
    // The current alpha becomes the full one, so a restart in mid-fade keeps the dimmed value
    // unless Color is set first.
    originAlpha_ = Color.a;
    time_ = 0;
    SizeChange();
}

void FigureBase::OnEnable() {
    if (!UseDestroy) return;
    originAlpha_ = Color.a;
    SizeChange();
}

void FigureBase::OnDisable() {
    if (!UseDestroy) return;
    Color.a = originAlpha_;
    time_ = 0;
}

void FigureBase::OnUpdate() {
    if (!UseDestroy) return;
    time_ += static_cast<float>(GetEngine().DeltaTime());
    if (time_ < DestroyStartTime) return;
    // A fade of no length is over at once.
    const float t = DestroyPlayTime > 0 ? std::clamp((time_ - DestroyStartTime) / DestroyPlayTime, 0.0f, 1.0f) : 1.0f;
    // Scaled from the stored alpha, not the last one, so the steps don't compound. With start 1,
    // play time 2 and alpha 0.5, time 2 gives t = 0.5 and alpha 0.25.
    Color.a = originAlpha_ * (1 - t);
    // The colour is stored per vertex, so the new alpha shows only after a rebuild.
    SizeChange();
}

void FigureBase::GatherMaterials() {
    materials.clear();
    for (engine::Renderer* r : GetGameObject().GetComponentsInChildren<engine::Renderer>(true))
        for (const auto& m : r->sharedMaterials)
            if (m) materials.push_back(m);
}

// ---- ArcFigure ----------------------------------------------------------------------------------

ArcFigure::ArcFigure(const ArcFigure& other)
    : FigureBase(other), MeshFilter(other.MeshFilter), Angle(other.Angle), Distance(other.Distance) {}

int ArcFigure::SegmentCount(float angle) {
    // 45 degrees give 4 segments and 360 give 32; 5.625 degrees come to 0.5, which rounds to the
    // even 0.
    return static_cast<int>(rk::net::RoundHalfEven(static_cast<double>(angle) / 360.0 * 32.0));
}

void ArcFigure::SizeChange(float angle, float distance) {
    Place(MeshFilter.Get(), mesh_, {0, Constants::AimingGuideHeight, 0}, {distance, 1, distance});
    UpdateArcMesh(angle);
    GatherMaterials();
}

void ArcFigure::UpdateArcMesh(float angle) {
    if (!mesh_) {
        mesh_ = std::make_shared<engine::Mesh>();
        mesh_->name = "Figure";
    }
    engine::Mesh& m = *mesh_;
    m.Clear();
    m.MarkDynamic();
    const int n = SegmentCount(angle);
    // The mesh is already cleared here, so a former arc vanishes too.
    if (n <= 0) return;  // no rim: nothing to draw
    const float a = angle * kPi / 180;
    const engine::Color rim = Color;
    engine::Color centre = Color;
    centre.a = Color.a / 3;
    m.vertices.push_back({0, 0, 0});
    m.colors.push_back(centre);
    for (int i = 0; i <= n; ++i) {
        // Runs from 90° - a/2 to 90° + a/2. For an angle of 90 (n = 8), i = 0 lies at 45°, i = 4
        // at 90° (+z) and i = 8 at 135°.
        const float theta = static_cast<float>(i) * a / static_cast<float>(n) - (a / 2 - kPi / 2);
        m.vertices.push_back({std::cos(theta), 0, std::sin(theta)});
        m.colors.push_back(rim);
    }
    m.triangles = {0, 0, 0};
    // The centre is vertex 0 and the rim starts at 1, so triangle j spans rim vertices j and j +
    // 1; the extra rim vertex makes index n + 1 valid.
    for (int j = 1; j <= n; ++j) {
        m.triangles.push_back(0);
        m.triangles.push_back(j + 1);
        m.triangles.push_back(j);
    }
    m.RecalculateBounds();
}

// ---- BoxFigure ----------------------------------------------------------------------------------

BoxFigure::BoxFigure(const BoxFigure& other) : FigureBase(other), MeshFilter(other.MeshFilter), Size(other.Size) {}

void BoxFigure::SizeChange(float width, float depth) {
    // The unit mesh spans z 0 to 1, so half the depth is taken off to centre it: depth 5 covers
    // -2.5 to 2.5.
    Place(MeshFilter.Get(), mesh_, {0, Constants::AimingGuideHeight, -depth / 2}, {width, 1, depth});
    GenerateLineMesh();
    GatherMaterials();
}

void BoxFigure::GenerateLineMesh() {
    if (!mesh_) {
        mesh_ = std::make_shared<engine::Mesh>();
        mesh_->name = "Figure";
    }
    engine::Mesh& m = *mesh_;
    m.Clear();
    m.vertices = {{-0.5f, 0, 1}, {0.5f, 0, 1}, {-0.5f, 0, 0}, {0.5f, 0, 0}};
    m.colors.assign(4, Color);
    m.triangles = {0, 1, 2, 1, 3, 2};
    m.RecalculateBounds();
}

// ---- CircleFigure -------------------------------------------------------------------------------

CircleFigure::CircleFigure(const CircleFigure& other) : FigureBase(other), CircleMeshFilter(other.CircleMeshFilter), Size(other.Size) {}

void CircleFigure::SizeChange(float size) {
    Place(CircleMeshFilter.Get(), circleMesh_, {0, Constants::AimingGuideHeight, 0}, {size, 1, size});
    GenerateCircleMesh();
    GatherMaterials();
}

void CircleFigure::GenerateCircleMesh() {
    if (!circleMesh_) {
        circleMesh_ = std::make_shared<engine::Mesh>();
        circleMesh_->name = "Figure";
    }
    engine::Mesh& m = *circleMesh_;
    m.Clear();
    constexpr int kSegments = 32;
    engine::Color centre = Color;
    centre.a = 0;
    for (int i = 0; i < kSegments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / kSegments;
        m.vertices.push_back({std::cos(a), 0, std::sin(a)});
        m.colors.push_back(Color);
        m.vertices.push_back({0, 0, 0});
        m.colors.push_back(centre);
    }
    for (int i = 0; i < kSegments; ++i) {
        const int k = 2 * i;
        // The rim vertex of the segment before; i = 0 wraps to 62, which closes the disc.
        const int p = i == 0 ? 2 * kSegments - 2 : k - 2;
        m.triangles.insert(m.triangles.end(), {k, p, p + 1, k, p + 1, k + 1});
    }
    m.RecalculateBounds();
}
