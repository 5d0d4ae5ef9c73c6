/*
 * Holds a fixed table of named interface pictures, each a list of simple coloured shapes, and
 * tests points against such lists. Table runs Build on first use, and FindIcon and IconNames then
 * read the finished map. Within a picture the order of the push_back calls is the drawing order,
 * so a later shape covers an earlier one. IconCovers works on whatever list it is given and
 * ignores colour.
 */
#include "platform/ui/Icons.h"

#include <cmath>
#include <map>
#include <string>

namespace hr::platform {

namespace {

using Shapes = std::vector<IconShape>;

constexpr Color kWhite{1.f, 1.f, 1.f, 1.f};
constexpr Color kInk{0.1f, 0.11f, 0.2f, 1.f};

IconShape Disc(Vec2 c, float r, Color col = kWhite) {
    IconShape s;
    s.kind = IconShape::Disc;
    s.centre = c;
    s.radius = r;
    s.color = col;
    return s;
}

IconShape Ring(Vec2 c, float r, float w, Color col = kWhite) {
    IconShape s = Disc(c, r, col);
    s.kind = IconShape::Ring;
    s.width = w;
    return s;
}

IconShape Box(Vec2 c, Vec2 half, float corner, Color col = kWhite) {
    IconShape s;
    s.kind = IconShape::Box;
    s.centre = c;
    s.half = half;
    s.radius = corner;
    s.color = col;
    return s;
}

IconShape Poly(std::vector<Vec2> pts, Color col = kWhite) {
    IconShape s;
    s.kind = IconShape::Polygon;
    s.points = std::move(pts);
    s.color = col;
    return s;
}

// A bar from a to b, `w` wide.
IconShape Bar(Vec2 a, Vec2 b, float w, Color col = kWhite) {
    Vec2 d = b - a;
    // The floor avoids dividing by zero when a and b coincide; the bar then shrinks to a single
    // point.
    float len = std::max(glm::length(d), 1e-6f);
    // The normal is scaled to half the width, so w = 0.2 puts each long side 0.1 from the line a
    // to b. The ends are cut square at a and b.
    Vec2 n = Vec2(-d.y, d.x) / len * (w * 0.5f);
    return Poly({a - n, b - n, b + n, a + n}, col);
}

// A five-pointed star as a centre and five points, so every piece is convex.
void Star(Shapes& out, Vec2 c, float outer, float inner, Color col) {
    std::vector<Vec2> core;
    // Tips stand 72 degrees apart, starting at the top, with inner corners 36 degrees to either
    // side. For i = 0 the tip is at 90 and its base runs from 54 to 126; the next triangle starts
    // at 126, so the five bases enclose the core.
    for (int i = 0; i < 5; ++i) {
        float a = glm::radians(90.f + 72.f * static_cast<float>(i));
        float b = a + glm::radians(36.f);
        float prev = a - glm::radians(36.f);
        Vec2 tip = c + outer * Vec2(std::cos(a), std::sin(a));
        Vec2 left = c + inner * Vec2(std::cos(prev), std::sin(prev));
        Vec2 right = c + inner * Vec2(std::cos(b), std::sin(b));
        out.push_back(Poly({left, right, tip}, col));
        core.push_back(right);
    }
    out.push_back(Poly(core, col));
}

void Speaker(Shapes& s) {
    s.push_back(Box({-0.55f, 0.f}, {0.18f, 0.24f}, 0.05f));
    s.push_back(Poly({{-0.42f, -0.24f}, {0.02f, -0.62f}, {0.02f, 0.62f}, {-0.42f, 0.24f}}));
}

void People(Shapes& s) {
    // The middle fan stands in front of and above the other two.
    for (float x : {-0.52f, 0.52f}) {
        s.push_back(Disc({x, 0.22f}, 0.2f));
        s.push_back(Box({x, -0.38f}, {0.27f, 0.3f}, 0.2f));
    }
    // The dark head and body are 0.04 larger all round than the light ones that follow, which
    // leaves a rim between this fan and those behind.
    s.push_back(Disc({0.f, 0.36f}, 0.27f, kInk));
    s.push_back(Disc({0.f, 0.36f}, 0.23f));
    s.push_back(Box({0.f, -0.35f}, {0.38f, 0.4f}, 0.28f, kInk));
    s.push_back(Box({0.f, -0.35f}, {0.34f, 0.36f}, 0.25f));
}

void Slash(Shapes& s) {
    // The dark bar shows 0.07 on each side of the red one. Both must be added after the picture
    // they strike through.
    s.push_back(Bar({-0.8f, 0.8f}, {0.8f, -0.8f}, 0.34f, kInk));
    s.push_back(Bar({-0.78f, 0.78f}, {0.78f, -0.78f}, 0.2f, Color{1.f, 0.35f, 0.35f, 1.f}));
}

std::map<std::string, Shapes, std::less<>> Build() {
    // Inserting into a std::map does not move its elements, so the references taken below stay
    // valid as more pictures are added.
    std::map<std::string, Shapes, std::less<>> m;
    const Color cola{0.85f, 0.12f, 0.16f, 1.f}, ice{0.55f, 0.9f, 1.f, 1.f};
    const Color fire{1.f, 0.45f, 0.08f, 1.f}, flame{1.f, 0.85f, 0.2f, 1.f};
    const Color volt{1.f, 0.9f, 0.15f, 1.f}, gold{1.f, 0.8f, 0.2f, 1.f};
    const Color steel{0.85f, 0.87f, 0.92f, 1.f}, red{0.9f, 0.2f, 0.2f, 1.f};

    // The power-ups: a bottle, a snowflake, a flame, a bolt, a rocket and a star.
    Shapes& c = m["cola"];
    c.push_back(Box({0.f, -0.3f}, {0.36f, 0.62f}, 0.2f, cola));
    c.push_back(Poly({{-0.36f, 0.2f}, {0.36f, 0.2f}, {0.14f, 0.55f}, {-0.14f, 0.55f}}, cola));
    c.push_back(Box({0.f, 0.66f}, {0.14f, 0.16f}, 0.03f, cola));
    c.push_back(Box({0.f, 0.86f}, {0.18f, 0.07f}, 0.03f, steel));
    c.push_back(Box({0.f, -0.3f}, {0.36f, 0.16f}, 0.f, kWhite));

    Shapes& i = m["ice"];
    for (int k = 0; k < 3; ++k) {
        // Three bars through the centre, at 90, 150 and 210 degrees, make the six arms.
        float a = glm::radians(90.f + 60.f * static_cast<float>(k));
        Vec2 d(std::cos(a), std::sin(a));
        i.push_back(Bar(-0.9f * d, 0.9f * d, 0.2f, ice));
        Vec2 side(-d.y, d.x);
        // The sign of e picks the end of the bar. Two twigs leave each end at 45 degrees, pointing
        // outwards because `out` flips along with e.
        for (float e : {0.6f, -0.6f}) {
            Vec2 base = e * d;
            Vec2 out = (e > 0.f ? 1.f : -1.f) * d;
            i.push_back(Bar(base, base + 0.28f * (out + side), 0.14f, ice));
            i.push_back(Bar(base, base + 0.28f * (out - side), 0.14f, ice));
        }
    }
    i.push_back(Disc({0.f, 0.f}, 0.22f, kWhite));

    Shapes& f = m["fireBall"];
    f.push_back(Disc({0.f, -0.32f}, 0.58f, fire));
    f.push_back(Poly({{-0.56f, -0.18f}, {0.56f, -0.18f}, {0.08f, 0.95f}}, fire));
    f.push_back(Poly({{-0.5f, -0.05f}, {-0.2f, -0.05f}, {-0.5f, 0.45f}}, fire));
    f.push_back(Disc({0.f, -0.42f}, 0.3f, flame));
    f.push_back(Poly({{-0.28f, -0.35f}, {0.28f, -0.35f}, {0.02f, 0.28f}}, flame));

    Shapes& l = m["lighting"];
    // The zigzag outline is not convex, so three overlapping convex pieces make it up.
    l.push_back(Poly({{0.15f, 0.95f}, {-0.55f, -0.05f}, {-0.05f, -0.05f}, {0.45f, 0.95f}}, volt));
    l.push_back(Poly({{-0.3f, 0.12f}, {0.55f, 0.12f}, {0.35f, -0.12f}, {-0.45f, -0.12f}}, volt));
    l.push_back(Poly({{0.05f, 0.12f}, {0.55f, 0.12f}, {-0.2f, -0.95f}}, volt));

    Shapes& r = m["rocket"];
    // The fins come first so that the body, 0.24 to each side, covers their inner edges at 0.2.
    r.push_back(Poly({{-0.45f, -0.35f}, {-0.2f, -0.1f}, {-0.2f, -0.65f}, {-0.45f, -0.8f}}, red));
    r.push_back(Poly({{0.45f, -0.35f}, {0.45f, -0.8f}, {0.2f, -0.65f}, {0.2f, -0.1f}}, red));
    r.push_back(Box({0.f, -0.12f}, {0.24f, 0.58f}, 0.1f, steel));
    r.push_back(Poly({{-0.24f, 0.42f}, {0.24f, 0.42f}, {0.f, 0.98f}}, red));
    r.push_back(Disc({0.f, 0.1f}, 0.13f, Color{0.2f, 0.5f, 0.9f, 1.f}));
    r.push_back(Poly({{-0.16f, -0.72f}, {0.16f, -0.72f}, {0.f, -0.98f}}, fire));

    Shapes& g = m["goldenBall"];
    g.push_back(Ring({0.f, 0.f}, 0.95f, 0.14f, gold));
    // The star's tips reach 0.72 from its centre, which keeps them inside the ring's inner edge at
    // 0.81.
    Star(g, {0.f, -0.03f}, 0.72f, 0.3f, gold);

    // Switches: a speaker with waves or crossed out, and the crowd or the crowd struck through.
    Shapes& on = m["soundOn"];
    Speaker(on);
    on.push_back(Box({0.25f, 0.f}, {0.07f, 0.2f}, 0.06f));
    on.push_back(Box({0.5f, 0.f}, {0.07f, 0.38f}, 0.06f));
    on.push_back(Box({0.75f, 0.f}, {0.07f, 0.56f}, 0.06f));
    Shapes& off = m["soundOff"];
    Speaker(off);
    off.push_back(Bar({0.25f, 0.3f}, {0.85f, -0.3f}, 0.16f, Color{1.f, 0.45f, 0.45f, 1.f}));
    off.push_back(Bar({0.25f, -0.3f}, {0.85f, 0.3f}, 0.16f, Color{1.f, 0.45f, 0.45f, 1.f}));
    People(m["crowdOn"]);
    Shapes& quiet = m["crowdOff"];
    People(quiet);
    Slash(quiet);

    // Arrows: the choice's chevrons and the off-screen pointer, which points along +x.
    m["arrowRight"] = {Poly({{-0.45f, 0.8f}, {-0.15f, 0.8f}, {0.55f, 0.f}, {0.25f, 0.f}}),
                       Poly({{-0.15f, -0.8f}, {-0.45f, -0.8f}, {0.25f, 0.f}, {0.55f, 0.f}})};
    // The right chevron given half a turn: both coordinates change sign, so (-0.45, 0.8) becomes
    // (0.45, -0.8).
    m["arrowLeft"] = {Poly({{0.45f, -0.8f}, {0.15f, -0.8f}, {-0.55f, 0.f}, {-0.25f, 0.f}}),
                      Poly({{0.15f, 0.8f}, {0.45f, 0.8f}, {-0.25f, 0.f}, {-0.55f, 0.f}})};
    m["arrow"] = {Poly({{-0.7f, 0.75f}, {0.9f, 0.f}, {-0.7f, -0.75f}, {-0.3f, 0.f}})};
    return m;
}

// C++ initialises a local static once, even when several threads arrive together, and the map is
// const from then on.
const std::map<std::string, Shapes, std::less<>>& Table() {
    static const auto table = Build();
    return table;
}

// With y up, positive when b lies anticlockwise of a, negative when clockwise and zero when they
// are parallel.
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

// The transparent std::less<> lets find compare a string_view directly, without building a
// std::string. The pointer leads into the static table, so the caller does not own it.
const std::vector<IconShape>* FindIcon(std::string_view name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : &it->second;
}

// The views point at the table's own keys and come in sorted order, as the map keeps them.
std::vector<std::string_view> IconNames() {
    std::vector<std::string_view> out;
    for (const auto& [name, shapes] : Table()) out.push_back(name);
    return out;
}

bool IconCovers(const std::vector<IconShape>& icon, Vec2 p) {
    for (const IconShape& s : icon) {
        switch (s.kind) {
            case IconShape::Disc:
                if (glm::length(p - s.centre) <= s.radius) return true;
                break;
            case IconShape::Ring: {
                float d = glm::length(p - s.centre);
                if (d <= s.radius && d >= s.radius - s.width) return true;
                break;
            }
            case IconShape::Box: {
                // Taking absolute values folds the four quadrants into one. The full rectangle
                // counts, including the parts outside rounded corners.
                Vec2 q = glm::abs(p - s.centre);
                if (q.x <= s.half.x && q.y <= s.half.y) return true;
                break;
            }
            case IconShape::Polygon: {
                // Either winding: inside is on the same side of every edge.
                bool left = true, right = true;
                for (size_t k = 0; k < s.points.size(); ++k) {
                    Vec2 a = s.points[k], b = s.points[(k + 1) % s.points.size()];
                    float side = Cross(b - a, p - a);
                    left = left && side >= 0.f;
                    right = right && side <= 0.f;
                }
                // With no points the loop leaves both flags true, and two points enclose no area,
                // so the count is checked as well.
                if (s.points.size() >= 3 && (left || right)) return true;
                break;
            }
        }
    }
    return false;
}

}  // namespace hr::platform
