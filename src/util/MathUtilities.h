#pragma once
// Stateless vector helpers: Bezier points with an arc, random rotations, point rotation about
// a pivot, triangle area, a look-at rotation and distance tests. Angles are in degrees unless
// a parameter says radians; random draws come from the engine's source, so they replay with
// the run's seed.
#include <vector>

#include "platform/Maths.h"

class MathUtilities {
public:
    MathUtilities() = delete;

    // The cubic Bezier point at t (clamped to 0..1) plus world up × curveHeight × sin(π t), with
    // t unclamped in the arc term.
    static engine::Vector3 CalculateBezierPoint(const engine::Vector3& startPoint,
                                                const engine::Vector3& pointA, const engine::Vector3& pointB,
                                                const engine::Vector3& endPoint, float t, float curveHeight);
    // The same, with the arc along dir instead of world up.
    static engine::Vector3 CalculateBezierPoint(const engine::Vector3& startPoint,
                                                const engine::Vector3& pointA, const engine::Vector3& pointB,
                                                const engine::Vector3& endPoint, const engine::Vector3& dir,
                                                float t, float curveHeight);
    // startPoint, startPoint + direction × height, endPoint − direction × height, endPoint.
    static std::vector<engine::Vector3> GetBezierControlPoints(const engine::Vector3& startPoint,
                                                               const engine::Vector3& endPoint,
                                                               const engine::Vector3& direction,
                                                               float height);

    // Euler angles, each uniform in [-360, 360].
    static engine::Vector3 GetRandomRotation();
    // Each component uniform in [0, 1]; not scaled to unit length.
    static engine::Vector3 GetRandomRotationNormalized();

    // Looks along targetPosition − objPosition with world up as up (identity when they coincide).
    static engine::Quaternion GetLookAtRotation(const engine::Vector3& objPosition,
                                                const engine::Vector3& targetPosition);
    static float TriangleArea(const engine::Vector3& vertexA, const engine::Vector3& vertexB,
                              const engine::Vector3& vertexC);
    // Counter-clockwise about pivot; angle in radians.
    static engine::Vector2 RotatePoint2D(const engine::Vector2& point, const engine::Vector2& pivot,
                                         float angle);
    // About pivot and axis; angle in degrees.
    static engine::Vector3 RotatePoint3D(const engine::Vector3& point, const engine::Vector3& pivot,
                                         const engine::Vector3& axis, float angle);
    static float GetDistanceOptimised(const engine::Vector3& firstPos, const engine::Vector3& secondPos);
    // Compares the squared distance with radius itself, not with radius squared: points 3 apart
    // are inside a radius of 9 but not of 5.
    static bool IsPlayerInsideRadius(const engine::Vector3& areaCenter, float radius,
                                     const engine::Vector3& playerPosition);
};
