// The questions asked of the terminal at start (see terminal_probe.cpp).
#pragma once

#include <span>

#include "console/key_parser.h"
#include "console/terminal.h"

// How long the first frame waits for the terminal's answers at most.
inline constexpr int PROBE_TIMEOUT_MS = 200;

// What the answers that came say: the position reports in the order asked, the
// mode reports that came with them.
TerminalAbilities abilitiesOf(const AbilityQuestions& asked,
                              std::span<const PositionReport> positions,
                              std::span<const ModeReport> modes);
