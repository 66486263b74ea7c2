#pragma once
// A coarse copy of a mesh for drawing where its detail cannot show: its vertices snapped to a
// grid over its bounds and merged per cell, triangles that collapse dropped. The shadow map
// draws casters with it: a 344-triangle fish covers a few dozen shadow texels, and the depth it
// leaves there is the same from a few dozen triangles.
#include "engine/mesh/mesh.h"

namespace qm::mesh {

// Positions only (normals, colours and surfaces are not kept); `cells` along the longest side
// of the bounds. Lines and empty meshes come back empty.
MeshRef clustered(const Mesh& src, int cells);

// A coarse copy to be seen, for a mesh drawn a few dozen pixels long: the same grid, but a cell
// keeps apart the vertices of faces turned different ways (so flat faces stay flat-lit), of
// other vertex colours and of other colours of `look`'s texture (a palette's swatches), and
// keeps the mean normal and the texture coordinate of the first it merged, and every surface as
// its own range in the same order.
MeshRef clustered_shaded(const Mesh& src, int cells, const Material* look = nullptr);

}  // namespace qm::mesh
