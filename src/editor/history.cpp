// The step store. A step, in 32-bit words:
//
//   positions   editing position before (row, column) and after, a byte each
//   head        number of runs; the top bit set when the prefix changed, the next
//               when the height did
//   height      when it changed: the height before | the height after << 16
//   runs        each a word (first cell index | count << 20) and count cells
//   prefix      when it changed: the length both share, the lengths of the two
//               tails, then the tails' bytes (before's, then after's), four a word
//   length      the step's word count, so that undo can walk back
//
// A run's cells hold the values the canvas does not show now: before the step while
// it stands, after it once undone. Undo and redo swap them with the canvas, so a
// step keeps one copy of each changed cell, never two. A cell of a row the drawing
// does not have (a resize took it away) counts as empty.
#include "editor/history.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <deque>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "editor/canvas.h"
#include "editor/state.h"

namespace {

constexpr uint32_t PREFIX_CHANGED = 1u << 31;
constexpr uint32_t HEIGHT_CHANGED = 1u << 30;
constexpr uint32_t RUN_COUNT = HEIGHT_CHANGED - 1;
constexpr int RUN_INDEX_BITS = 20;
constexpr uint32_t RUN_INDEX = (1u << RUN_INDEX_BITS) - 1;
constexpr uint32_t MAX_RUN = (1u << (32 - RUN_INDEX_BITS)) - 1;
static_assert(MAX_CANVAS_ROWS * CANVAS_COLS <= int(RUN_INDEX) + 1);

std::size_t cellIndex(ScreenPos p) {
    return std::size_t((p.row - 1) * CANVAS_COLS + (p.col - 1));
}

ScreenPos cellPos(uint32_t index) {
    return {int(index) / CANVAS_COLS + 1, int(index) % CANVAS_COLS + 1};
}

uint32_t packCell(CanvasCell c) {
    return uint32_t(c.glyph) | uint32_t(c.fg) << 8 | uint32_t(c.bg) << 16 | uint32_t(c.blink) << 24;
}

CanvasCell unpackCell(uint32_t w) {
    return {uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24)};
}

uint32_t packPositions(ScreenPos before, ScreenPos after) {
    return uint32_t(before.row) | uint32_t(before.col) << 8 | uint32_t(after.row) << 16 |
           uint32_t(after.col) << 24;
}

ScreenPos unpackPosition(uint32_t w, bool after) {
    const uint32_t half = after ? w >> 16 : w;
    return {int(half & 0xff), int(half >> 8 & 0xff)};
}

std::size_t wordsFor(std::size_t bytes) {
    return (bytes + 3) / 4;
}

ScreenPos editingPosition() {
    return {editorState.cursorRow, editorState.cursorCol};
}

// The step being recorded: the value each touched cell had when it began.
struct OpenStep {
    int depth = 0;
    ScreenPos before{1, 1};
    int heightBefore = CANVAS_ROWS;
    std::string prefixBefore;
    std::vector<bool> touched;        // by cell index, as far as a cell was touched
    std::vector<CanvasCell> original; // likewise
    std::vector<uint32_t> order;      // the touched cells, as they came
};

struct SavedDrawing {
    ShadowCanvas shadow;
    std::string prefix;
};

struct History {
    // The steps back to back; those from `end` on are the ones redo brings back.
    std::deque<uint32_t> log;
    std::size_t end = 0;
    OpenStep open;
    std::optional<SavedDrawing> saved;
    bool replaying = false;  // undo and redo write the canvas too
    bool changeSeen = false; // a change was recorded since modified was last worked out
};

History history;

// The prefix and the record's fields as one text, which steps keep as they keep a
// prefix: the prefix never holds a NUL, so the first one parts them.
std::string documentText() {
    return editorState.ansiResetPrefix + '\0' + editorState.recordFields;
}

void setDocumentText(const std::string& text) {
    const std::size_t cut = text.find('\0');
    editorState.ansiResetPrefix = text.substr(0, cut);
    editorState.recordFields = cut == std::string::npos ? "" : text.substr(cut + 1);
}

// modified's one writer: whether the document (the drawing with its height, the
// prefix and the record's fields) differs from what was last saved or opened; before the first save
// or open a drawing counts as unsaved, even an empty one.
void refreshModified() {
    const std::optional<SavedDrawing>& saved = history.saved;
    const bool same = saved && saved->shadow == canvas.shadow() && saved->prefix == documentText();
    editorState.modified = same ? 0 : 1;
    history.changeSeen = false;
}

