#pragma once
// Fewer-triangle copies of a mesh for drawing it far away: edge collapses ordered by quadric
// error (Garland and Heckbert), on the mesh welded by position within each joint, so parts of a
// figure never merge. Open rims (a ground tile's edge) are held in place so tiles still meet;
// edges between clearly different colours resist collapsing, so markings keep their shape. The
// result is flat-shaded like its source: each triangle keeps its colour and joint and gets its
// face normal.
#include <cstddef>

#include "platform/mesh/MeshData.h"

namespace tv::MeshSimplifier {

struct Options {
    std::size_t targetTriangles = 0;  ///< stops at this many, or earlier rather than fold a face over
    /// Connected pieces smaller than this share of the mesh's diagonal may disappear; larger ones
    /// keep at least minPartTriangles, so a limb or a trunk thins out instead of vanishing.
    float vanishingShare = 0.04f;
    std::size_t minPartTriangles = 12;
};

/// A simplified copy; joints and bounds are carried over.
MeshData Simplify(const MeshData& mesh, const Options& options);

/// How far, in the mesh's units, the simplified surface strays from the original: the largest
/// distance from a corner, edge midpoint or centre of a face of `original` to the nearest
/// triangle of `simplified`.
float Deviation(const MeshData& original, const MeshData& simplified);

}  // namespace tv::MeshSimplifier
