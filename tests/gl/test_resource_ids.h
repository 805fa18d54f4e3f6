// Ids of the test resources in gl_tests.rc (which also lists the product's
// shader texts under their ids of resources/resource_ids.h). Only #define lines
// and // comments: a resource compiler reads this file.
#pragma once

// BITMAP: small pictures of known texels (make_test_resources.py).
#define TEST_TEXELS_2X2 301
#define TEST_TEXEL_1X1 302
#define TEST_BLOCKS_4X4 303
#define TEST_TEXELS_3X2_RGB 304
// An id no script lists.
#define TEST_MISSING_BITMAP 399

// TEXTFILE: shader texts that compile, fail, or bend the text convention.
#define TEST_PLAIN_VERTEX 401
#define TEST_PLAIN_FRAGMENT 402
#define TEST_BROKEN_VERTEX 403
#define TEST_BROKEN_FRAGMENT 404
#define TEST_NO_MAIN_FRAGMENT 405
#define TEST_TILDE_IN_BODY_VERTEX 406
#define TEST_NO_TILDE_FRAGMENT 407
#define TEST_LONG_VERTEX 408
#define TEST_LIMIT_VERTEX 409
// An id no script lists.
#define TEST_MISSING_TEXT 499
