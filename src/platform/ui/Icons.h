#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace hr::platform {

// One piece of an interface picture, in the picture's own square from (-1, -1) to (1, 1), y up.
// Pictures are drawn back to front; the image's colour multiplies each piece's own.
struct IconShape {
    enum Kind { Disc, Ring, Box, Polygon } kind = Disc;
    Color color;
    Vec2 centre{0.f};          // disc, ring, box
    Vec2 half{0.f};            // box
    float radius = 0.f;        // disc, ring; the box's corners
    float width = 0.f;         // ring
    std::vector<Vec2> points;  // polygon, convex
};

// The shapes of a named picture; null for a name with none (it draws as a plain panel).
const std::vector<IconShape>* FindIcon(std::string_view name);
std::vector<std::string_view> IconNames();

// Whether the picture covers a point of its square: what a player sees of its shape,
// whatever its colours.
bool IconCovers(const std::vector<IconShape>& icon, Vec2 p);

}  // namespace hr::platform
