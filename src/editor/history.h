// A document's history, for undo and redo.
//
// A step is one command's change of the drawing: the cells it changed, its height
// when that changed, ansiResetPrefix, ownRows (the height the file keeps) and
// recordFields (the SAUCE record's text), and the editing position before and after.
// The document's Canvas::write and Canvas::clear report every cell they touch here
// and nothing else does, so no change escapes the history (only an opened file's drawing, its
// starting point, is no step: HistoryStart). A command opens a HistoryStep for its
// whole run; steps nest, an inner one joining the outer, so insertShift inside
// typeKey is part of the key's step. A write with no step open is a step of its own.
// A step that changed nothing (Ctrl+D in column 1, a key with no glyph) is not kept,
// and does not drop the redo steps; any other does.
//
// Undo and redo put back the height through canvas.resize, the cells through
// canvas.write, the prefix, the own height, the record's fields and the editing
// position. Pen, blink, glyph set, insert mode and the page shown are not part of a
// step. The editing position is the session's: the context that holds the document
// beside it lends it to the history (HistoryHost), and hears that steps were dropped.
//
// An opened file is where the history begins (HistoryStart): undo goes no further
// back, so no Alt+U too many can blank the drawing that F2 then saves over the file.
//
// The document's modified follows the drawing and has one writer, here: a save or an open takes a
// copy of drawing (its height too), prefix, own height and record fields (markSaved),
// and modified is whether they differ from that copy, worked out after every closed
// step, undo and redo, and at the first change after it was last worked out, so that
// a step still open (a mouse stroke) counts as soon as it changes something. Before
// the first save or open there is no copy and modified is 1. Commands never set it.
// The comparison costs no pass over the drawing: every write the canvas reports
// (undo's too) keeps a count of the cells that differ from the copy.
//
// Memory: a step holds only the cells it changed, and of them only the fields it
// changed (a recolouring keeps backgrounds, not glyphs), as runs of equal values
// over ranges of neighbouring cells: a typed key costs about a dozen bytes, a
// Ctrl+B of a drawing in one background a few dozen however tall it is. The steps
// keep within a budget (HISTORY_BUDGET), the oldest dropped first; the first time
// that happens row 24 says so. Once the step that led away from the saved drawing is
// gone, undo cannot bring it back and modified stays 1. Should memory run out
// before that, the older half goes.
#pragma once

#include <cstddef>
#include <memory>

#include "cell/cell.h"

class Document;
struct CanvasChange;

// What the history asks of the one who edits the document: where the editing
// position is (each step keeps it from before and after) and where it goes back
// to on undo and redo, and it tells once that the oldest steps were dropped. The
// context gives it (context.h); a document with none keeps (1, 1) and says nothing.
class HistoryHost {
  public:
    virtual ScreenPos editingPosition() const = 0;
    virtual void putEditingPosition(ScreenPos at) = 0;
    virtual void stepsDropped() = 0;

  protected:
    HistoryHost() = default;
    HistoryHost(const HistoryHost&) = default;
    HistoryHost& operator=(const HistoryHost&) = default;
    ~HistoryHost() = default;
};

// The most bytes the steps may take (the tests and benchmarks set smaller ones).
inline constexpr std::size_t HISTORY_BUDGET = std::size_t(64) << 20;

class History {
  public:
    // Empty: no steps and no saved copy, the budget HISTORY_BUDGET.
    explicit History(Document& document);
    ~History();
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    void setHost(HistoryHost* host);

    // A step that spans several keys (a mouse stroke): every beginStep is followed
    // by one endStep. HistoryStep is the scoped form.
    void beginStep();
    void endStep();

    // The canvas's report of one write (before and after); only Canvas calls it.
    void recordChange(const CanvasChange& change);

    // Undoes or redoes one step; false when there is none. No step may be open.
    bool undoStep();
    bool redoStep();

    // The drawing as it is now is what was saved (F2) or opened; modified becomes 0.
    void markSaved();

    void setBudget(std::size_t bytes);

    // For the benchmarks: the bytes the steps take, and how many there are to undo.
    std::size_t bytes() const;
    std::size_t undoableSteps() const;

    struct Steps; // the stores and the step being recorded (history.cpp)

  private:
    friend class HistoryStart;
    std::unique_ptr<Steps> steps_;
};

// Groups every change of the document while it lives into one step, closed on
// every way out.
class HistoryStep {
  public:
    explicit HistoryStep(History& history);
    explicit HistoryStep(Document& document);
    ~HistoryStep();
    HistoryStep(const HistoryStep&) = delete;
    HistoryStep& operator=(const HistoryStep&) = delete;

  private:
    History& history_;
};

// The drawing its changes leave is where the history begins (a file just opened):
// they are no step, nothing before them can be undone or redone, and the drawing
// counts as saved once it ends. No step may be open.
class HistoryStart {
  public:
    explicit HistoryStart(Document& document);
    ~HistoryStart();
    HistoryStart(const HistoryStart&) = delete;
    HistoryStart& operator=(const HistoryStart&) = delete;

  private:
    History& history_;
};
