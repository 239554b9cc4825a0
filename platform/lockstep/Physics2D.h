#pragma once
// 2D physics queries in FP: the kit's transform, body and collider components, static colliders
// of the map with a uniform-grid broad phase, overlaps (circle, box, edge, polygon), ray- and
// line-casts, circle and edge shape casts, and trigger contacts reported as signals.
//
// Kinds: a static collider belongs to the map; an entity collider is dynamic when the entity has
// a PhysicsBody2D that is not kinematic, and kinematic otherwise (also without a body).
// Ordering of results: overlaps list static colliders in map order, then entities in index order;
// casts are nearest first (by fraction of the cast), ties in that same order.
// Polygons are convex; a shape's rotation turns it counter-clockwise about its position.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Frame.h"
#include "platform/lockstep/Refs.h"

namespace lockstep {

enum class ShapeType2D : std::int32_t { None = 0, Circle = 1, Box = 2, Polygon = 3, Edge = 4 };

// A collider shape. Circle: Radius. Box: Extents (half width, half height). Edge: a segment of
// half-length Extents.X along the local X axis. Polygon: up to 8 local vertices, counter-clockwise.
struct Shape2D {
    static constexpr int kMaxVertices = 8;
    ShapeType2D Type = ShapeType2D::None;
    FP Radius;
    FPVector2 Extents;
    FPVector2 Offset;     // position of the shape relative to its transform
    FP RotationOffset;    // rotation relative to its transform
    std::int32_t VertexCount = 0;
    FPVector2 Vertices[kMaxVertices];
    // A polygon with more vertices: a dynamic polygon asset of the frame (VertexCount 0).
    AssetRef PolygonAsset;