std::size_t stepLength(std::size_t start) {
    const std::deque<uint32_t>& log = history.log;
    std::size_t j = start + 1;
    const uint32_t head = log[j++];
    if (head & HEIGHT_CHANGED) ++j;
    for (uint32_t r = 0; r < (head & RUN_COUNT); ++r) j += 1 + (log[j] >> RUN_INDEX_BITS);
    if (head & PREFIX_CHANGED) j += 3 + wordsFor(std::size_t(log[j + 1]) + log[j + 2]);
    return j + 1 - start;
}

// Makes room by forgetting the older half of the steps; false when there are none.
bool dropOldestHalf() {
    std::size_t steps = 0;
    for (std::size_t j = 0; j < history.end; j += stepLength(j)) ++steps;
    if (steps == 0) return false;
    std::size_t cut = 0;
    for (std::size_t n = 0; n < std::max<std::size_t>(1, steps / 2); ++n) cut += stepLength(cut);
    history.log.erase(history.log.begin(), history.log.begin() + std::ptrdiff_t(cut));
    history.end -= cut;
    return true;
}

void appendPrefixChange(std::vector<uint32_t>& words, const std::string& before,
                        const std::string& after) {
    const auto shared =
        std::size_t(std::mismatch(before.begin(), before.end(), after.begin(), after.end()).first -
                    before.begin());
    const std::string tails = before.substr(shared) + after.substr(shared);
    words.push_back(uint32_t(shared));
    words.push_back(uint32_t(before.size() - shared));
    words.push_back(uint32_t(after.size() - shared));
    for (std::size_t i = 0; i < tails.size(); i += 4) {
        uint32_t w = 0;
        for (std::size_t k = 0; k < 4 && i + k < tails.size(); ++k)
            w |= uint32_t(uint8_t(tails[i + k])) << (8 * k);
        words.push_back(w);
    }
}

// The open step in words, or nothing when it changed nothing.
std::vector<uint32_t> encodeOpenStep() {
    OpenStep& open = history.open;
    std::sort(open.order.begin(), open.order.end());
    std::vector<uint32_t> words{packPositions(open.before, editingPosition()), 0};
    const bool heightChanged = open.heightBefore != canvas.rows();
    if (heightChanged) words.push_back(uint32_t(open.heightBefore) | uint32_t(canvas.rows()) << 16);
    uint32_t runs = 0;
    std::size_t runHead = 0;
    uint32_t previous = RUN_INDEX; // no cell's index
    for (uint32_t i : open.order) {
        const ScreenPos at = cellPos(i);
        if (canvas.cellOrEmpty(at.row, at.col) == open.original[i]) continue;
        if (i != previous + 1 || words[runHead] >> RUN_INDEX_BITS == MAX_RUN) {
            runHead = words.size();
            words.push_back(i);
            ++runs;
        }
        words[runHead] += 1u << RUN_INDEX_BITS;
        words.push_back(packCell(open.original[i]));
        previous = i;
    }
    const std::string document = documentText();
    const bool prefixChanged = open.prefixBefore != document;
    if (runs == 0 && !prefixChanged && !heightChanged) return {};
    if (prefixChanged) appendPrefixChange(words, open.prefixBefore, document);
    words[1] = runs | (prefixChanged ? PREFIX_CHANGED : 0) | (heightChanged ? HEIGHT_CHANGED : 0);
    words.push_back(uint32_t(words.size() + 1));
    return words;
}

void keepStep(const std::vector<uint32_t>& words) {
    history.log.resize(history.end); // a new change drops the redo steps
    for (;;) {
        try {
            history.log.insert(history.log.end(), words.begin(), words.end());
            history.end = history.log.size();
            return;
        } catch (const std::bad_alloc&) {
            if (!dropOldestHalf()) return;
        }
    }
}

void closeStep() {
    bool changed = true;
    try {
        const std::vector<uint32_t> words = encodeOpenStep();
        changed = !words.empty();
        if (changed) keepStep(words);
    } catch (const std::bad_alloc&) {
        // The step cannot be kept, so nothing before it can be undone either.
        history.log.clear();
        history.end = 0;
    }
    history.open.touched.clear();
    history.open.order.clear();
    refreshModified();
}

std::string readTails(std::size_t at, std::size_t bytes) {
    std::string s(bytes, '\0');
    for (std::size_t i = 0; i < bytes; ++i)
        s[i] = char(uint8_t(history.log[at + i / 4] >> (8 * (i % 4))));
    return s;
}

