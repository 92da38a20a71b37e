#pragma once
// The box that holds the camera rig's position (authored).
struct WorldBoundaries {
    float xMin = -1e9f, xMax = 1e9f;
    float yMin = -1e9f, yMax = 1e9f;
    float zMin = -1e9f, zMax = 1e9f;
};
