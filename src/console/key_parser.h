// Turns the bytes a terminal sends into PC keys, mouse reports and pastes, in order.
//
// It is handed bytes and told how long the input has been quiet; it never reads a
// clock. A lone Esc is only told from the start of a key sequence by a short quiet
// spell (ESC_TIMEOUT_MS). Once a sequence's introducer (ESC [, ESC O, ESC ], ...)
// or a UTF-8 character's first byte has come, its rest may be late, as over a slow
// link: it is waited for SEQUENCE_TIMEOUT_MS, and a sequence still unfinished then
// is dropped whole, so that no part of one is ever typed.
//
// Keys keep Shift, Alt and Ctrl (Key::mods) as xterm (ESC [ 1 ; 2 A) and rxvt
// (ESC [ a, ESC O a, ESC [ 5 ^, and Esc before a key's sequence for Alt) send them.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/key.h"

inline constexpr int ESC_TIMEOUT_MS = 25;
inline constexpr int SEQUENCE_TIMEOUT_MS = 500;
// Longer than any answer a terminal gives: a string (OSC, DCS, ...) still open
// after this many bytes is no answer, and what follows is read as keys again.
inline constexpr std::size_t MAX_STRING_BYTES = 4096;
// The most of one paste that is kept; the rest of it is dropped.
inline constexpr std::size_t MAX_PASTE_BYTES = std::size_t(1) << 20;

// A terminal's answer to a question about one of its private modes (DECRPM,
// CSI ? mode ; value $ y): value 0 not known, 1 set, 2 reset, 3 always set, 4
// always reset.
struct ModeReport {
    int mode;
    int value;
    bool operator==(const ModeReport&) const = default;
};

// Where the terminal says its cursor is (CPR, CSI row ; col R), the answer to a
// question about it (DSR 6); 1-based.
struct PositionReport {
    int row;
    int col;
    bool operator==(const PositionReport&) const = default;
};

class KeyParser {
  public:
    // utf8: bytes above 127 are UTF-8 and are mapped to code page 437.
    explicit KeyParser(bool utf8 = true);

    // A sequence this terminal sends for a key, on top of the built-in ones.
    void addSequence(std::string_view bytes, Key key);

    // One byte more of the read under way.
    void feed(unsigned char byte);
    // The bytes of one read, in order. A terminal sends Alt with a key as Esc and
    // the key's sequence in one write; an Esc at the end of one read and a
    // sequence at the start of the next are two keys.
    void feed(std::string_view read);

    // The input has been quiet for quietMs more milliseconds (counted from the
    // last byte): what has waited long enough is finished (a lone Esc becomes the
    // Esc key, a paste ends) or dropped (an unfinished sequence or character).
    void expire(int quietMs);
    // The input went quiet for good: everything that waits is finished or dropped.
    void expire();
    // How many more milliseconds of quiet expire(int) needs to change something;
    // 0 when nothing waits.
    int msToExpiry() const;
    // True while an unfinished sequence, character, string or paste waits for more.
    bool partial() const;

    // The next decoded key, oldest first.
    std::optional<Key> next();

    // The next mode report the terminal sent, oldest first; it is no key.
    std::optional<ModeReport> nextReport();

    // The next n cursor position reports are answers, not keys: a report has the
    // form of F3 with modifiers (CSI 1 ; 2 R is Shift+F3), and is told from the key
    // only by a question having been asked. 0 ends the wait for them: a report that
    // comes after that is read as a key again (one of any row but the first is none).
    void awaitPositionReports(int n);
    // The next answer of those awaited, oldest first.
    std::optional<PositionReport> nextPositionReport();

    // What may be open besides the bytes kept in pending_. Its bytes are dropped
    // (a paste's kept up to a bound) as they come, so no length of input grows
    // the memory held.
    enum class Open {
        None,
        Runaway, // a control sequence too long for any key, dropped to its final byte
        String,  // OSC, DCS, APC, PM or SOS: dropped to its terminator
        Paste,   // text between the terminal's marks for the start and end of a paste
    };

  private:
    bool utf8_;
    std::string pending_;           // bytes of an unfinished sequence or character, else empty
    Open open_ = Open::None;        // while it is open, pending_ is empty
    std::size_t openLength_ = 0;    // bytes of the open string so far
    bool stringEsc_ = false;        // the open string's last byte was ESC
    std::string paste_;             // the open paste's text so far, bounded
    std::size_t pasteEndMatch_ = 0; // bytes of the paste's end mark seen so far
    bool escEndedRead_ = false;     // pending_ is an Esc that came at the end of a read
    int quietMs_ = 0;               // quiet since the last byte
    std::deque<Key> keys_;
    std::deque<ModeReport> reports_;
    std::deque<PositionReport> positions_;
    int positionsAwaited_ = 0;
    std::vector<std::pair<std::string, Key>> extra_;

    void push(unsigned char byte);
    // Decodes what can be decoded of pending_; quiet finishes the rest.
    void settle(bool quiet);
    // A byte of what is open; false when the byte ends it and is to be read afresh.
    bool feedOpen(unsigned char byte);
    void feedPaste(unsigned char byte);
    void open(Open what);
    // Ends what is open; a paste becomes its key with what came of it.
    void closeOpen();
    // Whether pending_ waits only for the short spell that tells Esc from Alt.
    bool waitsForEscOnly() const;
};
