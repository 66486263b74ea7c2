/*
 * Generates triangle meshes for solids, flat shapes, extruded outlines and strips along a path.
 * The functions that return a mesh start from fresh(), and the parametric solids also note their
 * arguments in the mesh's shape, from which cap_segments can later rebuild a sphere, cylinder or
 * torus with fewer segments. Where the vertex order does not settle the winding, add_facing turns
 * a triangle towards a wanted direction. add_fan and add_band append to a mesh that may already
 * hold geometry, while set_ribbon and set_tube clear theirs and refill it.
 */
#include "engine/mesh/builders.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace qm::mesh {

namespace {

// `kind` decides what cap_segments may do later: it rebuilds Sphere, Cylinder and Torus and leaves
// other kinds as they are.
MeshRef fresh(const char* name, ShapeInfo::Kind kind) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    m->shape.kind = kind;
    return m;
}

// Adds the triangle with the winding that makes its face point along `want`.
void add_facing(Mesh& m, uint32_t a, uint32_t b, uint32_t c, const vec3& want) {
    vec3 n = glm::cross(m.verts[b].pos - m.verts[a].pos, m.verts[c].pos - m.verts[a].pos);
    // Swapping two corners reverses the face. A dot product of exactly zero, as a triangle without
    // area gives, keeps the order passed in.
    if (glm::dot(n, want) < 0) std::swap(b, c);
    m.add_triangle(a, b, c);
}

// `o` is a corner and `u` and `v` are the edges leaving it. Texture v runs downwards, so `o`, the
// lower left corner, gets {0, 1}. The four vertices belong to this quad alone, which keeps the
// edges between quads sharp.
void add_quad(Mesh& m, const vec3& o, const vec3& u, const vec3& v, const vec3& n) {
    uint32_t a = m.add_vertex(o, n, {0, 1});
    uint32_t b = m.add_vertex(o + u, n, {1, 1});
    uint32_t c = m.add_vertex(o + u + v, n, {1, 0});
    uint32_t d = m.add_vertex(o + v, n, {0, 0});
    add_facing(m, a, b, c, n);
    add_facing(m, a, c, d, n);
}

