#pragma once
// Range figures: flat, vertex-coloured meshes (an arc, a rectangle, a disc) built from a few
// numbers, which effect templates carry as ground markers. With UseDestroy a figure builds itself
// when it becomes active and fades out after DestroyStartTime over DestroyPlayTime; it never
// removes itself (it stays at alpha 0 until its owner does). Deactivation restores the alpha, so
// a pooled template fades again when reused.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"

class FigureBase : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Material>> materials;
    engine::Color Color{1, 1, 1, 0.5f};
    bool UseDestroy = false;
    float DestroyStartTime = 0;
    float DestroyPlayTime = 0;

    float OriginAlpha() const { return originAlpha_; }
    float Time() const { return time_; }

    // originAlpha = the current alpha, time = 0, rebuild.
    void Restart();
    // Rebuilds from the stored sizes (nothing in the base).
    virtual void SizeChange() {}

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    // Gathers the shared materials of every renderer under the figure.
    void GatherMaterials();

private:
    float originAlpha_ = 0;
    float time_ = 0;
};

class ArcFigure : public FigureBase {
public:
    engine::Ref<engine::MeshFilter> MeshFilter;
    float Angle = 45;
    float Distance = 10;

    ArcFigure() = default;
    ArcFigure(const ArcFigure& other);
    const std::shared_ptr<engine::Mesh>& GetMesh() const { return mesh_; }

    void SizeChange() override { SizeChange(Angle, Distance); }
    void SizeChange(float angle, float distance);
    // n = round-half-even(angle / 360 × 32) segments: the centre (alpha a / 3), n + 1 rim
    // vertices centred on +z, a first triangle (0, 0, 0) and n fan triangles. With 0 segments the
    // mesh is left empty (no rim to draw).
    void UpdateArcMesh(float angle);
    static int SegmentCount(float angle);

protected:
    void OnCloned(const engine::CloneMap& map) override { MeshFilter = map.Remap(MeshFilter); }
    void OnDestroy() override { mesh_.reset(); }

private:
    std::shared_ptr<engine::Mesh> mesh_;
};

class BoxFigure : public FigureBase {
public:
    engine::Ref<engine::MeshFilter> MeshFilter;
    engine::Vector2 Size{5, 5};

    BoxFigure() = default;
    BoxFigure(const BoxFigure& other);
    const std::shared_ptr<engine::Mesh>& GetMesh() const { return mesh_; }

    void SizeChange() override { SizeChange(Size.x, Size.y); }
    void SizeChange(float width, float depth);
    // Four vertices (-0.5, 0, 1), (0.5, 0, 1), (-0.5, 0, 0), (0.5, 0, 0); triangles (0, 1, 2),
    // (1, 3, 2).
    void GenerateLineMesh();

protected:
    void OnCloned(const engine::CloneMap& map) override { MeshFilter = map.Remap(MeshFilter); }
    void OnDestroy() override { mesh_.reset(); }

private:
    std::shared_ptr<engine::Mesh> mesh_;
};

class CircleFigure : public FigureBase {
public:
    engine::Ref<engine::MeshFilter> CircleMeshFilter;
    float Size = 5;

    CircleFigure() = default;
    CircleFigure(const CircleFigure& other);
    const std::shared_ptr<engine::Mesh>& GetMesh() const { return circleMesh_; }

    void SizeChange() override { SizeChange(Size); }
    void SizeChange(float size);
    // 32 segments: rim vertex 2i in Color, centre vertex 2i + 1 at alpha 0; 192 indices.
    void GenerateCircleMesh();

protected:
    void OnCloned(const engine::CloneMap& map) override { CircleMeshFilter = map.Remap(CircleMeshFilter); }
    void OnDestroy() override { circleMesh_.reset(); }

private:
    std::shared_ptr<engine::Mesh> circleMesh_;
};

// Marks a template object as made with the figure tools; no behaviour.
class FigureCreator : public engine::Component {};
