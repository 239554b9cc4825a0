/*
 * Holds an outline as a list of typed points. The operators work component by component and return
 * new points, and a point turns into an engine::Vector3 wherever one is expected.
 */
#pragma once
// The railway outline of a map scene with its stations (authoring data). A point's arithmetic
// keeps the type of its left-hand point operand.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "sim/enums/SimEnums.h"

class RailwayPolygon : public engine::Component {
public:
    using PositionType = Sim::RailwayPositionSpec_PositionType;

    struct Point {
        PositionType Type = PositionType::Normal;
        float X = 0, Y = 0, Z = 0;

        Point() = default;
        Point(PositionType type, float x, float y, float z) : Type(type), X(x), Y(y), Z(z) {}
        Point(PositionType type, engine::Vector3 v) : Point(type, v.x, v.y, v.z) {}
        // The implicit conversion drops Type, so code that needs the stations must read the points
        // themselves.
        operator engine::Vector3() const { return {X, Y, Z}; }

        friend Point operator-(const Point& p) { return {p.Type, -p.X, -p.Y, -p.Z}; }
        friend Point operator+(const Point& a, const Point& b) { return {a.Type, a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
        // Operand order decides the type: Station (1, 2, 3) minus Normal (4, 5, 6) is Station (-3,
        // -3, -3), the reverse is Normal (3, 3, 3).
        friend Point operator-(const Point& a, const Point& b) { return {a.Type, a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
        friend Point operator*(const Point& p, float k) { return {p.Type, p.X * k, p.Y * k, p.Z * k}; }
        friend Point operator*(float k, const Point& p) { return p * k; }
        friend Point operator/(const Point& p, float k) { return {p.Type, p.X / k, p.Y / k, p.Z / k}; }
    };

    std::vector<Point> Points{{PositionType::Normal, -2, 0, -2},
                              {PositionType::Normal, 2, 0, -2},
                              {PositionType::Normal, 2, 0, 2},
                              {PositionType::Normal, -2, 0, 2}};
};
