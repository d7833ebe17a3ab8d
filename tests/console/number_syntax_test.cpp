#include "console/number_syntax.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Single precision rounds to the nearest: everything below the midpoint between
// its largest value and 2^128 is that value, the midpoint itself and above are
// infinity.
TEST(NumberSyntax, OverflowIsWhatSinglePrecisionCannotHold) {
    const struct {
        std::string line;
        bool overflow;
    } cases[] = {
        {"3.4028235E38", false}, // the largest single as it is usually written
        {"-3.4028235E38", false},
        {"340282346638528859811704183484516925440", false}, // exactly the largest
        {"340282356779733661637539395458142568447", false}, // one below the midpoint
        {"340282356779733661637539395458142568448", true},  // the midpoint: ties to even
        {"3.40282357E38", true},
        {"-3.40282357E38", true},
        {"1E39", true},
        {"1E-50", false}, // too small is no overflow: it is 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        NumberReading r = readNumber(c.line);
        EXPECT_EQ(r.status, c.overflow ? NumberReading::Overflow : NumberReading::Ok);
    }
    EXPECT_DOUBLE_EQ(readNumber("3.4028235E38").value, 3.4028235E38);
}

} // namespace
