// SplitMix64: a 64-bit counter stepped by the golden-ratio constant and hashed.
// Its first outputs are already well mixed for neighbouring seeds, which matters
// here: the scatter starts a generator before every symbol with consecutive seeds
// and takes only the first few values.
#include "glyphs/random.h"

double ScatterRandom::next() {
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits, as a fraction of 2^53.
    return double(z >> 11) * 0x1.0p-53;
}
