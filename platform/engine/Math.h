#pragma once
// Small vector, rotation and colour types of the engine (display values, single precision).
// Space is left-handed with +Y up and +Z forward; Euler angles are degrees, applied Z, then X,
// then Y (roll, pitch, yaw), as screen and camera code expect.
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector3&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    Vector3 Normalized() const {
        const float m = Magnitude();
        return m > 1e-6f ? *this / m : Vector3{};
    }
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
};

// Four components: shader vectors ("_SpriteData" = sheet width, height, rect x, y, ...).
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(Vector3 v) : x(v.x), y(v.y), z(v.z), w(0) {}  // NOLINT: widening, as shader code expects
    constexpr operator Vector3() const { return {x, y, z}; }          // NOLINT: the first three
    constexpr bool operator==(const Vector4&) const = default;
};

// A half-line from an origin along a unit direction.
struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.Normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// An infinite plane: points p with Dot(normal, p) + distance = 0.
struct Plane {
    Vector3 normal{0, 1, 0};
    float distance = 0;
    Plane() = default;
    Plane(Vector3 inNormal, Vector3 inPoint) : normal(inNormal.Normalized()), distance(-Vector3::Dot(normal, inPoint)) {}
    Plane(Vector3 inNormal, float d) : normal(inNormal.Normalized()), distance(d) {}
    float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    // Where the ray meets the plane: true with the distance along the ray in `enter` when it does
    // in front of its origin. A ray parallel to the plane gives false and 0; a plane behind the
    // origin gives false and the (negative) distance back along the ray.
    bool Raycast(const Ray& ray, float& enter) const;
};

// True when every component differs by at most eps.
bool Near(Vector3 a, Vector3 b, float eps = 1e-4f);

// Critically damped smoothing toward a target: the value moves as a spring of smooth time
// `smoothTime` (seconds, about the time to reach the target; clamped to at least 0.0001, so 0
// snaps) without overshooting, at most maxSpeed units a second (infinity: no limit), over
// deltaTime seconds. `velocity` is the caller's state, kept between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed, float deltaTime);
bool Near(Vector2 a, Vector2 b, float eps = 1e-4f);

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion Identity() { return {}; }
    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(Vector3 v) const;
    Quaternion Inverse() const { return {-x, -y, -z, w}; }  // unit quaternions
    Quaternion Normalized() const;
    // Degrees; applied Z, then X, then Y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quaternion AngleAxis(float deg, Vector3 axis);
    // Rotation whose forward (+Z) looks along `forward` with `up` as near to up as possible.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    // Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
    constexpr bool operator==(const Quaternion&) const = default;
};
// Same rotation (q and -q are equal rotations).
bool Near(const Quaternion& a, const Quaternion& b, float eps = 1e-4f);

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // From 8-bit components (0-255).
    static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

// One key of an animation curve: the value at a time and the slopes on either side of it.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving it
    constexpr bool operator==(const Keyframe&) const = default;
};

// A keyframed curve: cubic Hermite segments between keys sorted by time, the slopes taken from
// the keys' tangents. Before the first key and after the last the curve holds the end values; an
// infinite tangent on either side of a segment makes it a step (the earlier key's value holds).
// No key gives 0.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Keys at (time, value) with flat tangents.
    static AnimationCurve Flat(std::vector<std::pair<float, float>> points);

    float Evaluate(float time) const;
    // Adds a key in time order (a key at the same time replaces it); returns its index.
    int AddKey(Keyframe key);
    const std::vector<Keyframe>& Keys() const { return keys_; }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
