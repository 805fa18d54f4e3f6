#include "objl/ear_clipper.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

#include "objl/geometry.h"

namespace objl {

namespace {

// Whether the corner's angle, in degrees, rules it out as an ear: 0 and 180
// degrees (and beyond) are passed over; a NaN angle is not.
bool isFlatOrStraight(const Vector3& prev, const Vector3& cur, const Vector3& next) {
    const double degrees = static_cast<double>(angleBetween(prev - cur, next - cur)) * (180.0 / 3.14159265359);
    return degrees <= 0.0 || degrees >= 180.0;
}

// A position's exact bits: two positions with the same bits give the same
// answer to every test, NaN coordinates included.
using PositionBits = std::array<std::uint32_t, 3>;

PositionBits bitsOf(const Vector3& p) {
    PositionBits bits;
    std::memcpy(&bits[0], &p.x, sizeof(float));
    std::memcpy(&bits[1], &p.y, sizeof(float));
    std::memcpy(&bits[2], &p.z, sizeof(float));
    return bits;
}

Vector3 positionOf(const PositionBits& bits) {
    Vector3 p;
    std::memcpy(&p.x, &bits[0], sizeof(float));
    std::memcpy(&p.y, &bits[1], sizeof(float));
    std::memcpy(&p.z, &bits[2], sizeof(float));
    return p;
}

// Each corner once, in ascending order, which keeps the polygon's winding.
void emitTriangle(std::vector<std::uint32_t>& faceIndices, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::array<std::uint32_t, 3> corners = {a, b, c};
    std::sort(corners.begin(), corners.end());
    faceIndices.insert(faceIndices.end(), corners.begin(), corners.end());
}

}  // namespace

EarClipper::EarClipper(const std::vector<Vertex>& faceVertices)
    : faceVertices_(faceVertices),
      next_(faceVertices.size()),
      prev_(faceVertices.size()),
      count_(faceVertices.size()),
      pending_(faceVertices.size(), 1) {
    const auto n = static_cast<std::uint32_t>(faceVertices.size());
    pendingHeap_.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        next_[i] = i + 1 == n ? 0 : i + 1;
        prev_[i] = i == 0 ? n - 1 : i - 1;
        pendingHeap_.push_back(i);  // ascending order is already a heap with the lowest first
    }
}

void EarClipper::clip(std::vector<std::uint32_t>& faceIndices) {
    for (;;) {
        // Four corners left: the first one's triangle, then the rest, without
        // an angle or ear test.
        if (count_ == 4) {
            const std::uint32_t cur = first_, prev = prev_[cur], next = next_[cur], fourth = next_[next];
            emitTriangle(faceIndices, cur, prev, next);
            emitTriangle(faceIndices, prev, next, fourth);
            return;
        }
        // The first ear in face order; a pass without one ends the clipping
        // with the triangles emitted so far.
        std::uint32_t cur = 0;
        bool clipped = false;
        while (!clipped && takeFirstPending(cur)) {
            if (!isEar(prev_[cur], cur, next_[cur])) continue;
            emitTriangle(faceIndices, cur, prev_[cur], next_[cur]);
            remove(cur);
            clipped = true;
        }
        if (!clipped) return;
    }
}

bool EarClipper::isEar(std::uint32_t prev, std::uint32_t cur, std::uint32_t next) {
    if (isFlatOrStraight(position(prev), position(cur), position(next))) return false;
    return !holdsAnotherPosition(position(prev), position(cur), position(next));
}

// Whether a face position other than the three corners' lies in the triangle;
// clipped corners count too.
bool EarClipper::holdsAnotherPosition(const Vector3& prev, const Vector3& cur, const Vector3& next) {
    if (isDegenerateTriangle(prev, cur, next)) return false;
    if (distinctPositions_.empty()) {  // a face of four or more corners has some
        std::vector<PositionBits> bits;
        bits.reserve(faceVertices_.size());
        for (const Vertex& v : faceVertices_) bits.push_back(bitsOf(v.position));
        std::sort(bits.begin(), bits.end());
        bits.erase(std::unique(bits.begin(), bits.end()), bits.end());
        distinctPositions_.reserve(bits.size());
        for (const PositionBits& b : bits) distinctPositions_.push_back(positionOf(b));
    }
    for (const Vector3& q : distinctPositions_) {
        if (pointInTriangle(q, prev, cur, next) && q != prev && q != cur && q != next) return true;
    }
    return false;
}

// Takes the corner out of the ring. Its two neighbours get new triangles, so
// their verdicts are open again; every other corner keeps its own.
void EarClipper::remove(std::uint32_t corner) {
    const std::uint32_t prev = prev_[corner], next = next_[corner];
    next_[prev] = next;
    prev_[next] = prev;
    if (first_ == corner) first_ = next;
    --count_;
    markPending(prev);
    markPending(next);
}

void EarClipper::markPending(std::uint32_t corner) {
    if (pending_[corner]) return;
    pending_[corner] = 1;
    pendingHeap_.push_back(corner);
    std::push_heap(pendingHeap_.begin(), pendingHeap_.end(), std::greater<std::uint32_t>());
}

bool EarClipper::takeFirstPending(std::uint32_t& corner) {
    if (pendingHeap_.empty()) return false;
    std::pop_heap(pendingHeap_.begin(), pendingHeap_.end(), std::greater<std::uint32_t>());
    corner = pendingHeap_.back();
    pendingHeap_.pop_back();
    pending_[corner] = 0;
    return true;
}

}  // namespace objl
