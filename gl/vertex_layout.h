// The one vertex layout of every mesh, in one place: GLFWMeshData interleaves
// a model's arrays into it, GLFWMeshBuffers gives GL its stride and offsets,
// each drawable names the attributes its shaders read, and GLFWModelData
// bounds a model's size by it.
#pragma once

#include <cstdint>

namespace vertex_layout {

struct Attribute {
    std::int32_t offset;      // where it starts within a vertex, in floats
    std::int32_t components;  // how many floats it has
};

constexpr Attribute kPosition{0, 3};
constexpr Attribute kTexCoord{3, 2};
constexpr Attribute kNormal{5, 3};
constexpr Attribute kTangent{8, 3};
constexpr Attribute kBitangent{11, 3};
constexpr Attribute kAmbient{14, 3};
constexpr Attribute kDiffuse{17, 3};
constexpr Attribute kSpecular{20, 4};  // the specular colour, then its exponent

constexpr std::int32_t kFloatsPerVertex = 24;
constexpr std::int32_t kBytesPerFloat = static_cast<std::int32_t>(sizeof(float));
constexpr std::int32_t kBytesPerVertex = kFloatsPerVertex * kBytesPerFloat;
// The index buffer holds 32-bit indices.
constexpr std::int32_t kBytesPerIndex = static_cast<std::int32_t>(sizeof(std::uint32_t));

constexpr bool Follows(Attribute next, Attribute previous) {
    return next.offset == previous.offset + previous.components;
}
static_assert(kPosition.offset == 0 && Follows(kTexCoord, kPosition) && Follows(kNormal, kTexCoord) &&
                  Follows(kTangent, kNormal) && Follows(kBitangent, kTangent) && Follows(kAmbient, kBitangent) &&
                  Follows(kDiffuse, kAmbient) && Follows(kSpecular, kDiffuse),
              "the attributes lie one after the other, without gaps");
static_assert(kSpecular.offset + kSpecular.components == kFloatsPerVertex, "the last attribute ends the vertex");
static_assert(kBytesPerVertex == 96, "GL stride and the model size bound assume 96 bytes a vertex");

}  // namespace vertex_layout
