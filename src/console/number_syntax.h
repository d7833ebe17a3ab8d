// The number a line of input holds: optional sign, digits, optional decimal point
// and fraction, optional exponent, blanks around it; an empty line is 0. Numbers
// beyond single precision overflow.
#pragma once

#include <string_view>

struct NumberReading {
    enum Status { Ok, Bad, Overflow } status;
    double value;
};

NumberReading readNumber(std::string_view line);
