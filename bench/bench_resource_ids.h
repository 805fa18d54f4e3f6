// The ids of the benchmark's own resources (bench/bench.rc); those of the
// product come from resources/resource_ids.h. Only #define lines and //
// comments: a resource compiler reads this file.
#pragma once

// TEXTFILE: the literal hearts fragment shader the product is measured against.
#define RES_BASELINE_FRAGMENT_SHADER 1136
