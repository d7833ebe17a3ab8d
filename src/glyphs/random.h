// The scatter's pseudo-random generator. It restarts from a 16-bit signed seed and
// then yields values uniform in [0, 1); the same seed always gives the same values.
#pragma once

#include <cstdint>

void reseedRandom(int16_t seed);

// The next value of the sequence, in [0, 1).
double nextRandom();
