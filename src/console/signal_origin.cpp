/*
 * Judges a signal's origin by code, then sender.
 */
#include "console/signal_origin.h"

#include <csignal>

bool sentByAnotherProcess(int code, pid_t sender, pid_t self) {
    const bool sent = code == SI_USER || code == SI_QUEUE || code == SI_TKILL;
    // Faults carry no valid sender pid.
    return sent && sender != self;
}
