/*
 * Supplies the rotation, smoothing, curve and ray maths declared in the engine's maths header.
 * Rotations are unit quaternions: each builder normalises its result, the product chains turns,
 * and Euler angles are split back out in the same Z, X, Y order that composes them. Both
 * SmoothDamp forms keep their state only in the caller's velocity, so the same variable must be
 * passed on every step of one motion. Curves keep their keys strictly increasing in time through
 * AddKey, and Evaluate depends on that order for its search and its division.
 */
#include "platform/engine/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

// fmod keeps the sign of its input, so negative remainders need the added turn: -450 becomes -90,
// then 270.
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 359.9995f) d = 0;  // keep -0.0001 from reading as 360
    return d;
}
}  // namespace

bool Near(Vector3 a, Vector3 b, float eps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    // The critically damped spring's exact step approximated by a cubic (Game Programming Gems 4,
    // "Critically Damped Ease-In/Ease-Out Smoothing").
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e^-x without calling exp. With smoothTime 0.5 and deltaTime 0.1, omega is 4, x
    // is 0.4 and decay is about 0.6703.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float original = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limits speed by limiting the distance still to cover: with maxSpeed 4 and smoothTime 0.5 the
    // spring sees an offset of at most 2. The target is then moved to match, which is why the real
    // one is kept in original for the overshoot test.
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    // Going from 0 to 10 at rest with decay 0.6703, omega 4 and deltaTime 0.1: change is -10, temp
    // is -4, velocity becomes about 10.7 and output about 0.62.
    float output = target + (change + temp) * decay;
    // No overshoot: arriving past the target stops at it.
    if ((original - current > 0.0f) == (output > original)) {
        output = original;
        velocity = 0.0f;
    }
    return output;
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change{current.x - target.x, current.y - target.y, current.z - target.z};
    const Vector3 original = target;
    const float maxChange = maxSpeed * smoothTime;
    const float sq = change.x * change.x + change.y * change.y + change.z * change.z;
    // The cap applies to the length of the offset, not to each component, so the direction of
    // travel is kept. An infinite maxSpeed never enters this branch.
    if (sq > maxChange * maxChange && sq > 0) {
        const float scale = maxChange / std::sqrt(sq);
        change = {change.x * scale, change.y * scale, change.z * scale};
    }
    target = {current.x - change.x, current.y - change.y, current.z - change.z};
    const Vector3 temp{(velocity.x + omega * change.x) * deltaTime, (velocity.y + omega * change.y) * deltaTime,
                       (velocity.z + omega * change.z) * deltaTime};
    velocity = {(velocity.x - omega * temp.x) * decay, (velocity.y - omega * temp.y) * decay, (velocity.z - omega * temp.z) * decay};
    Vector3 output{target.x + (change.x + temp.x) * decay, target.y + (change.y + temp.y) * decay, target.z + (change.z + temp.z) * decay};
    // No overshoot: arriving past the target stops at it.
    const Vector3 toTarget{original.x - current.x, original.y - current.y, original.z - current.z};
    const Vector3 past{output.x - original.x, output.y - original.y, output.z - original.z};
    // A positive dot product means the step ended beyond the target as seen from the start, the
    // vector counterpart of the scalar sign test.
    if (toTarget.x * past.x + toTarget.y * past.y + toTarget.z * past.z > 0) {
        output = original;
        velocity = {};
    }
    return output;
}

bool Near(Vector2 a, Vector2 b, float eps) { return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps; }

// Expects unit quaternions, whose dot product is the cosine of half the angle between them. The
// tolerance is therefore not an angle: eps 0.0001 accepts rotations up to about 1.6 degrees apart.
bool Near(const Quaternion& a, const Quaternion& b, float eps) {
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    return std::fabs(std::fabs(dot) - 1.0f) <= eps;
}

