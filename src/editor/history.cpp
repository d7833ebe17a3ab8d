// The step stores. Steps lie back to back in a byte buffer, each framed by its
// length (a varint before it and the same varint backwards after it), so that the
// newest can be taken off the end and the oldest dropped from the front. A step's
// body, every number an unsigned LEB128 varint:
//
//   flags       a byte: 1 the prefix changed, 2 the height did; the fields its
//               cells changed (glyph 1, fg 2, bg 4, blink 8) shifted left by 2,
//               fg being the foreground as fgMap holds it (the colour plus 16
//               while blinking: 5 bits), bg any of 16 (4 bits)
//   positions   editing position before (row, column) and after
//   height      when it changed: the height before, the height after
//   ranges      their count, then each as the gap from the previous range's end
//               and its length, in cell indices (row-major from 0)
//   runs        the changed fields of the ranges' cells, in order, as runs: the
//               length, then the fields packed (glyph, fg, bg, blink, low bits
//               first, only those of the flags)
//   prefix      when it changed (the document's text: the prefix, the drawing's
//               own height and the record's fields): the length both share, the
//               lengths of the two tails, then the tails' bytes (before's, then
//               after's)
//
// The runs hold the values the canvas does not show now: before the step while it
// stands, after it once undone. Undo and redo swap them with the canvas and write
// the step again, with the runs of what they took off, onto the other stack; every
// changed cell is stored once, and only in the fields the step changed, so a
// recolouring of a drawing in one background is one run however many glyphs it
// has. A cell of a row the drawing does not have (a resize took it away) counts as
// empty.
#include "editor/history.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "editor/canvas.h"
#include "editor/document.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t PREFIX_CHANGED = 1;
constexpr uint8_t HEIGHT_CHANGED = 2;
constexpr int FIELDS_SHIFT = 2;
constexpr unsigned GLYPH = 1, FG = 2, BG = 4, BLINK = 8;
constexpr CanvasCell EMPTY_CELL{};

// Past this many changed cells a step finds them in its map of touched cells, in
// index order, rather than in a list it keeps and sorts.
constexpr std::size_t LISTED_CELLS = 4096;

uint32_t cellIndex(ScreenPos p) {
    return uint32_t((p.row - 1) * CANVAS_COLS + (p.col - 1));
}

ScreenPos cellPos(uint32_t index) {
    return {int(index) / CANVAS_COLS + 1, int(index) % CANVAS_COLS + 1};
}

void putVarint(Bytes& out, std::size_t v) {
    for (; v >= 0x80; v >>= 7) out.push_back(uint8_t(v | 0x80));
    out.push_back(uint8_t(v));
}

std::size_t varintLength(std::size_t v) {
    std::size_t n = 1;
    for (; v >= 0x80; v >>= 7) ++n;
    return n;
}