    static Shape2D Circle(FP radius, FPVector2 offset = {});
    static Shape2D Box(FPVector2 extents, FPVector2 offset = {}, FP rotation = {});
    static Shape2D Edge(FP halfLength, FPVector2 offset = {}, FP rotation = {});
    // More than kMaxVertices vertices throws std::invalid_argument.
    static Shape2D Polygon(std::span<const FPVector2> vertices, FPVector2 offset = {}, FP rotation = {});
    // A polygon held by the frame's dynamic assets (Frame::AddDynamicPolygon).
    static Shape2D PolygonRef(AssetRef polygon, FPVector2 offset = {}, FP rotation = {});
    static void Serialize(Shape2D* p, FrameSerializer& s);
};

// ---- the kit's components (RegisterPhysicsComponents registers them) ----
struct Transform2D {
    FPVector2 Position;
    FP Rotation;
    static void Serialize(Transform2D* p, FrameSerializer& s) {
        s.Serialize(p->Position);
        s.Serialize(p->Rotation);
    }
    FPVector2 Up() const;  // (-sin, cos) of the rotation
};
struct Transform2DVertical {
    FP Position;
    FP Height;
    static void Serialize(Transform2DVertical* p, FrameSerializer& s) {
        s.Serialize(p->Position);
        s.Serialize(p->Height);
    }
};
struct PhysicsBody2D {
    FPVector2 Velocity;
    FP AngularVelocity;
    FP Mass;
    Bool32 IsKinematic;
    std::int32_t Reserved = 0;
    static void Serialize(PhysicsBody2D* p, FrameSerializer& s) {
        s.Serialize(p->Velocity);
        s.Serialize(p->AngularVelocity);
        s.Serialize(p->Mass);
        s.Serialize(p->IsKinematic);
    }
};
struct PhysicsCollider2D {
    Shape2D Shape;
    std::int32_t Layer = 0;  // 0 .. 31
    Bool32 IsTrigger;
    Bool32 Disabled;
    std::int32_t Reserved = 0;
    static void Serialize(PhysicsCollider2D* p, FrameSerializer& s) {
        Shape2D::Serialize(&p->Shape, s);
        s.Serialize(p->Layer);
        s.Serialize(p->IsTrigger);
        s.Serialize(p->Disabled);
    }
};

// Registers Transform2D, Transform2DVertical, PhysicsBody2D, PhysicsCollider2D (in this order).
void RegisterPhysicsComponents(ComponentRegistry& registry);

struct StaticCollider2D {
    Shape2D Shape;
    FPVector2 Position;
    FP Rotation;
    std::int32_t Layer = 0;
    std::int32_t Tag = 0;  // game data (for example the bush number)
    bool IsTrigger = false;
};

enum QueryOptions : std::int32_t {
    HitStatics = 1,
    HitKinematics = 2,
    HitDynamics = 4,
    HitTriggers = 8,
    HitAll = 1 | 2 | 4 | 8,
    HitSolids = 1 | 2 | 4,
};

struct Hit2D {
    EntityRef Entity;           // none for a static collider
    std::int32_t StaticIndex = -1;
    bool IsStatic = false;
    bool IsTrigger = false;
    std::int32_t Layer = 0;
    std::int32_t Tag = 0;       // the static collider's tag
    FPVector2 Point;            // casts: the contact point
    FPVector2 Normal;           // casts: surface normal at the contact
    FP Fraction;                // casts: 0 .. 1 along the cast
};

// A caller's callback for the hits of a query, taken by reference (no copy, no allocation): fn(hit)
// returning void, or bool (false stops the query).
class HitVisitor {
public:
    template <typename Fn>
        requires(!std::is_same_v<std::remove_cvref_t<Fn>, HitVisitor> && std::invocable<Fn&, const Hit2D&>)
    HitVisitor(Fn&& fn)  // NOLINT: implicit on purpose, a lambda is passed directly
        : target_(const_cast<void*>(static_cast<const void*>(&fn))), call_([](void* t, const Hit2D& h) -> bool {
              auto& f = *static_cast<std::remove_reference_t<Fn>*>(t);
              if constexpr (std::is_void_v<std::invoke_result_t<Fn&, const Hit2D&>>) {
                  f(h);
                  return true;
              } else {
                  return static_cast<bool>(f(h));
              }
          }) {}
    bool operator()(const Hit2D& h) const { return call_(target_, h); }

private:
    void* target_;
    bool (*call_)(void*, const Hit2D&);
};

namespace detail {
// A shape placed in the world: a circle, a segment (N = 2) or a convex polygon.
struct WorldShape2D {
    static constexpr int kMaxVertices = 16;
    bool IsCircle = false;
    FPVector2 Center;
    FP Radius;
    std::int32_t N = 0;
    FPVector2 V[kMaxVertices];
    FPVector2 Min, Max;
};
// frame resolves dynamic polygon assets (without it, or when missing, the shape is a point).
WorldShape2D ToWorld(const Shape2D& s, FPVector2 position, FP rotation, Frame* frame = nullptr);
// Radius of a circle around the shape's transform position that holds the whole shape.
FP BoundingRadius(const Shape2D& s, Frame* frame = nullptr);
}  // namespace detail

// The static colliders of a map, with a uniform grid over their bounds.
class PhysicsMap2D {
public:
    PhysicsMap2D() = default;
    explicit PhysicsMap2D(std::vector<StaticCollider2D> colliders, FP cellSize = FP(4));
    const std::vector<StaticCollider2D>& Colliders() const { return colliders_; }
    const detail::WorldShape2D& World(std::int32_t i) const { return world_[static_cast<std::size_t>(i)]; }
    // Static colliders whose bounds touch the box, in index order (each once).
    void Candidates(FPVector2 min, FPVector2 max, std::vector<std::int32_t>& out) const;
    // The box holding every static collider; false for a map without any.
    bool Bounds(FPVector2& min, FPVector2& max) const {
        if (colliders_.empty()) return false;
        min = lo_;
        max = hi_;
        return true;
    }

private:
    std::vector<StaticCollider2D> colliders_;
    FPVector2 lo_, hi_;
    std::vector<detail::WorldShape2D> world_;
    std::vector<FPVector2> boundsMin_, boundsMax_;
    FP cell_ = FP(4);
    FPVector2 origin_;
    std::int32_t cols_ = 0, rows_ = 0;
    std::vector<std::int32_t> cellStart_, cellItems_;
    mutable std::vector<std::uint32_t> stamp_;
    mutable std::uint32_t stampNow_ = 0;
};

// Queries over one frame's entity colliders plus a map's static colliders.
//
// Two kinds of world. The frame's own (Frame::Physics(map)) keeps its entity index up to date by
// itself: every query first re-indexes the entities the frame marked as moved, so its results
// are exactly those of a full scan at any point of a tick. A world made with the constructor is
// the explicit kind: no index until IndexEntities, then the index as it was built.
//
// Result forms: each query returns a new vector (the plain form), fills a caller's vector
// (cleared first; no allocation once its capacity suffices) or, for overlaps, calls a visitor
// per hit in result order (no buffer at all).
class Physics2D {
public:
    Physics2D(Frame& frame, const PhysicsMap2D* map) : frame_(frame), map_(map) {}
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    // Every collider overlapping the shape placed at position/rotation (radius 0 circle: a point).
    std::vector<Hit2D> Overlap(const Shape2D& shape, FPVector2 position, FP rotation, std::int32_t layerMask, std::int32_t options = HitSolids);
    void Overlap(const Shape2D& shape, FPVector2 position, FP rotation, std::int32_t layerMask, std::int32_t options, std::vector<Hit2D>& out);
    // Visits the hits in result order; false when the visitor stopped the query.
    bool Overlap(const Shape2D& shape, FPVector2 position, FP rotation, std::int32_t layerMask, std::int32_t options, HitVisitor visit);
    // Whether anything overlaps (stops at the first hit).
    bool OverlapAny(const Shape2D& shape, FPVector2 position, FP rotation, std::int32_t layerMask, std::int32_t options = HitSolids);
    std::vector<Hit2D> OverlapCircle(FPVector2 center, FP radius, std::int32_t layerMask, std::int32_t options = HitSolids) {
        return Overlap(Shape2D::Circle(radius), center, FP::Zero, layerMask, options);
    }
    void OverlapCircle(FPVector2 center, FP radius, std::int32_t layerMask, std::int32_t options, std::vector<Hit2D>& out) {
        Overlap(Shape2D::Circle(radius), center, FP::Zero, layerMask, options, out);
    }
    bool OverlapCircle(FPVector2 center, FP radius, std::int32_t layerMask, std::int32_t options, HitVisitor visit) {
        return Overlap(Shape2D::Circle(radius), center, FP::Zero, layerMask, options, visit);
    }
    std::vector<Hit2D> OverlapBox(FPVector2 center, FPVector2 extents, FP rotation, std::int32_t layerMask, std::int32_t options = HitSolids) {
        return Overlap(Shape2D::Box(extents), center, rotation, layerMask, options);
    }
    void OverlapBox(FPVector2 center, FPVector2 extents, FP rotation, std::int32_t layerMask, std::int32_t options, std::vector<Hit2D>& out) {
        Overlap(Shape2D::Box(extents), center, rotation, layerMask, options, out);
    }
    bool OverlapBox(FPVector2 center, FPVector2 extents, FP rotation, std::int32_t layerMask, std::int32_t options, HitVisitor visit) {
        return Overlap(Shape2D::Box(extents), center, rotation, layerMask, options, visit);
    }
    // Nearest hit of a ray of the given length from origin along direction (normalized here).
    std::optional<Hit2D> Raycast(FPVector2 origin, FPVector2 direction, FP distance, std::int32_t layerMask, std::int32_t options = HitSolids);
    std::vector<Hit2D> RaycastAll(FPVector2 origin, FPVector2 direction, FP distance, std::int32_t layerMask, std::int32_t options = HitSolids);
    void RaycastAll(FPVector2 origin, FPVector2 direction, FP distance, std::int32_t layerMask, std::int32_t options, std::vector<Hit2D>& out);
    std::optional<Hit2D> Linecast(FPVector2 start, FPVector2 end, std::int32_t layerMask, std::int32_t options = HitSolids);
    std::vector<Hit2D> LinecastAll(FPVector2 start, FPVector2 end, std::int32_t layerMask, std::int32_t options = HitSolids);
    void LinecastAll(FPVector2 start, FPVector2 end, std::int32_t layerMask, std::int32_t options, std::vector<Hit2D>& out);
    // Moves a circle or edge shape by translation; the nearest collider it meets (fraction 0 when
    // it overlaps at the start). Other shape types throw std::invalid_argument.
    std::optional<Hit2D> ShapeCast(const Shape2D& shape, FPVector2 position, FP rotation, FPVector2 translation, std::int32_t layerMask,
                                   std::int32_t options = HitSolids);

