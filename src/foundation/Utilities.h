#pragma once
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace hr::platform {
class SettingsStore;
}  // namespace hr::platform

namespace hr {

// Stateless helpers for input, distances, angles, percentages and the choice of looks.
class Utilities {
public:
    Utilities() = delete;

    // The squared stick length, capped at 1: a half-tilted stick gives 0.25.
    static float GetInputMagnitude(float h, float v);
    // The stick as a direction on the floor, seen from the camera: zero when the stick or the
    // camera's flattened forward is.
    static platform::Vec3 GetInputDirection(float h, float v,
                                            const platform::Transform& camTransform);
    // Faces along the stick direction as seen from the camera; keeps myTransform's rotation
    // when the stick or the camera's flattened forward is zero.
    static platform::Quat GetInputRotation(float h, float v,
                                           const platform::Transform& camTransform,
                                           const platform::Transform& myTransform);
    static float CalculateDistance2D(platform::Vec3 pos1, platform::Vec3 pos2);
    // Degrees in 0 <= a < 360 of the vector's x/y direction; 0 for a (near) zero vector.
    static float GetAngleFromVectorFloat(platform::Vec3 dir);
    // Integer percentage rounded toward zero; -1 when there were no tries.
    static int GetPercentage(int _tryCount, int _successCount);
    static bool InternetStatus();
    // The player's choice is stored in settings when a store is given.
    static void ChangeCharacter(bool _player, platform::SettingsStore* settings = nullptr);
    static void ChangeBall();
};

}  // namespace hr