struct Reader {
    const uint8_t* at;
    uint8_t byte() { return *at++; }
    std::size_t varint() {
        std::size_t v = 0;
        for (int shift = 0;; shift += 7) {
            const uint8_t b = *at++;
            v |= std::size_t(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
    }
    uint32_t u32() { return uint32_t(varint()); }
    int number() { return int(varint()); }
};

unsigned differingFields(CanvasCell a, CanvasCell b) {
    const bool blink = a.style.blink() != b.style.blink();
    return (a.glyph != b.glyph ? GLYPH : 0) | (a.style.fg() != b.style.fg() || blink ? FG : 0) |
           (a.style.bg() != b.style.bg() ? BG : 0) | (blink ? BLINK : 0);
}

// The fields of fields, packed; a cell's other fields are the same on both sides
// of a step. In blink mode a background takes three bits of the four, so the
// packed values are as short as they were with room for eight.
uint32_t packFields(CanvasCell c, unsigned fields) {
    uint32_t v = 0;
    int shift = 0;
    const auto put = [&](unsigned field, unsigned value, int bits) {
        if (!(fields & field)) return;
        v |= value << shift;
        shift += bits;
    };
    put(GLYPH, c.glyph, 8);
    put(FG, unsigned(blinkingForeground(c.style)), 5);
    put(BG, c.style.bg(), 4);
    put(BLINK, c.style.blink(), 1);
    return v;
}

CanvasCell withFields(CanvasCell c, unsigned fields, uint32_t v) {
    const auto take = [&](unsigned field, int bits, unsigned had) {
        if (!(fields & field)) return had;
        const unsigned value = v & ((1u << bits) - 1);
        v >>= bits;
        return value;
    };
    const auto glyph = uint8_t(take(GLYPH, 8, c.glyph));
    const unsigned fg = take(FG, 5, unsigned(blinkingForeground(c.style)));
    const auto bg = uint8_t(take(BG, 4, c.style.bg()));
    // fg and blink both hold the blink; a step that changed one changed the other.
    const bool blink = take(BLINK, 1, c.style.blink()) != 0;
    return {glyph, {uint8_t(fg & 15), bg, blink}};
}

// Runs of equal values, written as they end.
class RunWriter {
  public:
    explicit RunWriter(Bytes& out) : out_(out) {}
    void add(uint32_t value) {
        if (length_ > 0 && value == value_) {
            ++length_;
            return;
        }
        flush();
        value_ = value;
        length_ = 1;
    }
    void flush() {
        if (length_ == 0) return;
        putVarint(out_, length_);
        putVarint(out_, value_);
        length_ = 0;
    }

  private:
    Bytes& out_;
    uint32_t value_ = 0;
    std::size_t length_ = 0;
};

// Steps back to back, newest at the end (see the top of the file).
class StepStack {
  public:
    // What a body of that size takes on a stack, its frame included.
    static std::size_t framed(std::size_t size) { return size + 2 * varintLength(size); }

    std::size_t bytes() const { return data_.size() - head_; }
    std::size_t steps() const { return steps_; }

    void clear() {
        data_.clear();
        head_ = 0;
        steps_ = 0;
    }

    // Grows the buffer to at most the budget (or the step, when bigger).
    void push(const Bytes& body, std::size_t budget) {
        if (data_.size() + framed(body.size()) > data_.capacity() && head_ > 0) {
            data_.erase(data_.begin(), data_.begin() + std::ptrdiff_t(head_));
            head_ = 0;
        }
        const std::size_t size = data_.size() + framed(body.size());
        if (size > data_.capacity())
            data_.reserve(std::max(size, std::min(2 * data_.capacity(), budget)));
        putVarint(data_, body.size());
        data_.insert(data_.end(), body.begin(), body.end());
        const std::size_t tail = data_.size();
        putVarint(data_, body.size());
        std::reverse(data_.begin() + std::ptrdiff_t(tail), data_.end());
        ++steps_;
    }

    std::span<const uint8_t> top() const {
        assert(steps_ > 0);
        std::size_t j = data_.size(), length = 0;
        for (int shift = 0;; shift += 7) {
            const uint8_t b = data_[--j];
            length |= std::size_t(b & 0x7f) << shift;
            if (!(b & 0x80)) break;
        }
        return {data_.data() + j - length, length};
    }

    void pop() {
        data_.resize(data_.size() - framed(top().size()));
        if (--steps_ == 0) clear();
    }

    bool dropOldest() {
        if (steps_ == 0) return false;
        Reader in{data_.data() + head_};
        head_ += framed(in.varint());
        if (--steps_ == 0) clear();
        return true;
    }

  private:
    Bytes data_;
    std::size_t head_ = 0; // the bytes before it are dropped steps
    std::size_t steps_ = 0;
};

// The step being recorded: the value each changed cell had when it began.
struct OpenStep {
    int depth = 0;
    ScreenPos before{1, 1};
    int heightBefore = CANVAS_ROWS;
    std::string prefixBefore;
    std::vector<bool> touched;        // by cell index, as far as a cell was changed
    std::vector<CanvasCell> original; // likewise
    std::vector<uint32_t> listed;     // the changed cells as they came, while few
    bool manyCells = false;           // more than LISTED_CELLS: the map alone says
    std::vector<uint32_t> ranges;     // scratch of closeStep: start, end, ...
};

// What was last saved or opened, and how many cells of the drawing differ from it
// now (counted as the canvas reports its writes, so that modified costs no
// comparison of whole drawings).
struct SavedDrawing {
    ShadowCanvas shadow;
    std::string prefix;
    std::size_t differing = 0;

    CanvasCell cellOrEmpty(ScreenPos p) const {
        return p.row <= shadow.rows() ? shadow.cell(p.row, p.col) : EMPTY_CELL;
    }
    void count(const CanvasChange& change) {
        const CanvasCell saved = cellOrEmpty(change.pos);
        if (change.before != saved) --differing;
        if (change.after != saved) ++differing;
    }
};

} // namespace

struct History::Steps {
    explicit Steps(Document& d) : doc(d) {}
    Document& doc;
    HistoryHost* host = nullptr;
    StepStack undo, redo;
    OpenStep open;
    std::optional<SavedDrawing> saved;
    std::size_t budget = HISTORY_BUDGET;
    bool unrecorded = false; // the canvas's writes are no step: undo, redo, HistoryStart
    bool changeSeen = false; // a change was recorded since modified was last worked out
    bool toldFull = false;   // steps were dropped and the host was told
};

namespace {

using Steps = History::Steps;

ScreenPos editingPosition(const Steps& h) {
    return h.host != nullptr ? h.host->editingPosition() : ScreenPos{1, 1};
}

// The one thing the history tells: that undo no longer reaches back to the start.
void droppedSteps(Steps& h) {
    if (h.toldFull) return;
    h.toldFull = true;
    if (h.host != nullptr) h.host->stepsDropped();
}

// Drops the oldest steps until incoming more bytes fit the budget (or none is left).
void fitBudget(Steps& h, std::size_t incoming) {
    bool dropped = false;
    while (h.undo.bytes() + h.redo.bytes() + incoming > h.budget && h.undo.dropOldest())
        dropped = true;
    if (dropped) droppedSteps(h);
}

// Pushes a step, dropping the oldest to stay within the budget, and the older half of
// what is left while memory runs out; false when even an empty history has no room.
bool keep(Steps& h, StepStack& stack, const Bytes& body) {
    fitBudget(h, StepStack::framed(body.size()));
    for (;;) {
        try {
            stack.push(body, h.budget);
            return true;
        } catch (const std::bad_alloc&) {
            const std::size_t half = (h.undo.steps() + 1) / 2;
            if (half == 0) return false;
            for (std::size_t n = 0; n < half; ++n) h.undo.dropOldest();
            droppedSteps(h);
        }
    }
}

// The prefix, the drawing's own height and the SAUCE record's fields as one text,
// which steps keep as they keep a prefix: neither the prefix nor the height's
// digits hold a NUL, so the first two part them.
std::string documentText(const Document& doc) {
    return doc.ansiResetPrefix + '\0' + std::to_string(doc.ownRows) + '\0' + doc.recordFields;
}

void setDocumentText(Document& doc, const std::string& text) {
    const std::size_t cut = text.find('\0');
    const std::size_t fields = text.find('\0', cut + 1);
    assert(cut != std::string::npos && fields != std::string::npos);
    doc.ansiResetPrefix = text.substr(0, cut);
    doc.ownRows = std::stoi(text.substr(cut + 1, fields - cut - 1));
    doc.recordFields = text.substr(fields + 1);
}

// modified's one writer: whether the document (the drawing with its height, the
// prefix, its own height and the record's fields) differs from what was last saved
// or opened; before the first save or open a drawing counts as unsaved, even an
// empty one.
void refreshModified(Steps& h) {
    const std::optional<SavedDrawing>& saved = h.saved;
    const Canvas& canvas = h.doc.canvas;
    const bool same = saved && saved->differing == 0 && saved->shadow.rows() == canvas.rows() &&
                      saved->prefix == documentText(h.doc);
    assert(!saved || (saved->differing == 0 && saved->shadow.rows() == canvas.rows()) ==
                         (saved->shadow == canvas.shadow()));
    h.doc.modified = same ? 0 : 1;
    h.changeSeen = false;
}

// Calls f with the index of each cell the open step changed, in index order.
template <class F> void forEachChangedCell(Steps& h, F f) {
    OpenStep& open = h.open;
    if (open.manyCells) {
        for (std::size_t i = 0; i < open.touched.size(); ++i)
            if (open.touched[i]) f(uint32_t(i));
        return;
    }
    std::sort(open.listed.begin(), open.listed.end());
    for (uint32_t i : open.listed) f(i);
}

void putPrefixChange(Bytes& out, const std::string& before, const std::string& after) {
    const auto shared =
        std::size_t(std::mismatch(before.begin(), before.end(), after.begin(), after.end()).first -
                    before.begin());
    putVarint(out, shared);
    putVarint(out, before.size() - shared);
    putVarint(out, after.size() - shared);
    out.insert(out.end(), before.begin() + std::ptrdiff_t(shared), before.end());
    out.insert(out.end(), after.begin() + std::ptrdiff_t(shared), after.end());
}

// The open step as a body, or nothing when it changed nothing.
Bytes encodeOpenStep(Steps& h) {
    OpenStep& open = h.open;
    const Canvas& canvas = h.doc.canvas;
    std::vector<uint32_t>& ranges = open.ranges;
    ranges.clear();
    unsigned fields = 0;
    forEachChangedCell(h, [&](uint32_t i) {
        const ScreenPos at = cellPos(i);
        const CanvasCell now = canvas.cellOrEmpty(at.row, at.col);
        if (now == open.original[i]) return; // changed and changed back
        fields |= differingFields(now, open.original[i]);
        if (!ranges.empty() && ranges.back() == i)
            ++ranges.back();
        else
            ranges.insert(ranges.end(), {i, i + 1});
    });
    const bool heightChanged = open.heightBefore != canvas.rows();
    const std::string document = documentText(h.doc);
    const bool prefixChanged = open.prefixBefore != document;
    if (ranges.empty() && !heightChanged && !prefixChanged) return {};

    Bytes out;
    out.push_back(uint8_t((prefixChanged ? PREFIX_CHANGED : 0) |
                          (heightChanged ? HEIGHT_CHANGED : 0) | fields << FIELDS_SHIFT));
    const ScreenPos after = editingPosition(h);
    for (int n : {open.before.row, open.before.col, after.row, after.col})
        putVarint(out, std::size_t(n));
    if (heightChanged) {
        putVarint(out, std::size_t(open.heightBefore));
        putVarint(out, std::size_t(canvas.rows()));
    }
    putVarint(out, ranges.size() / 2);
    uint32_t end = 0;
    for (std::size_t k = 0; k < ranges.size(); k += 2) {
        putVarint(out, ranges[k] - end);
        putVarint(out, ranges[k + 1] - ranges[k]);
        end = ranges[k + 1];
    }
    RunWriter runs(out);
    for (std::size_t k = 0; k < ranges.size(); k += 2)
        for (uint32_t i = ranges[k]; i < ranges[k + 1]; ++i)
            runs.add(packFields(open.original[i], fields));
    runs.flush();
    if (prefixChanged) putPrefixChange(out, open.prefixBefore, document);
    return out;
}

void forgetOpenCells(Steps& h) {
    OpenStep& open = h.open;
    if (open.manyCells)
        std::fill(open.touched.begin(), open.touched.end(), false);
    else
        for (uint32_t i : open.listed) open.touched[i] = false;
    open.listed.clear();
    open.manyCells = false;
}

// Keeps the value a cell had before the open step first changed it.
void noteChange(Steps& h, const CanvasChange& change) {
    OpenStep& open = h.open;
    const uint32_t i = cellIndex(change.pos);
    if (i >= open.touched.size()) { // a row the drawing grew in this step
        open.touched.resize(i + 1, false);
        open.original.resize(i + 1);
    }
    if (open.touched[i]) return;
    open.touched[i] = true;
    open.original[i] = change.before;
    if (open.listed.size() == LISTED_CELLS) open.manyCells = true;
    if (!open.manyCells) open.listed.push_back(i);
}

void closeStep(Steps& h) {
    try {
        const Bytes body = encodeOpenStep(h);
        if (!body.empty()) {
            h.redo.clear(); // a new change drops the redo steps
            if (!keep(h, h.undo, body)) h.undo.clear();
        }
    } catch (const std::bad_alloc&) {
        // The step cannot be kept, so nothing before it can be undone either.
        h.undo.clear();
        h.redo.clear();
    }
    forgetOpenCells(h);
    refreshModified(h);
}

// Puts the step's stored side on the canvas, with the prefix and the editing
// position, and returns the body to keep on the other stack: the same, its runs
// holding what it took off the canvas.
Bytes applyStep(Steps& h, std::span<const uint8_t> body, bool undo) {
    Canvas& canvas = h.doc.canvas;
    Reader in{body.data()};
    const uint8_t flags = in.byte();
    const unsigned fields = unsigned(flags >> FIELDS_SHIFT);
    const ScreenPos before{in.number(), in.number()}, after{in.number(), in.number()};
    int height = canvas.rows();
    if (flags & HEIGHT_CHANGED) {
        const int heightBefore = in.number(), heightAfter = in.number();
        height = undo ? heightBefore : heightAfter;
    }
    const std::size_t rangeCount = in.varint();
    Reader ranges = in, runs = in;
    std::size_t cells = 0;
    for (std::size_t k = 0; k < rangeCount; ++k) {
        runs.varint(); // the gap
        cells += runs.varint();
    }
    Bytes out;
    out.reserve(body.size() + 2 * cells); // what the runs taken off take, mostly
    out.assign(body.data(), runs.at);
    RunWriter taken(out);

    // A drawing grows before its cells are put back and shrinks after, so every
    // cell of the step has its row while it is swapped.
    h.unrecorded = true;
    if (height > canvas.rows()) canvas.resize(height);
    uint32_t end = 0, value = 0;
    std::size_t left = 0;
    for (std::size_t k = 0; k < rangeCount; ++k) {
        const uint32_t start = end + ranges.u32();
        end = start + ranges.u32();
        for (uint32_t i = start; i < end; ++i) {
            if (left == 0) {
                left = runs.varint();
                value = runs.u32();
            }
            --left;
            const ScreenPos at = cellPos(i);
            const CanvasCell shown = canvas.cell(at.row, at.col);
            canvas.write(at.row, at.col, withFields(shown, fields, value));
            taken.add(packFields(shown, fields));
        }
    }
    taken.flush();
    if (height < canvas.rows()) canvas.resize(height);
    h.unrecorded = false;

    if (flags & PREFIX_CHANGED) {
        Reader prefix = runs;
        const std::size_t shared = prefix.varint(), beforeLen = prefix.varint(),
                          afterLen = prefix.varint();
        const char* tails = reinterpret_cast<const char*>(prefix.at);
        std::string text = documentText(h.doc);
        text.resize(shared);
        text.append(undo ? tails : tails + beforeLen, undo ? beforeLen : afterLen);
        setDocumentText(h.doc, text);
    }
    out.insert(out.end(), runs.at, body.data() + body.size());
    if (h.host != nullptr) h.host->putEditingPosition(undo ? before : after);
    return out;
}

// Moves the newest step of from onto to, swapping its cells with the canvas.
bool replay(Steps& h, StepStack& from, StepStack& to, bool undo) {
    assert(h.open.depth == 0);
    if (from.steps() == 0) return false;
    try {
        const Bytes body = applyStep(h, from.top(), undo);
        from.pop();
        if (!keep(h, to, body)) to.clear();
    } catch (const std::bad_alloc&) {
        // Memory ran out in the middle of the step: what is on the canvas stands, and
        // no step fits it any more.
        h.unrecorded = false;
        h.undo.clear();
        h.redo.clear();
    }
    refreshModified(h);
    return true;
}

} // namespace

History::History(Document& document) : steps_(std::make_unique<Steps>(document)) {}

History::~History() = default;

void History::setHost(HistoryHost* host) {
    steps_->host = host;
}

HistoryStep::HistoryStep(History& history) : history_(history) {
    history_.beginStep();
}

HistoryStep::HistoryStep(Document& document) : HistoryStep(document.history) {}

HistoryStep::~HistoryStep() {
    history_.endStep();
}

// Undo, redo and HistoryStart resize the canvas, whose own step must not be kept.
void History::beginStep() {
    Steps& h = *steps_;
    if (h.unrecorded) return;
    OpenStep& open = h.open;
    if (open.depth++ > 0) return;
    const Canvas& canvas = h.doc.canvas;
    open.before = editingPosition(h);
    open.heightBefore = canvas.rows();
    open.prefixBefore = documentText(h.doc);
    const auto cells = std::size_t(canvas.rows() * CANVAS_COLS);
    if (open.touched.size() < cells) {
        open.touched.resize(cells, false);
        open.original.resize(cells);
    }
}

void History::endStep() {
    Steps& h = *steps_;
    if (h.unrecorded) return;
    assert(h.open.depth > 0);
    if (--h.open.depth == 0) closeStep(h);
}

void History::recordChange(const CanvasChange& change) {
    Steps& h = *steps_;
    if (h.saved) h.saved->count(change); // undo's writes count too
    if (h.unrecorded || change.before == change.after) return;
    // The first change after a save counts at once, not only once its step closes:
    // a stroke of the mouse stays open across keys, and an ending signal in the
    // middle of it must find the drawing unsaved.
    if (!h.changeSeen) refreshModified(h);
    h.changeSeen = true;
    if (h.open.depth == 0) {
        HistoryStep own(*this);
        noteChange(h, change);
        return;
    }
    noteChange(h, change);
}

bool History::undoStep() {
    return replay(*steps_, steps_->undo, steps_->redo, true);
}

bool History::redoStep() {
    return replay(*steps_, steps_->redo, steps_->undo, false);
}

void History::markSaved() {
    Steps& h = *steps_;
    h.saved.emplace(SavedDrawing{h.doc.canvas.shadow(), documentText(h.doc), 0});
    refreshModified(h);
}

HistoryStart::HistoryStart(Document& document) : history_(document.history) {
    assert(history_.steps_->open.depth == 0);
    history_.steps_->unrecorded = true;
}

HistoryStart::~HistoryStart() {
    History::Steps& h = *history_.steps_;
    h.unrecorded = false;
    h.undo.clear();
    h.redo.clear();
    h.toldFull = false;
    history_.markSaved();
}

void History::setBudget(std::size_t bytes) {
    steps_->budget = bytes;
}

std::size_t History::bytes() const {
    return steps_->undo.bytes() + steps_->redo.bytes();
}

std::size_t History::undoableSteps() const {
    return steps_->undo.steps();
}
