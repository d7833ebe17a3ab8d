// The scatter's pseudo-random generator: a value that starts from a 16-bit signed
// seed and then yields values uniform in [0, 1); the same seed always gives the
// same values.
#pragma once

#include <cstdint>

class ScatterRandom {
  public:
    explicit ScatterRandom(int16_t seed) : state_(uint16_t(seed)) {}

    // The next value of the sequence, in [0, 1).
    double next();

  private:
    uint64_t state_;
};
