// The ids of the embedded resources. resources/corvelle.rc, the scripts of the
// tests and of the benchmark, the code and the tests all take them from here:
// windres's preprocessor and tools/embed_resources.py both read this file, so
// it holds only #define lines and // comments.
#pragma once

// TEXTFILE: the hearts program's two shader texts.
#define RES_HEARTS_FRAGMENT_SHADER 136
#define RES_HEARTS_VERTEX_SHADER 137

// TEXTFILE: the rectangle the hearts are drawn on, and its material library.
#define RES_RECTANGLE_MATERIALS 140
#define RES_RECTANGLE_MODEL 141

// BITMAP: the About window's picture, and the noise texture.
#define RES_ABOUT_PICTURE 101
#define RES_NOISE_PICTURE 223

// GROUP_ICON: two groups of the same six images (the shell shows the first).
#define RES_ICON_GROUP 102
#define RES_SECOND_ICON_GROUP 113

// PNG: the maker's logo; nothing reads it.
#define RES_MAKER_LOGO 124

// Type 24 (RT_MANIFEST): the application manifest, under the id Windows looks for.
#define RES_MANIFEST 1