    // Entity broad phase: a uniform grid of the entity colliders as they are now. Until the index
    // is dropped, queries test only the entities of the cells they touch (each as it is at the
    // query, so values stay exact), which is right as long as no collider has moved or grown
    // since: index after the tick's movement, and again (or drop it) after moving entities.
    // Without an index every entity collider is tested.
    // (The frame's world indexes by itself; there these calls do nothing.)
    void IndexEntities(FP cellSize = FP(8));
    void DropEntityIndex() {
        if (!tracked_) index_ = {};
    }
    bool HasEntityIndex() const { return tracked_ || index_.Built; }
    // Whether this is a frame's own world (its index follows the frame's changes).
    bool IsFrameWorld() const { return tracked_; }
    const PhysicsMap2D* Map() const { return map_; }
    // Entities the frame's world has indexed (for tests and measurements).
    std::int32_t IndexedEntityCount() const { return grid_.Count; }

private:
    friend class Frame;
    struct FrameWorld {};
    Physics2D(Frame& frame, const PhysicsMap2D* map, FrameWorld) : frame_(frame), map_(map), tracked_(true) {}
    void SetMap(const PhysicsMap2D* map) { map_ = map; }
    // visit returns false to stop; ForCandidates then returns false.
    template <typename Visit>
    bool ForCandidates(FPVector2 min, FPVector2 max, std::int32_t layerMask, std::int32_t options, Visit&& visit);
    void Refresh();
    void CheckCandidates(FPVector2 min, FPVector2 max);  // debug builds
    void SortCastHits(std::vector<Hit2D>& hits);

