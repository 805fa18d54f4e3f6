// The window's 64 x 64 icon.
#pragma once

const int kWindowIconSize = 64;
const int kWindowIconBytes = kWindowIconSize * kWindowIconSize * 4;

// The asset, column by column: stored pixel k is column k / 64, row k % 64
// (row 0 at the top), 4 bytes a pixel (R, G, B, A, alpha not premultiplied).
// Drawn by tools/gen_window_icon.py into window_icon_pixels.cpp at build time.
extern const unsigned char kWindowIconColumns[kWindowIconBytes];

// Copies the asset into `rows` in row order (rows top to bottom, pixels left
// to right), as GLFWimage wants it.
void CopyWindowIconRows(unsigned char* rows);