// The right operand turns first: (a * b) * v equals a * (b * v). Swapping the operands generally
// gives another rotation.
Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Holds for unit quaternions only. A 90 degree turn about Y applied to (0, 0, 1) gives t = (1.414,
// 0, 0) and the result (1, 0, 0).
Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    const Vector3 q{x, y, z};
    const Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::Normalized() const {
    const float m = std::sqrt(x * x + y * y + z * z + w * w);
    // Too short to carry a direction; dividing would give infinities or NaN.
    if (m < 1e-12f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

// A zero axis stays zero when normalised, leaving only w, so the result is no turn whatever the
// angle.
Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    const Vector3 n = axis.Normalized();
    const float h = deg * kDegToRad * 0.5f;
    const float s = std::sin(h);
    return Quaternion{n.x * s, n.y * s, n.z * s, std::cos(h)}.Normalized();
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // A turn about Y alone (every view on the ground plane): the products with the two identity
    // turns below change nothing.
    if (xDeg == 0 && zDeg == 0) return AngleAxis(yDeg, Vector3::Up()).Normalized();
    // Z first, then X, then Y: q = qy * qx * qz.
    return (AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) * AngleAxis(zDeg, Vector3::Forward()))
        .Normalized();
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    const Quaternion q = Normalized();
    const float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    float ex, ey, ez;
    // Within about 0.26 degrees of straight up or down, Y and Z turn about the same line and only
    // their combination can be recovered. Euler(90, 30, 10) reads back as (90, 20, 0).
    if (std::fabs(sinX) >= 0.99999f) {
        // Gimbal lock: put all of the remaining turn into Y.
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(2.0f * (q.w * q.y - q.x * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * kRadToDeg;
        ez = 0;
    } else {
        // asin yields only -90 to 90, so a steeper X comes back as an equivalent triple:
        // Euler(120, 0, 0) reads as (60, 180, 180).
        ex = std::asin(std::clamp(sinX, -1.0f, 1.0f)) * kRadToDeg;
        ey = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * kRadToDeg;
        ez = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * kRadToDeg;
    }
    return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    if (f == Vector3{}) return Identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    // The exact comparison works because Normalized returns a true zero vector for very short
    // input. If forward also lies along Z, this product vanishes too and the next line picks X.
    if (r == Vector3{}) r = Vector3::Cross(Vector3::Forward(), f).Normalized();  // up parallel to forward
    if (r == Vector3{}) r = Vector3::Right();
    const Vector3 u = Vector3::Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times a quaternion component, so the choice keeps that divisor
    // well away from zero. Looking along (0, 0, -1) gives diagonal -1, 1, -1 and trace -1; the Y
    // branch then has s = 4 and the result (0, 1, 0, 0).
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

// Going through AddKey sorts the keys, drops those it rejects and lets the last of several at one
// time win.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    for (const Keyframe& k : keys) AddKey(k);
}

// With equal times the slope is 0 and the second key replaces the first, leaving a constant v1.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::Flat(std::vector<std::pair<float, float>> points) {
    std::vector<Keyframe> keys;
    for (auto [t, v] : points) keys.push_back({t, v, 0, 0});
    return AnimationCurve(std::move(keys));
}

// Returns -1 for a non-finite time or value, since a NaN time would break the ordering. Tangents
// are not checked, because infinite ones mark steps. An insertion shifts later keys, so indices
// returned earlier may no longer match.
int AnimationCurve::AddKey(Keyframe key) {
    if (!std::isfinite(key.time) || !std::isfinite(key.value)) return -1;
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == key.time) {
        *it = key;
    } else {
        it = keys_.insert(it, key);
    }
    return static_cast<int>(it - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The end checks above leave time strictly between the first and last key, so next has a key
    // before it and is never end().
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const double dt = static_cast<double>(b.time) - a.time;
    const double u = (time - a.time) / dt, u2 = u * u, u3 = u2 * u;
    const double h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    // Tangents are slopes per unit of time while u runs from 0 to 1, hence the factor dt. On
    // Linear(0, 0, 2, 10) at time 0.5, u is 0.25 and the terms 1.40625 + 1.5625 - 0.46875 give
    // 2.5.
    return static_cast<float>(h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction, normal);
    // The negated signed distance of the origin from the plane. From (0, 5, 0) straight down onto
    // the plane y = 0, height is -5 and along is -1, so enter is 5. An origin exactly on the plane
    // gives 0 and false.
    const float height = -Vector3::Dot(ray.origin, normal) - distance;
    if (std::fabs(along) < 1e-7f) {
        enter = 0;
        return false;
    }
    enter = height / along;
    return enter > 0;
}

}  // namespace engine
