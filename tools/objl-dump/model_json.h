// The loader's result as JSON, for objl-dump.
#pragma once

#include <ostream>

#include "objl/model_loader.h"

// Writes {"ok", "error", "meshes", "allVertices", "allIndices"}: every mesh
// with its name, its vertices as [px, py, pz, nx, ny, nz, u, v], its indices
// and every field of its material. Floats carry 9 significant digits with the
// sign of zero kept; NaN and infinities are the strings "nan", "inf", "-inf".
// Texts are bytes without an encoding: valid UTF-8 sequences are written as
// they are, and every other byte from 128 up as \u0080..\u00ff (its Latin-1
// reading), so the output is always valid UTF-8.
void WriteModelJson(std::ostream& out, const objl::ModelLoader& loader, const objl::LoadResult& result);
