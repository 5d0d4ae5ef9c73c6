/*
 * Measures the gap between two collision objects by breaking their shapes into world-space
 * spheres, capsules and boxes and taking the smallest distance over the pairs. ShapeDistance nests
 * two EachPrim walks, and Distance picks the formula for each pair. Spheres and capsules are
 * handled as a point or a segment whose radius is subtracted at the end. A result below zero tells
 * that shapes overlap, not reliably how deep.
 */
#include "platform/physics/ShapeDistance.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hr::platform {

namespace {

struct Prim {
    enum Kind { Sphere, Capsule, Box } kind = Sphere;
    btVector3 a{0, 0, 0}, b{0, 0, 0};  // sphere or box centre in a; a capsule's segment a to b
    btScalar r = 0;                    // sphere and capsule radius
    btMatrix3x3 basis = btMatrix3x3::getIdentity();
    btVector3 half{0, 0, 0};
};

// Calls f once for each simple shape in s, placed in the world by t. Compounds recurse, so nested
// ones are flattened and an empty one calls nothing.
template <class F>
void EachPrim(const btCollisionShape* s, const btTransform& t, F&& f) {
    Prim p;
    switch (s->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            p.a = t.getOrigin();
            p.r = static_cast<const btSphereShape*>(s)->getRadius();
            f(p);
            return;
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* c = static_cast<const btCapsuleShape*>(s);
            btVector3 along(0, 0, 0);
            along[c->getUpAxis()] = c->getHalfHeight();
            p.kind = Prim::Capsule;
            p.a = t(-along);
            p.b = t(along);
            p.r = c->getRadius();
            f(p);
            return;
        }
        case BOX_SHAPE_PROXYTYPE:
            p.kind = Prim::Box;
            p.a = t.getOrigin();
            p.basis = t.getBasis();
            // Bullet keeps a box's extents shrunk by the collision margin; without adding it back,
            // gaps would read too wide.
            p.half = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
            f(p);
            return;
        case COMPOUND_SHAPE_PROXYTYPE: {
            auto* c = static_cast<const btCompoundShape*>(s);
            for (int i = 0; i < c->getNumChildShapes(); ++i)
                EachPrim(c->getChildShape(i), t * c->getChildTransform(i), f);
            return;
        }
        default: {  // a shape we never make: its bounding sphere
            btVector3 centre;
            s->getBoundingSphere(centre, p.r);
            p.a = t(centre);
            f(p);
            return;
        }
    }
}

btScalar PointSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
    btVector3 ab = b - a;
    btScalar len2 = ab.length2();
    btScalar t = len2 > SIMD_EPSILON ? btClamped((p - a).dot(ab) / len2, btScalar(0), btScalar(1))
                                     : btScalar(0);
    return (a + ab * t - p).length();
}

