// Turns the bytes a terminal sends into PC keys and mouse reports, in order.
//
// It is handed bytes and told when the input went quiet; it never reads a clock.
// A lone Esc is only told from the start of a key sequence by that quiet spell, so
// the console waits ESC_TIMEOUT_MS for more bytes before it calls expire().
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/key.h"

inline constexpr int ESC_TIMEOUT_MS = 25;

class KeyParser {
  public:
    // utf8: bytes above 127 are UTF-8 and are mapped to code page 437.
    explicit KeyParser(bool utf8 = true);

    // A sequence this terminal sends for a key, on top of the built-in ones.
    void addSequence(std::string_view bytes, Key key);

    void feed(unsigned char byte);
    // The input went quiet: a lone Esc becomes the Esc key, an unfinished sequence
    // is dropped.
    void expire();
    // True while bytes of an unfinished sequence wait for more.
    bool partial() const;

    // The next decoded key, oldest first.
    std::optional<Key> next();

  private:
    // Where a control sequence too long for any key has got to: its bytes are
    // dropped as they come, so no length of sequence grows the memory held.
    enum class Runaway { None, Parameters, Intermediates };

    bool utf8_;
    std::string pending_; // bytes of an unfinished sequence or character, else empty
    Runaway runaway_ = Runaway::None;
    std::deque<Key> keys_;
    std::vector<std::pair<std::string, Key>> extra_;

    // Decodes what can be decoded of pending_; quiet finishes the rest.
    void settle(bool quiet);
    // True when the byte belongs to the runaway sequence and is dropped with it.
    bool dropRunaway(unsigned char byte);
};