    // The frame world's entity index: a uniform grid whose cells hold linked lists of nodes, so
    // one entity can be taken out and put back without touching the others.
    struct EntityGrid {
        struct Node {
            std::int32_t Entity, Cell, Prev, Next, NextOfEntity;
        };
        struct Placement {
            std::int16_t X0 = 0, Y0 = 0, X1 = -1, Y1 = -1;  // X1 < X0: not in the grid
            bool Large = false;
            bool Outside = false;  // bounds reach beyond the grid (kept in its border cells)
        };
        bool Built = false;
        FP Cell;
        FPVector2 Origin;
        std::int32_t Cols = 0, Rows = 0;
        std::int64_t Inverse = 0;
        std::int32_t Count = 0, OutsideCount = 0;
        std::int32_t OutsideAtFit = 0;  // beyond the grid when it was last fitted (left there on purpose)
        std::vector<std::int32_t> Head, First;
        std::vector<Node> Nodes;
        std::int32_t FreeNode = -1;
        std::vector<Placement> Placed;
        std::vector<std::int32_t> Large;
        std::vector<std::uint32_t> Stamp;
        std::uint32_t StampNow = 0;
        std::int32_t CellOf(FP v, FP origin, std::int32_t count) const;
        void Remove(std::int32_t entity);
        void Insert(std::int32_t entity, FPVector2 mn, FPVector2 mx);
        void Candidates(FPVector2 min, FPVector2 max, std::vector<std::int32_t>& out);
    };
    void RebuildGrid();
    // Bounds of an entity's collider for the index; false when it has no transform and collider.
    bool EntityBounds(std::int32_t index, FPVector2& mn, FPVector2& mx);

    struct EntityIndex {
        bool Built = false;
        FP Cell;
        FPVector2 Origin;
        std::int32_t Cols = 0, Rows = 0;
        std::vector<std::int32_t> CellStart, Items, Large;
        std::vector<std::uint32_t> Stamp;
        std::uint32_t StampNow = 0;
        std::int64_t Inverse = 0;  // 2^40 / raw cell size
        std::int32_t CellOf(FP v, FP origin, std::int32_t count) const;
        void Build(std::size_t n, const std::function<void(std::size_t, std::int32_t&, FPVector2&, FPVector2&)>& item, FP cellSize);
        void Candidates(FPVector2 min, FPVector2 max, std::vector<std::int32_t>& out);
    };

