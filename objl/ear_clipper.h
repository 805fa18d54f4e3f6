// Ear clipping of one face polygon, the work behind
// ModelLoader::triangulatePolygon.
//
// Corners are face-local indices. Each pass takes the first corner, in face
// order, whose angle and triangle make it an ear, emits its triangle and takes
// it out; four corners left are cut along the diagonal from the last to the
// second. A triangle gives each of its three corners once, in ascending order.
//
// The work stays close to linear in the corner count for the faces a hostile
// file can make cheaply (one position repeated thousands of times): a corner
// that failed keeps its verdict until one of its neighbours is clipped, a
// degenerate triangle holds no point, and the ear test looks at each distinct
// position once.
#pragma once

#include <cstdint>
#include <vector>

#include "objl/records.h"

namespace objl {

class EarClipper {
public:
    explicit EarClipper(const std::vector<Vertex>& faceVertices);

    // Appends the triangles' face-local indices. For a face of at least four
    // corners; call once.
    void clip(std::vector<std::uint32_t>& faceIndices);

private:
    const Vector3& position(std::uint32_t corner) const { return faceVertices_[corner].position; }
    bool isEar(std::uint32_t prev, std::uint32_t cur, std::uint32_t next);
    bool holdsAnotherPosition(const Vector3& prev, const Vector3& cur, const Vector3& next);
    void remove(std::uint32_t corner);
    void markPending(std::uint32_t corner);
    bool takeFirstPending(std::uint32_t& corner);

    const std::vector<Vertex>& faceVertices_;
    std::vector<std::uint32_t> next_;      // the corners left, as a ring in face order
    std::vector<std::uint32_t> prev_;
    std::uint32_t first_ = 0;              // the corner left with the lowest index
    std::size_t count_ = 0;                // how many corners are left
    std::vector<std::uint32_t> pendingHeap_;  // corners whose verdict is not known, lowest first
    std::vector<char> pending_;
    std::vector<Vector3> distinctPositions_;  // every position of the face once, built on first use
};

}  // namespace objl