// Centred on the origin along y, with `rt` the top radius and `rb` the bottom one; a zero radius
// at one end makes a cone.
void build_cylinder(Mesh& m, float rt, float rb, float h, int seg, bool caps) {
    seg = std::max(3, seg);
    float y0 = -h * 0.5f, y1 = h * 0.5f;
    // The side normal leans by the slope so a cone shades like a cone.
    float slope = (rb - rt) / std::max(h, 1e-6f);
    // There are seg + 1 columns: the last repeats the first position with u = 1, so the texture
    // closes without running backwards across the final strip.
    for (int i = 0; i <= seg; ++i) {
        float a = TAU * float(i) / float(seg);
        float s = std::sin(a), c = std::cos(a);
        // With rb = 1, rt = 0 and h = 1 the slope is 1 and the normal tilts 45 degrees upwards;
        // equal radii give slope 0 and a level normal.
        vec3 n = glm::normalize(vec3(s, slope, c));
        float u = float(i) / float(seg);
        m.add_vertex({s * rb, y0, c * rb}, n, {u, 1});
        m.add_vertex({s * rt, y1, c * rt}, n, {u, 0});
    }
    for (int i = 0; i < seg; ++i) {
        // Vertices lie in pairs, bottom then top, so a and b are one column and c and d the next.
        // This fixed order already faces outwards.
        uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        m.add_triangle(a, c, d);
        m.add_triangle(a, d, b);
    }
    if (!caps) return;
    for (int top = 0; top < 2; ++top) {
        float r = top ? rt : rb;
        // The pointed end of a cone needs no cap; its triangles would have no area.
        if (r <= 0) continue;
        float y = top ? y1 : y0;
        vec3 n{0, top ? 1.0f : -1.0f, 0};
        // Caps get their own rim vertices with a straight normal, since sharing the side's would
        // blur the hard edge.
        uint32_t centre = m.add_vertex({0, y, 0}, n, {0.5f, 0.5f});
        uint32_t first = uint32_t(m.verts.size());
        for (int i = 0; i <= seg; ++i) {
            float a = TAU * float(i) / float(seg);
            m.add_vertex({std::sin(a) * r, y, std::cos(a) * r}, n,
                         {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
        }
        for (int i = 0; i < seg; ++i) add_facing(m, centre, first + i, first + i + 1, n);
    }
}

// Rows run from the top pole (phi = 0) to the bottom one, and each row repeats its first vertex at
// the end for the texture seam. The normal is the unit position, so scaling it by r gives the
// vertex.
void build_sphere(Mesh& m, float r, int seg, int rings) {
    seg = std::max(3, seg);
    rings = std::max(2, rings);
    for (int j = 0; j <= rings; ++j) {
        float v = float(j) / float(rings);
        float phi = PI * v;
        for (int i = 0; i <= seg; ++i) {
            float u = float(i) / float(seg);
            float th = TAU * u;
            vec3 n{std::sin(phi) * std::sin(th), std::cos(phi), std::sin(phi) * std::cos(th)};
            m.add_vertex(n * r, n, {u, v});
        }
    }
    int row = seg + 1;
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < seg; ++i) {
            uint32_t a = j * row + i, b = a + 1, c = a + row, d = c + 1;
            // In the first row a and b both sit on the pole, and in the last row c and d do, so
            // the triangle using both is left out. With seg = 8 and rings = 4 that leaves 8 * 6 =
            // 48 triangles.
            if (j > 0) m.add_triangle(a, c, b);
            if (j < rings - 1) m.add_triangle(b, c, d);
        }
}

// `ri` and `ro` are the radii of the hole and of the outer edge, not of the tube: ri = 1 and ro =
// 3 give a tube of radius 1 around a circle of radius 2.
void build_torus(Mesh& m, float ri, float ro, int rings, int rseg) {
    rings = std::max(3, rings);
    rseg = std::max(3, rseg);
    float tube = (ro - ri) * 0.5f, mid = (ro + ri) * 0.5f;
    for (int j = 0; j <= rings; ++j) {
        float a = TAU * float(j) / float(rings);
        vec3 dir{std::sin(a), 0, std::cos(a)};
        for (int i = 0; i <= rseg; ++i) {
            float b = TAU * float(i) / float(rseg);
            vec3 n = dir * std::cos(b) + vec3(0, std::sin(b), 0);
            m.add_vertex(dir * mid + n * tube, n,
                         {float(j) / float(rings), float(i) / float(rseg)});
        }
    }
    int row = rseg + 1;
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < rseg; ++i) {
            uint32_t a = j * row + i, b = a + 1, c = a + row, d = c + 1;
            // The sum of the normals at two opposite corners points out of the tube for the whole
            // quad, so it serves both triangles.
            add_facing(m, a, c, d, m.verts[a].normal + m.verts[d].normal);
            add_facing(m, a, d, b, m.verts[a].normal + m.verts[d].normal);
        }
}

void build_rounded_box(Mesh& m, const vec3& size, float radius, int seg) {
    vec3 h = size * 0.5f;
    // The radius stops at half the shortest side, beyond which the inner box would have a negative
    // size. A cube at that limit becomes a sphere.
    float r = std::clamp(radius, 0.0f, std::min(h.x, std::min(h.y, h.z)));
    vec3 inner = h - vec3(r);
    seg = std::max(1, seg);
    // A sphere grid mapped onto a cube: each vertex of a subdivided cube face is pushed to the
    // rounded surface, which keeps flat faces flat and rounds only the edges.
    int n = seg * 2 + 1;
    // n is odd, so no grid line runs through the middle of a face: seg = 1 gives lines at -1,
    // -1/3, 1/3 and 1.
    for (int face = 0; face < 6; ++face) {
        // Faces come in pairs per axis, positive side first, so face 3 is axis 1 with sign -1, the
        // bottom.
        int axis = face / 2;
        float sign = (face % 2) ? -1.0f : 1.0f;
        uint32_t base = uint32_t(m.verts.size());
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                float u = float(i) / float(n) * 2 - 1, v = float(j) / float(n) * 2 - 1;
                vec3 p;
                p[axis] = sign;
                p[(axis + 1) % 3] = u;
                p[(axis + 2) % 3] = v;
                // Position on the inner box, then out along the rounding direction.
                vec3 q = p * h;
                // c is the nearest point of the inner box and d what is left over. Over the flat
                // middle d runs straight along the axis; near an edge or corner it leans, and its
                // direction becomes the normal.
                vec3 c = glm::clamp(q, -inner, inner);
                vec3 d = q - c;
                float len = glm::length(d);
                vec3 nrm = len > 1e-6f ? d / len : glm::normalize(p);
                m.add_vertex(c + nrm * r, nrm, {float(i) / n, float(j) / n});
            }
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                uint32_t a = base + j * (n + 1) + i, b = a + 1, c = a + (n + 1), d = c + 1;
                vec3 want{0};
                want[axis] = sign;
                add_facing(m, a, b, d, want);
                add_facing(m, a, d, c, want);
            }
    }
}