// Swaps the step's cells with the canvas and sets the prefix and the editing
// position to one side of it. Returns the index past the step.
std::size_t applyStep(std::size_t start, bool undo) {
    std::deque<uint32_t>& log = history.log;
    std::size_t j = start;
    const uint32_t positions = log[j++];
    const uint32_t head = log[j++];
    // A drawing grows before its cells are put back and shrinks after, so every
    // cell of the step has its row while it is swapped.
    int height = canvas.rows();
    if (head & HEIGHT_CHANGED) {
        const uint32_t heights = log[j++];
        height = int(undo ? heights & 0xffff : heights >> 16);
    }
    history.replaying = true;
    if (height > canvas.rows()) canvas.resize(height);
    for (uint32_t r = 0; r < (head & RUN_COUNT); ++r) {
        const uint32_t run = log[j++];
        for (uint32_t k = 0; k < run >> RUN_INDEX_BITS; ++k, ++j) {
            const ScreenPos at = cellPos((run & RUN_INDEX) + k);
            const CanvasCell shown = canvas.cell(at.row, at.col);
            canvas.write(at.row, at.col, unpackCell(log[j]));
            log[j] = packCell(shown);
        }
    }
    if (height < canvas.rows()) canvas.resize(height);
    history.replaying = false;
    if (head & PREFIX_CHANGED) {
        const std::size_t shared = log[j], beforeLen = log[j + 1], afterLen = log[j + 2];
        const std::string tails = readTails(j + 3, beforeLen + afterLen);
        std::string document = documentText();
        document.resize(shared);
        document += undo ? tails.substr(0, beforeLen) : tails.substr(beforeLen);
        setDocumentText(document);
        j += 3 + wordsFor(beforeLen + afterLen);
    }
    const ScreenPos to = unpackPosition(positions, !undo);
    editorState.cursorRow = to.row;
    editorState.cursorCol = to.col;
    return j + 1;
}

} // namespace

HistoryStep::HistoryStep() {
    beginStep();
}

HistoryStep::~HistoryStep() {
    endStep();
}

// Undo and redo resize the canvas, whose own step must not be kept.
void beginStep() {
    if (history.replaying) return;
    OpenStep& open = history.open;
    if (open.depth++ > 0) return;
    open.before = editingPosition();
    open.heightBefore = canvas.rows();
    open.prefixBefore = documentText();
    const auto cells = std::size_t(canvas.rows() * CANVAS_COLS);
    open.touched.assign(cells, false);
    open.original.resize(cells);
    open.order.reserve(cells);
}

void endStep() {
    if (history.replaying) return;
    assert(history.open.depth > 0);
    if (--history.open.depth == 0) closeStep();
}

void recordChange(const CanvasChange& change) {
    if (history.replaying) return;
    // The first change after a save counts at once, not only once its step closes:
    // a stroke of the mouse stays open across keys, and an ending signal in the
    // middle of it must find the drawing unsaved.
    if (!history.changeSeen) refreshModified();
    history.changeSeen = true;
    OpenStep& open = history.open;
    if (open.depth == 0) {
        HistoryStep own;
        recordChange(change);
        return;
    }
    const std::size_t i = cellIndex(change.pos);
    if (i >= open.touched.size()) { // a row the drawing grew in this step
        open.touched.resize(i + 1, false);
        open.original.resize(i + 1);
    }
    if (open.touched[i]) return;
    open.touched[i] = true;
    open.original[i] = change.before;
    open.order.push_back(uint32_t(i));
}

bool undoStep() {
    assert(history.open.depth == 0);
    if (history.end == 0) return false;
    const std::size_t start = history.end - history.log[history.end - 1];
    applyStep(start, true);
    history.end = start;
    refreshModified();
    return true;
}

bool redoStep() {
    assert(history.open.depth == 0);
    if (history.end == history.log.size()) return false;
    history.end = applyStep(history.end, false);
    refreshModified();
    return true;
}

void markSaved() {
    history.saved.emplace(SavedDrawing{canvas.shadow(), documentText()});
    refreshModified();
}

void resetHistory() {
    history.log.clear();
    history.end = 0;
    history.open.depth = 0;
    history.open.touched.clear();
    history.open.order.clear();
    history.saved.reset();
    history.replaying = false;
    history.changeSeen = false;
}

std::size_t historyBytes() {
    return history.log.size() * sizeof(uint32_t);
}

std::size_t undoableSteps() {
    std::size_t steps = 0;
    for (std::size_t j = 0; j < history.end; j += stepLength(j)) ++steps;
    return steps;
}
