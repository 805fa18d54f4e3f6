// The ids of the benchmark's own resources (bench/bench.rc); those of the
// product come from resources/resource_ids.h. Only #define lines and //
// comments: a resource compiler reads this file.
#pragma once

// TEXTFILE: the fragment shaders the product's is timed beside: the literal
// hearts shader, the previous version of the hearts shader, and the floor.
#define RES_BASELINE_FRAGMENT_SHADER 1136
#define RES_PREVIOUS_FRAGMENT_SHADER 1137
#define RES_FLOOR_FRAGMENT_SHADER 1138