// Declared ahead because build_fitted_rounded_box falls back to it when there is no radius to
// round.
void build_box(Mesh& m, const vec3& s);

// The same rounded surface on a grid whose lines lie where the rounding starts and then at even
// steps of its angle, `steps` per half edge (each face takes half of each rounded edge): the
// flat middle of a face is one quad and every triangle goes to the curve.
void build_fitted_rounded_box(Mesh& m, const vec3& size, float radius, int steps) {
    vec3 h = size * 0.5f;
    float r = std::clamp(radius, 0.0f, std::min(h.x, std::min(h.y, h.z)));
    vec3 inner = h - vec3(r);
    steps = std::max(1, steps);
    if (r <= 1e-6f) {
        build_box(m, size);
        return;
    }
    // The grid's lines across one axis of a face, from edge to edge; a side that is all
    // rounding has no flat middle to span.
    auto lines = [&](int axis) {
        // Positions are offered in rising order, and `put` drops one that does not clearly exceed
        // the last. Without that, a side with no flat middle would get two equal lines at 0 and a
        // strip of triangles without area.
        std::vector<float> out;
        auto put = [&out](float x) {
            if (out.empty() || x > out.back() + 1e-6f) out.push_back(x);
        };
        // The tangent turns even steps of angle, from 0 to 45 degrees, into distances on the flat
        // face; the neighbouring face covers the other 45. With inner 0.3, r 0.2 and steps 2 the
        // lines are about -0.5, -0.383, -0.3, 0.3, 0.383 and 0.5.
        for (int k = steps; k >= 0; --k)
            put(-(inner[axis] + r * std::tan(0.25f * PI * float(k) / float(steps))));
        for (int k = 0; k <= steps; ++k)
            put(inner[axis] + r * std::tan(0.25f * PI * float(k) / float(steps)));
        return out;
    };
    for (int face = 0; face < 6; ++face) {
        int axis = face / 2, ua = (axis + 1) % 3, va = (axis + 2) % 3;
        float sign = (face % 2) ? -1.0f : 1.0f;
        const std::vector<float> us = lines(ua), vs = lines(va);
        // The two counts can differ when only one side has a flat middle, so the row stride below
        // is nu, never nv.
        const int nu = int(us.size()), nv = int(vs.size());
        uint32_t base = uint32_t(m.verts.size());
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                vec3 q;
                q[axis] = sign * h[axis];
                q[ua] = us[i];
                q[va] = vs[j];
                vec3 c = glm::clamp(q, -inner, inner);
                vec3 d = q - c;
                float len = glm::length(d);
                vec3 nrm{0};
                nrm[axis] = sign;
                if (len > 1e-6f) nrm = d / len;
                // Texture coordinates come from the position rather than the line's index, because
                // the lines are unevenly spaced: -h maps to 0 and h to 1.
                m.add_vertex(c + nrm * r, nrm,
                             {(us[i] / h[ua] + 1) * 0.5f, (vs[j] / h[va] + 1) * 0.5f});
            }
        vec3 want{0};
        want[axis] = sign;
        for (int j = 0; j + 1 < nv; ++j)
            for (int i = 0; i + 1 < nu; ++i) {
                uint32_t a = base + j * nu + i, b = a + 1, c = a + nu, d = c + 1;
                add_facing(m, a, b, d, want);
                add_facing(m, a, d, c, want);
            }
    }
}