    Frame& frame_;
    const PhysicsMap2D* map_;
    bool tracked_ = false;
    EntityIndex index_;
    EntityGrid grid_;
    std::vector<std::uint64_t> moved_;
    struct BoundsItem {
        std::int32_t Index;
        FPVector2 Min, Max;
    };
    std::vector<BoundsItem> rebuildItems_;
    struct Buffers {
        std::vector<std::int32_t> Statics, Entities;
    };
    std::vector<std::unique_ptr<Buffers>> buffers_;  // one per nesting depth of queries
    std::int32_t depth_ = 0;
};

// Trigger contacts: signals raised by PhysicsSystem2D.
struct TriggerInfo2D {
    EntityRef Entity;   // the trigger
    EntityRef Other;    // none for a static collider
    bool IsStatic = false;
    std::int32_t StaticIndex = -1;
    std::int32_t StaticTag = 0;
    std::int32_t StaticLayer = 0;
};
class ISignalOnTriggerEnter2D {
public:
    virtual void OnTriggerEnter2D(Frame& f, TriggerInfo2D info) = 0;

protected:
    ~ISignalOnTriggerEnter2D() = default;
};
class ISignalOnTriggerStay2D {
public:
    virtual void OnTriggerStay2D(Frame& f, TriggerInfo2D info) = 0;

protected:
    ~ISignalOnTriggerStay2D() = default;
};
class ISignalOnTriggerExit2D {
public:
    virtual void OnTriggerExit2D(Frame& f, EntityRef entity, EntityRef other) = 0;

protected:
    ~ISignalOnTriggerExit2D() = default;
};

// A contact between a trigger entity and another collider, remembered between ticks in the frame
// heap (a list held by the PhysicsState2D of the globals).
struct TriggerContact2D {
    EntityRef Entity;
    EntityRef Other;
    std::int32_t StaticIndex;  // -1 for an entity
    std::int32_t Reserved;
    friend bool operator==(const TriggerContact2D&, const TriggerContact2D&) = default;
    static void Serialize(TriggerContact2D* p, FrameSerializer& s) {
        s.Serialize(p->Entity);
        s.Serialize(p->Other);
        s.Serialize(p->StaticIndex);
        s.Serialize(p->Reserved);
    }
};

// Which collider layers meet: bit j of Masks[i] set means layers i and j touch. The matrix is
// symmetric (the asset loader refuses one that is not); every pair meets by default.
struct LayerCollisionMatrix2D {
    std::uint32_t Masks[32] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                               0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                               0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                               0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    // Layers outside 0..31 meet nothing.
    bool Collides(std::int32_t a, std::int32_t b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return false;
        return (Masks[a] >> b) & 1u;
    }
    // The layer mask of the colliders that layer meets (0 for a layer outside 0..31).
    std::int32_t MaskOf(std::int32_t layer) const { return layer < 0 || layer > 31 ? 0 : static_cast<std::int32_t>(Masks[layer]); }
    void Set(std::int32_t a, std::int32_t b, bool collide);
    // The first pair (a < b) whose two bits differ; false when the matrix is symmetric.
    bool FindAsymmetry(std::int32_t& a, std::int32_t& b) const;
    friend bool operator==(const LayerCollisionMatrix2D&, const LayerCollisionMatrix2D&) = default;
};

// The kit's system that finds trigger contacts each tick and raises enter (new), stay (still
// touching) and exit (gone) signals, in the order of the contacts (trigger entity index, then
// statics before entities, then index). The game places it in its system list. A trigger meets
// only the colliders whose layer the layer collision matrix pairs with its own.
class PhysicsSystem2D : public SystemBase {
public:
    // state: where the remembered contacts live (the PhysicsState2D of the globals); matrix: the
    // layer pairs that meet (null: every pair), kept by pointer (it must outlive the system).
    PhysicsSystem2D(const PhysicsMap2D* map, PhysicsState2D* (*state)(Frame&), const LayerCollisionMatrix2D* matrix = nullptr);
    // The same with the static colliders found per frame (a match whose map is named in its frame
    // data); a null answer means no statics.
    PhysicsSystem2D(const PhysicsMap2D* (*map)(Frame&), PhysicsState2D* (*state)(Frame&), const LayerCollisionMatrix2D* matrix = nullptr);
    void Update(Frame& f) override;
    // Forgets the entity's remembered contacts (so its next contacts are reported as new).
    static void ResetContacts(Frame& f, PhysicsState2D& state, EntityRef entity);

private:
    const PhysicsMap2D* map_ = nullptr;
    const PhysicsMap2D* (*mapOf_)(Frame&) = nullptr;
    PhysicsState2D* (*state_)(Frame&);
    LayerCollisionMatrix2D matrix_;
};

// Registers TriggerContact2D as a heap element type (call once with the other element types).
void RegisterPhysicsElements(ElementTypeRegistry& registry);

namespace geometry {
// Distance from p to segment ab, squared (FP products).
FP SegmentDistanceSquared(FPVector2 p, FPVector2 a, FPVector2 b);
// Whether segments ab and cd intersect (touching counts).
bool SegmentsIntersect(FPVector2 a, FPVector2 b, FPVector2 c, FPVector2 d);
// Ray p + t*d (t in [0, 1]) against segment ab: the smallest t, or nullopt.
std::optional<FP> RaySegment(FPVector2 p, FPVector2 d, FPVector2 a, FPVector2 b);
// Ray p + t*d (t in [0, 1]) against a circle: the entry t (0 when p is inside), or nullopt.
std::optional<FP> RayCircle(FPVector2 p, FPVector2 d, FPVector2 center, FP radius);
}  // namespace geometry

}  // namespace lockstep
