#pragma once
// KORVU_NO_COVERAGE marks a function whose loops only move or decode data (pixels, words, list entries):
// it has no branch worth steering a fuzzer by, yet runs tens of thousands of steps for every image opened.
// In the fuzz build (clang's coverage instrumentation) such a function goes without the calls that
// instrumentation adds to every comparison and edge; elsewhere the attribute is nothing.
#if defined(__clang__)
#define KORVU_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define KORVU_NO_COVERAGE
#endif