// Each corner and edge pair is picked so that u cross v points along the face's normal and v runs
// up the side faces, which keeps textures upright there. The faces share no vertices, 24 in all,
// as each corner needs three normals.
void build_box(Mesh& m, const vec3& s) {
    vec3 h = s * 0.5f;
    add_quad(m, {-h.x, -h.y, h.z}, {s.x, 0, 0}, {0, s.y, 0}, {0, 0, 1});
    add_quad(m, {h.x, -h.y, -h.z}, {-s.x, 0, 0}, {0, s.y, 0}, {0, 0, -1});
    add_quad(m, {h.x, -h.y, h.z}, {0, 0, -s.z}, {0, s.y, 0}, {1, 0, 0});
    add_quad(m, {-h.x, -h.y, -h.z}, {0, 0, s.z}, {0, s.y, 0}, {-1, 0, 0});
    add_quad(m, {-h.x, h.y, h.z}, {s.x, 0, 0}, {0, 0, -s.z}, {0, 1, 0});
    add_quad(m, {-h.x, -h.y, -h.z}, {s.x, 0, 0}, {0, 0, s.z}, {0, -1, 0});
}

}  // namespace

MeshRef box(const vec3& size) {
    auto m = fresh("box", ShapeInfo::Box);
    m->shape.a = size.x, m->shape.b = size.y, m->shape.c = size.z;
    build_box(*m, size);
    return m;
}

// The shape keeps the radius and segment count as asked for, before build_rounded_box limits them.
MeshRef rounded_box(const vec3& size, float radius, int segments) {
    auto m = fresh("rounded_box", ShapeInfo::RoundedBox);
    m->shape.a = size.x, m->shape.b = size.y, m->shape.c = size.z, m->shape.d = radius;
    m->shape.segments = segments;
    build_rounded_box(*m, size, radius, segments);
    return m;
}

// Carries the same name as rounded_box but kind Other, so the kind is what tells the two grids
// apart.
MeshRef fitted_rounded_box(const vec3& size, float radius, int steps) {
    auto m = fresh("rounded_box", ShapeInfo::Other);
    m->shape.a = size.x, m->shape.b = size.y, m->shape.c = size.z, m->shape.d = radius;
    m->shape.segments = steps;
    build_fitted_rounded_box(*m, size, radius, steps);
    return m;
}

// shape.d stores `caps` as 1 or 0, which cap_segments reads back when it rebuilds the mesh.
MeshRef cylinder(float rt, float rb, float h, int seg, bool caps) {
    auto m = fresh("cylinder", ShapeInfo::Cylinder);
    m->shape.a = rt, m->shape.b = rb, m->shape.c = h, m->shape.d = caps ? 1.0f : 0.0f;
    m->shape.segments = seg;
    build_cylinder(*m, rt, rb, h, seg, caps);
    return m;
}

MeshRef sphere(float r, int seg, int rings) {
    auto m = fresh("sphere", ShapeInfo::Sphere);
    m->shape.a = r;
    m->shape.segments = seg, m->shape.rings = rings;
    build_sphere(*m, r, seg, rings);
    return m;
}

// shape.rings counts the steps around the main circle and shape.segments those around the tube;
// cap_segments hands them back in that order.
MeshRef torus(float ri, float ro, int rings, int rseg) {
    auto m = fresh("torus", ShapeInfo::Torus);
    m->shape.a = ri, m->shape.b = ro;
    m->shape.rings = rings, m->shape.segments = rseg;
    build_torus(*m, ri, ro, rings, rseg);
    return m;
}

// Lies at y = 0 and faces up, with the inner edge at texture v = 0 and the outer at v = 1.
MeshRef flat_ring(float ri, float ro, int seg) {
    auto m = fresh("flat_ring", ShapeInfo::Other);
    seg = std::max(3, seg);
    for (int i = 0; i <= seg; ++i) {
        float a = TAU * float(i) / float(seg);
        vec3 d{std::sin(a), 0, std::cos(a)};
        float u = float(i) / float(seg);
        m->add_vertex(d * ri, {0, 1, 0}, {u, 0});
        m->add_vertex(d * ro, {0, 1, 0}, {u, 1});
    }
    for (int i = 0; i < seg; ++i) {
        // Even vertices are on the inner edge and odd ones on the outer, so a + 2 and a + 3 are
        // the next pair.
        uint32_t a = 2 * i;
        add_facing(*m, a, a + 1, a + 3, {0, 1, 0});
        add_facing(*m, a, a + 3, a + 2, {0, 1, 0});
    }
    return m;
}