btScalar SegmentSegment(const btVector3& p1, const btVector3& q1, const btVector3& p2,
                        const btVector3& q2) {
    btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar s = 0, t = 0;
    if (a <= SIMD_EPSILON && e <= SIMD_EPSILON) return r.length();
    if (a <= SIMD_EPSILON) {
        t = btClamped(f / e, btScalar(0), btScalar(1));
    } else {
        btScalar c = d1.dot(r);
        if (e <= SIMD_EPSILON) {
            s = btClamped(-c / a, btScalar(0), btScalar(1));
        } else {
            btScalar b = d1.dot(d2), denom = a * e - b * b;
            // Nearly parallel segments have no single closest pair, so s starts at 0 and t is
            // solved from it.
            s = denom > SIMD_EPSILON ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1))
                                     : btScalar(0);
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                // Once t is clamped, s must be solved again for that end. Take (0,0)-(4,0) against
                // (1,1)-(3,3): s = 0 gives t = -0.5, clamped to 0, and then s = 4 / 16 = 0.25, for
                // a distance of 1 instead of 1.41.
                s = btClamped(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = btClamped((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).length();
}

btScalar PointBox(const btVector3& p, const Prim& box) {
    // A vector times a matrix on its right multiplies by the transpose, which for a rotation is
    // the inverse.
    btVector3 local = (p - box.a) * box.basis;  // into the box's axes
    btVector3 outside(0, 0, 0);
    for (int i = 0; i < 3; ++i)
        outside[i] = std::max(std::abs(local[i]) - box.half[i], btScalar(0));
    // A point inside the box gives 0, not a negative depth, so a sphere centred there comes out at
    // minus its radius.
    return outside.length();
}

// The distance from a point moving along the segment to the box is convex in the segment's
// parameter, so a golden-section search finds its smallest value.
btScalar SegmentBox(const btVector3& a, const btVector3& b, const Prim& box) {
    auto at = [&](btScalar t) { return PointBox(a + (b - a) * t, box); };
    constexpr btScalar kInv = 0.6180339887f;
    btScalar lo = 0, hi = 1;
    btScalar x1 = hi - kInv * (hi - lo), x2 = lo + kInv * (hi - lo);
    btScalar f1 = at(x1), f2 = at(x2);
    // Each turn keeps about 0.618 of the range and reuses one probe, so only one new distance is
    // measured. From probes 0.382 and 0.618, a smaller f1 leaves 0 to 0.618 with 0.236 as the new
    // probe. It stops early once both probes are in the box.
    for (int i = 0; i < 24 && (f1 > 0 || f2 > 0); ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kInv * (hi - lo);
            f1 = at(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kInv * (hi - lo);
            f2 = at(x2);
        }
    }
    // The search only closes in on an end of the segment, so both ends are measured directly.
    return std::min({f1, f2, at(0), at(1)});
}

// The widest gap along the separating axes of two boxes: exact across faces, short of the true
// distance across edges and corners.
btScalar BoxBox(const Prim& p, const Prim& q) {
    btVector3 axes[15];
    int n = 0;
    for (int i = 0; i < 3; ++i) axes[n++] = p.basis.getColumn(i);
    for (int i = 0; i < 3; ++i) axes[n++] = q.basis.getColumn(i);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) axes[n++] = p.basis.getColumn(i).cross(q.basis.getColumn(j));
    btVector3 between = q.a - p.a;
    btScalar widest = -std::numeric_limits<btScalar>::max();
    for (const btVector3& raw : axes) {
        btScalar len = raw.length();
        // Parallel edges have a cross product near zero, which gives no direction to test.
        if (len < 1e-5f) continue;
        btVector3 axis = raw / len;
        btScalar rp = 0, rq = 0;
        for (int i = 0; i < 3; ++i) {
            rp += p.half[i] * std::abs(p.basis.getColumn(i).dot(axis));
            rq += q.half[i] * std::abs(q.basis.getColumn(i).dot(axis));
        }
        // Aligned boxes of half size 1 with centres (3, 3, 0) apart have a gap of 3 - 1 - 1 = 1 on
        // both x and y, so 1 is returned although their edges are 1.41 apart.
        widest = std::max(widest, std::abs(between.dot(axis)) - rp - rq);
    }
    return widest;
}

btScalar Distance(const Prim& p, const Prim& q) {
    // Kinds are ordered Sphere, Capsule, Box, so one swap lets six cases cover all nine pairings.
    if (p.kind > q.kind) return Distance(q, p);
    switch (p.kind) {
        case Prim::Sphere:
            if (q.kind == Prim::Sphere) return (p.a - q.a).length() - p.r - q.r;
            if (q.kind == Prim::Capsule) return PointSegment(p.a, q.a, q.b) - p.r - q.r;
            return PointBox(p.a, q) - p.r;
        case Prim::Capsule:
            if (q.kind == Prim::Capsule) return SegmentSegment(p.a, p.b, q.a, q.b) - p.r - q.r;
            return SegmentBox(p.a, p.b, q) - p.r;
        case Prim::Box:
            return BoxBox(p, q);
    }
    return std::numeric_limits<btScalar>::max();
}

}  // namespace

float ShapeDistance(const btCollisionObject& a, const btCollisionObject& b) {
    // Stays at the largest value when either object yields no shapes, which reads as far apart.
    btScalar best = std::numeric_limits<btScalar>::max();
    EachPrim(a.getCollisionShape(), a.getWorldTransform(), [&](const Prim& p) {
        EachPrim(b.getCollisionShape(), b.getWorldTransform(),
                 [&](const Prim& q) { best = std::min(best, Distance(p, q)); });
    });
    return static_cast<float>(best);
}

}  // namespace hr::platform
