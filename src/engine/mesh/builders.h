#pragma once
// Procedural shapes. Every builder returns a fresh Mesh centred the way a scene builder expects
// (boxes, spheres, cylinders centred on the origin; planes and rings flat on y = 0), with smooth
// or flat normals as the shape wants, UVs, and a white vertex colour unless given.
//
// Outlines are lists of (x, z) points on the ground, closed (the last joins the first).
#include <vector>

#include "engine/mesh/mesh.h"

namespace qm::mesh {

MeshRef box(const vec3& size);
// A box whose edges are rounded by `radius` (clamped to half the smallest side).
MeshRef rounded_box(const vec3& size, float radius, int segments = 3);
// The same rounded box with its grid fitted to the rounding: `steps` even steps of angle over
// each half of a rounded edge and one quad over the flat middle of each face, 12 (2 steps + 1)²
// triangles. One step is a bevel of 45° with the rounded box's normals, for a copy seen small.
MeshRef fitted_rounded_box(const vec3& size, float radius, int steps = 1);
// Top and bottom radius may differ (a cone has one of them 0). Caps on both ends.
MeshRef cylinder(float top_radius, float bottom_radius, float height, int segments = 12,
                 bool caps = true);
MeshRef sphere(float radius, int segments = 16, int rings = 8);
// A doughnut lying flat: the tube runs around the y axis between the two radii.
MeshRef torus(float inner_radius, float outer_radius, int rings = 36, int ring_segments = 8);
// A flat annulus on y = 0 facing up (a zone ring on the ground).
MeshRef flat_ring(float inner_radius, float outer_radius, int segments = 48);
MeshRef disc(float radius, int segments = 32);
// A flat grid on y = 0 facing up, `cells_x` × `cells_z` cells (water, ground).
MeshRef plane(float size_x, float size_z, int cells_x = 1, int cells_z = 1);

// Closed polygon tools.
float signed_area(const std::vector<vec2>& outline);  // > 0: counter-clockwise seen from +y
// Each point moved by `distance` along the outward normal of the line through its neighbours;
// negative moves inward. Works for either winding.
std::vector<vec2> offset_polygon(const std::vector<vec2>& outline, float distance);
// Ear-clipping triangulation of a simple polygon; indices into `outline`.
std::vector<uint32_t> triangulate(const std::vector<vec2>& outline);

// The polygon raised into a prism from y = 0 to y = height, with caps.
MeshRef extrude(const std::vector<vec2>& outline, float height);
// A flat band on the ground between an outline and the same outline offset by `width`
// (outward when positive): a kerb, a shore line, a rug border.
MeshRef outline_ring(const std::vector<vec2>& outline, float width, float y = 0.0f);

// Appends to `m` a fan from `centre` to a closed ring at height `y` (the top of an island), or a
// band between two rings of equal length (a beach sloping into the sea), with vertex colours.
void add_fan(Mesh& m, const vec3& centre, const std::vector<vec2>& ring, float y,
             const Color& color);
void add_band(Mesh& m, const std::vector<vec2>& ring_a, float y_a, const Color& color_a,
              const std::vector<vec2>& ring_b, float y_b, const Color& color_b);

// A flat strip of `width` along the points, its face turned toward `facing` (say the camera or
// up). For a line that sags and moves each frame, refill with set_ribbon().
MeshRef ribbon(const std::vector<vec3>& points, float width, const vec3& facing = {0, 1, 0});
void set_ribbon(Mesh& m, const std::vector<vec3>& points, float width,
                const vec3& facing = {0, 1, 0});
// A thin tube along the points (a fishing line reads well from every angle).
MeshRef tube(const std::vector<vec3>& points, float radius, int sides = 4);
void set_tube(Mesh& m, const std::vector<vec3>& points, float radius, int sides = 4);

// Rebuilds a generated shape with at most these segment counts; false when the mesh was not
// made by a builder above (or is already within the caps).
bool cap_segments(Mesh& m, int max_segments, int max_rings);

// Every vertex colour set to `color` (for meshes drawn with vertex colours).
void paint(Mesh& m, const Color& color);

}  // namespace qm::mesh