MeshRef disc(float r, int seg) {
    auto m = fresh("disc", ShapeInfo::Other);
    seg = std::max(3, seg);
    uint32_t c = m->add_vertex({0, 0, 0}, {0, 1, 0}, {0.5f, 0.5f});
    for (int i = 0; i <= seg; ++i) {
        float a = TAU * float(i) / float(seg);
        m->add_vertex({std::sin(a) * r, 0, std::cos(a) * r}, {0, 1, 0},
                      {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    // The rim starts right after the centre and repeats its first point at the end, so c + 2 + i
    // exists even for the last triangle.
    for (int i = 0; i < seg; ++i) add_facing(*m, c, c + 1 + i, c + 2 + i, {0, 1, 0});
    return m;
}

MeshRef plane(float sx, float sz, int cx, int cz) {
    auto m = fresh("plane", ShapeInfo::Plane);
    // Raised to 1 before they are recorded, so the shape holds the counts really used and the
    // divisions below never meet zero.
    cx = std::max(1, cx);
    cz = std::max(1, cz);
    m->shape.a = sx, m->shape.b = sz, m->shape.segments = cx, m->shape.rings = cz;
    for (int j = 0; j <= cz; ++j)
        for (int i = 0; i <= cx; ++i) {
            float u = float(i) / cx, v = float(j) / cz;
            m->add_vertex({(u - 0.5f) * sx, 0, (v - 0.5f) * sz}, {0, 1, 0}, {u, v});
        }
    for (int j = 0; j < cz; ++j)
        for (int i = 0; i < cx; ++i) {
            // A row holds cx + 1 vertices, one more than its cells, so c is the vertex one row
            // further on.
            uint32_t a = j * (cx + 1) + i, b = a + 1, c = a + cx + 1, d = c + 1;
            add_facing(*m, a, b, d, {0, 1, 0});
            add_facing(*m, a, d, c, {0, 1, 0});
        }
    return m;
}

// Shoelace sum: positive when the points run counter-clockwise with y up, negative when clockwise.
// The triangle (0,0), (2,0), (0,1) sums to 2 and returns 1. Adding in double limits the rounding
// lost when large terms cancel.
float signed_area(const std::vector<vec2>& o) {
    double a = 0;
    for (size_t i = 0, n = o.size(); i < n; ++i) {
        const vec2& p = o[i];
        const vec2& q = o[(i + 1) % n];
        a += double(p.x) * q.y - double(q.x) * p.y;
    }
    return float(a * 0.5);
}

// Moves each corner by `dist` across the line joining its two neighbours, outwards when positive
// and inwards when negative, whichever way the outline winds. The corner moves by `dist`, not the
// edge: a square's edges shift by only about 0.71 of it. Point count and order are kept, so
// add_band can pair the result with the input.
std::vector<vec2> offset_polygon(const std::vector<vec2>& o, float dist) {
    size_t n = o.size();
    std::vector<vec2> out(n);
    if (n < 3) return o;
    // For a positive (counter-clockwise) polygon the outward normal of an edge d is (d.y, -d.x).
    float orient = signed_area(o) >= 0 ? 1.0f : -1.0f;
    for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting 1 keeps the unsigned index from wrapping at i = 0.
        vec2 d = o[(i + 1) % n] - o[(i + n - 1) % n];
        float len = glm::length(d);
        // When both neighbours coincide there is no direction to take, and the corner stays where
        // it is.
        vec2 nrm = len > 1e-9f ? vec2(d.y, -d.x) / len * orient : vec2(0);
        out[i] = o[i] + nrm * dist;
    }
    return out;
}

// Ear clipping: finds a convex corner whose triangle holds no other remaining corner, emits that
// triangle, removes the corner and starts again. Returns triples of indices into `o`; a simple
// outline of 5 points gives 3 triangles. Fewer than three points give an empty list.
std::vector<uint32_t> triangulate(const std::vector<vec2>& o) {
    std::vector<uint32_t> out;
    size_t n = o.size();
    if (n < 3) return out;
    std::vector<uint32_t> idx(n);
    for (size_t i = 0; i < n; ++i) idx[i] = uint32_t(i);
    // Multiplying each cross product by this sign lets a clockwise outline pass the same tests as
    // a counter-clockwise one.
    float orient = signed_area(o) >= 0 ? 1.0f : -1.0f;
    auto cross = [](vec2 a, vec2 b, vec2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    // Each round removes one corner or leaves the loop, so the guard is only a backstop.
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            size_t ip = (i + idx.size() - 1) % idx.size(), in = (i + 1) % idx.size();
            vec2 a = o[idx[ip]], b = o[idx[i]], c = o[idx[in]];
            if (cross(a, b, c) * orient <= 1e-12f) continue;  // reflex or flat corner
            bool inside = false;
            for (size_t k = 0; k < idx.size() && !inside; ++k) {
                if (k == ip || k == i || k == in) continue;
                vec2 p = o[idx[k]];
                // The tests include zero, so a corner lying exactly on the triangle's border also
                // blocks the ear.
                inside = cross(a, b, p) * orient >= 0 && cross(b, c, p) * orient >= 0 &&
                         cross(c, a, p) * orient >= 0;
            }
            if (inside) continue;
            out.insert(out.end(), {idx[ip], idx[i], idx[in]});
            // Only the ear's tip goes; its neighbours stay and may now be ears themselves. The
            // scan must restart, because the positions after i have shifted.
            idx.erase(idx.begin() + long(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // self-intersecting input: keep what we have
    }
    // After an early stop more than three corners remain, and the rest of the area is left
    // unfilled.
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

// Reads the outline's x and y as world x and z and raises it from y = 0 to y = h. With fewer than
// three points the result is an empty mesh, not a null one.
MeshRef extrude(const std::vector<vec2>& o, float h) {
    auto m = fresh("extrude", ShapeInfo::Other);
    size_t n = o.size();
    if (n < 3) return m;
    std::vector<uint32_t> tris = triangulate(o);
    // Both ends reuse one triangulation; add_facing flips the triangles that would face into the
    // solid.
    for (int top = 0; top < 2; ++top) {
        float y = top ? h : 0.0f;
        vec3 nrm{0, top ? 1.0f : -1.0f, 0};
        uint32_t base = uint32_t(m->verts.size());
        for (const vec2& p : o) m->add_vertex({p.x, y, p.y}, nrm, {p.x, p.y});
        for (size_t i = 0; i + 2 < tris.size(); i += 3)
            add_facing(*m, base + tris[i], base + tris[i + 1], base + tris[i + 2], nrm);
    }
    float orient = signed_area(o) >= 0 ? 1.0f : -1.0f;
    // Running length of the outline, used as the walls' texture u, so a long edge shows more of
    // the texture instead of stretching it.
    float along = 0;
    for (size_t i = 0; i < n; ++i) {
        vec2 p = o[i], q = o[(i + 1) % n];
        vec2 d = q - p;
        float len = glm::length(d);
        // A repeated point gives an edge of no length, which would divide by zero in the normal.
        if (len < 1e-9f) continue;
        // The same outward rule as in offset_polygon, with z in place of the outline's y. Each
        // wall has its own four vertices, so the corners between walls stay sharp.
        vec3 nrm = vec3(d.y, 0, -d.x) / len * orient;
        uint32_t a = m->add_vertex({p.x, 0, p.y}, nrm, {along, 1});
        uint32_t b = m->add_vertex({q.x, 0, q.y}, nrm, {along + len, 1});
        uint32_t c = m->add_vertex({q.x, h, q.y}, nrm, {along + len, 0});
        uint32_t e = m->add_vertex({p.x, h, p.y}, nrm, {along, 0});
        add_facing(*m, a, b, c, nrm);
        add_facing(*m, a, c, e, nrm);
        along += len;
    }
    return m;
}

// Appends a closed fan from `centre` to `ring`, whose last point joins back to the first. The
// centre has its own height, so the fan may be a shallow cone, but its normals point straight up
// regardless. The world x and z double as texture coordinates.
void add_fan(Mesh& m, const vec3& centre, const std::vector<vec2>& ring, float y,
             const Color& color) {
    uint32_t col = pack_color(color);
    uint32_t c = m.add_vertex(centre, {0, 1, 0}, {centre.x, centre.z}, col);
    uint32_t first = uint32_t(m.verts.size());
    for (const vec2& p : ring) m.add_vertex({p.x, y, p.y}, {0, 1, 0}, {p.x, p.y}, col);
    size_t n = ring.size();
    for (size_t i = 0; i < n; ++i)
        add_facing(m, c, first + uint32_t(i), first + uint32_t((i + 1) % n), {0, 1, 0});
    m.touch();
}

// Appends a closed band between two rings, joining points with the same index, so both must run
// the same way and start at matching places. Extra points of the longer ring are ignored. Colours
// blend across the band from `ca` to `cb`.
void add_band(Mesh& m, const std::vector<vec2>& ra, float ya, const Color& ca,
              const std::vector<vec2>& rb, float yb, const Color& cb) {
    size_t n = std::min(ra.size(), rb.size());
    if (n < 2) return;
    uint32_t cola = pack_color(ca), colb = pack_color(cb);
    uint32_t base = uint32_t(m.verts.size());
    for (size_t i = 0; i < n; ++i) {
        m.add_vertex({ra[i].x, ya, ra[i].y}, {0, 1, 0}, {ra[i].x, ra[i].y}, cola);
        m.add_vertex({rb[i].x, yb, rb[i].y}, {0, 1, 0}, {rb[i].x, rb[i].y}, colb);
    }
    for (size_t i = 0; i < n; ++i) {
        // Each step holds a point of the first ring and its partner on the second; the modulo
        // joins the last pair to the first.
        uint32_t a = base + uint32_t(2 * i), b = a + 1;
        uint32_t c = base + uint32_t(2 * ((i + 1) % n)), d = c + 1;
        // Faces point up and away from the first ring, the way a slope does.
        vec3 away = m.verts[b].pos - m.verts[a].pos;
        vec3 want = vec3(away.x, 0, away.z) * 0.1f + vec3(0, 1, 0);
        add_facing(m, a, b, d, want);
        add_facing(m, a, d, c, want);
    }
    // Smooth normals for the band just added, so a slope shades softly.
    for (uint32_t i = base; i < m.verts.size(); ++i) m.verts[i].normal = vec3(0);
    // The band's triangles are the last ones in the list, two per step with three indices each: 8
    // points mean 48 indices. Starting there leaves the normals of earlier geometry alone.
    size_t first_tri = m.indices.size() - n * 6;
    for (size_t t = first_tri; t + 2 < m.indices.size(); t += 3) {
        auto& a = m.verts[m.indices[t]];
        auto& b = m.verts[m.indices[t + 1]];
        auto& c = m.verts[m.indices[t + 2]];
        // Left unnormalised on purpose of weighting: its length is twice the triangle's area, so
        // larger triangles count for more in the shared normal.
        vec3 nn = glm::cross(b.pos - a.pos, c.pos - a.pos);
        a.normal += nn, b.normal += nn, c.normal += nn;
    }
    for (uint32_t i = base; i < m.verts.size(); ++i) {
        float len = glm::length(m.verts[i].normal);
        // A vertex whose triangles have no area, or cancel out, falls back to straight up instead
        // of dividing by zero.
        m.verts[i].normal = len > 1e-12f ? m.verts[i].normal / len : vec3(0, 1, 0);
    }
    m.touch();
}

// A flat band between the outline and its offset copy: a positive `width` grows outwards, a
// negative one inwards.
MeshRef outline_ring(const std::vector<vec2>& o, float width, float y) {
    auto m = fresh("outline_ring", ShapeInfo::Other);
    std::vector<vec2> other = offset_polygon(o, width);
    add_band(*m, o, y, {1, 1, 1, 1}, other, y, {1, 1, 1, 1});
    // Replaces the normals add_band has just worked out with an exact up.
    for (auto& v : m->verts) v.normal = {0, 1, 0};
    return m;
}

// Refills `m` with a flat strip of two vertices per point, offset half the width to either side
// and across `facing`. Fewer than two points leave the mesh empty.
void set_ribbon(Mesh& m, const std::vector<vec3>& pts, float width, const vec3& facing) {
    m.clear();
    size_t n = pts.size();
    if (n < 2) return;
    float along = 0;
    for (size_t i = 0; i < n; ++i) {
        // An inner point takes the direction from its previous to its next neighbour, which evens
        // out the bend; the two end points use their single segment.
        vec3 d = pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0];
        vec3 side = glm::cross(d, facing);
        float len = glm::length(side);
        // A path running along `facing`, or repeated points, gives no sideways direction, so the x
        // axis stands in.
        side = len > 1e-9f ? side / len * (width * 0.5f) : vec3(width * 0.5f, 0, 0);
        if (i > 0) along += glm::length(pts[i] - pts[i - 1]);
        m.add_vertex(pts[i] - side, facing, {along, 0});
        m.add_vertex(pts[i] + side, facing, {along, 1});
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        uint32_t a = uint32_t(2 * i);
        add_facing(m, a, a + 1, a + 3, facing);
        add_facing(m, a, a + 3, a + 2, facing);
    }
    m.touch();
}

MeshRef ribbon(const std::vector<vec3>& pts, float width, const vec3& facing) {
    auto m = fresh("ribbon", ShapeInfo::Other);
    set_ribbon(*m, pts, width, facing);
    return m;
}

// Refills `m` with a ring of `sides` vertices around each point. The ends stay open, and no ring
// repeats its first vertex, so texture v does not reach 1 at the seam.
void set_tube(Mesh& m, const std::vector<vec3>& pts, float r, int sides) {
    m.clear();
    size_t n = pts.size();
    if (n < 2) return;
    sides = std::max(3, sides);
    // The same ring of angles at every point (fishing lines are rebuilt every frame).
    thread_local std::vector<vec2> ring;
    // The buffer keeps its memory between calls on a thread, but `sides` may change, so it is
    // resized and filled each time.
    ring.resize(size_t(sides));
    for (int k = 0; k < sides; ++k) {
        float a = TAU * float(k) / float(sides);
        ring[size_t(k)] = {std::cos(a), std::sin(a)};
    }
    m.verts.reserve(n * size_t(sides));
    // Two triangles for each side of each segment: 10 points with 6 sides need 60 vertices and 9 *
    // 6 * 6 = 324 indices.
    m.indices.reserve((n - 1) * size_t(sides) * 6);
    for (size_t i = 0; i < n; ++i) {
        vec3 d = pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0];
        float dl = glm::length(d);
        d = dl > 1e-9f ? d / dl : vec3(0, 1, 0);
        // The helper axis must not be parallel to d, or the cross product would vanish and
        // normalising it would fail; steep directions therefore use x instead of y.
        vec3 ref = std::fabs(d.y) < 0.9f ? vec3(0, 1, 0) : vec3(1, 0, 0);
        vec3 s = glm::normalize(glm::cross(d, ref));
        // s and d are perpendicular unit vectors, so t has length 1 already.
        vec3 t = glm::cross(s, d);
        for (int k = 0; k < sides; ++k) {
            vec3 nrm = s * ring[size_t(k)].x + t * ring[size_t(k)].y;
            m.add_vertex(pts[i] + nrm * r, nrm, {float(i), float(k) / sides});
        }
    }
    for (size_t i = 0; i + 1 < n; ++i)
        for (int k = 0; k < sides; ++k) {
            // The modulo joins the last side to the first within the same ring; adding `sides`
            // moves to the next ring.
            uint32_t a = uint32_t(i * sides + k), b = uint32_t(i * sides + (k + 1) % sides);
            uint32_t c = a + sides, d = b + sides;
            vec3 out = m.verts[a].normal + m.verts[b].normal;
            add_facing(m, a, b, d, out);
            add_facing(m, a, d, c, out);
        }
    m.touch();
}

MeshRef tube(const std::vector<vec3>& pts, float r, int sides) {
    auto m = fresh("tube", ShapeInfo::Other);
    set_tube(*m, pts, r, sides);
    return m;
}

// Lowers the detail of a mesh to the given limits and never raises it. Returns true only when the
// mesh was rebuilt: a 32 by 16 sphere limited to 12 and 8 is, an 8 by 4 one is not. The rebuild
// starts from the recorded shape, so colours from paint have to be applied again.
bool cap_segments(Mesh& m, int max_seg, int max_rings) {
    // A copy, so the arguments stay readable after the mesh is cleared.
    ShapeInfo s = m.shape;
    int seg = std::min(s.segments, max_seg), rings = std::min(s.rings, max_rings);
    switch (s.kind) {
        case ShapeInfo::Sphere:
            if (seg == s.segments && rings == s.rings) return false;
            m.clear();
            build_sphere(m, s.a, seg, rings);
            break;
        case ShapeInfo::Cylinder:
            if (seg == s.segments) return false;
            m.clear();
            build_cylinder(m, s.a, s.b, s.c, seg, s.d > 0.5f);
            break;
        case ShapeInfo::Torus:
            if (seg == s.segments && rings == s.rings) return false;
            m.clear();
            build_torus(m, s.a, s.b, rings, seg);
            break;
        default:
            return false;
    }
    // Storing the lowered counts makes a second call with the same limits return false.
    m.shape.segments = seg;
    m.shape.rings = rings;
    m.touch();
    return true;
}

// Overwrites the colour of every vertex, including those add_fan and add_band gave their own.
void paint(Mesh& m, const Color& c) {
    uint32_t col = pack_color(c);
    for (auto& v : m.verts) v.color = col;
    m.touch();
}

}  // namespace qm::mesh
