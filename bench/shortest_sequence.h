// The shortest bytes that change a terminal's screen from one picture to another,
// searched over the forms the terminal offers (search_caps.h), and replayed through
// the emulator to check that they make that picture.
//
// The search is a shortest path over the cells in row order. A state is how far
// the screen is done (every cell before it shows what it should), where the
// cursor is (at that cell, elsewhere after an erase, or past the last column with
// the wrap pending), the rendition in force, and what an erase has left ahead: the
// rest of the row, or of the screen, blank in one background (el, ed), so that
// cells written over them count against that. From a state the next cell is
// written (in its own rendition; a blank in the one in force with the blank's
// background, or in the next glyph's with it, so that one SGR may serve both), a
// run of alike cells is written by rep (across rows where the terminal wraps),
// blanks are erased (ech, el, el1, ed), or the cursor moves by the cheapest motion
// to the next cell that needs changing. A few cells that need no change may be
// written over where that is cheaper than moving past them. The search also
// starts, where rows 1-23 of the new picture are rows of the old one shifted, from
// a scroll of that region (csr with ind, indn, ri or rin, or dl and il), the rows
// that came in still to be written. Finally the cursor goes to its place and its
// visibility is set. States that cannot beat a way already found (a byte at least
// for every run of glyphs still to write) are not followed, and of two states alike
// but for the pen the one that can reach the other's pen for no more is kept.
//
// Not searched: writing cells out of row order; a blank in other renditions than
// those two; a rendition change that an empty parameter would shorten; rep right
// after a glyph in the last column (a terminal may end the pending wrap there, as
// the emulator does); tab stops other than the entry's own (`it`).
#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "console/vt_screen.h"
#include "search_caps.h"

struct ShortestSequence {
    std::string bytes;
    bool replayed = false; // the bytes make the picture on the emulator
};

namespace shortest_detail {

// What an erase has left ahead of the frontier: nothing, the rest of the row, or the
// rest of the screen blank in `bg`.
enum Ahead : int { NOTHING = 0, ROW = 1, SCREEN = 2 };

struct Node {
    int f;                // the first cell not yet known to be right
    int ahead, bg;        // Ahead and its background
    Pen pen;              // the rendition in force
    int cursor;           // the cell the cursor is on
    bool pending;         // past the last column, the wrap pending
    int cost;             // bytes to get here
    int parent;           // index of the node before, -1 at the start
    std::string step;     // the bytes from the parent to here
    bool dropped = false; // served by a node alike but for the pen
};

class Search {
  public:
    // bound: a cost already reached another way; nothing that cannot beat it is kept.
    // erasesAhead: el and ed may be used (a search without them is quick and gives
    // the bound for one with them).
    Search(const VtScreen& start, int startCost, const VtScreen& after, const SearchCaps& caps,
           RenditionCosts& sgr, Motions& motions, int bound, bool erasesAhead)
        : caps_(caps), sgr_(sgr), motions_(motions), bound_(bound), erasesAhead_(erasesAhead),
          rows_(after.rows()), cols_(after.cols()), n_(rows_ * cols_),
          visible_(after.cursorVisible), cursorRow_(after.row), cursorCol_(after.col),
          visibility_(start.cursorVisible != after.cursorVisible
                          ? (after.cursorVisible ? caps.cursorShown : caps.cursorHidden)
                          : std::string()) {
        for (int r = 1; r <= rows_; ++r)
            for (int c = 1; c <= cols_; ++c) {
                want_.push_back(after.at(r, c));
                have_.push_back(start.at(r, c));
            }
        nextChanged_.assign(std::size_t(n_ + 1), n_);
        for (int i = n_ - 1; i >= 0; --i)
            nextChanged_[std::size_t(i)] = looksSame(have_[std::size_t(i)], want_[std::size_t(i)])
                                               ? nextChanged_[std::size_t(i + 1)]
                                               : i;
        nextGlyph_.assign(std::size_t(n_ + 1), n_);
        for (int i = n_ - 2; i >= 0; --i)
            nextGlyph_[std::size_t(i)] =
                isBlank(want_[std::size_t(i + 1)]) ? nextGlyph_[std::size_t(i + 1)] : i + 1;
        // The backgrounds of the blanks from each cell to the end of its row, and of
        // the screen, as bits (bit 0 the default).
        blanksToEnd_.assign(std::size_t(n_ + 1), 0);
        blanksToRowEnd_.assign(std::size_t(n_ + 1), 0);
        for (int i = n_ - 1; i >= 0; --i) {
            const VtCell& c = want_[std::size_t(i)];
            const uint32_t bit = isBlank(c) ? 1u << (c.bg + 1) : 0;
            blanksToEnd_[std::size_t(i)] = blanksToEnd_[std::size_t(i + 1)] | bit;
            blanksToRowEnd_[std::size_t(i)] =
                (colOf(i) == cols_ - 1 ? 0 : blanksToRowEnd_[std::size_t(i + 1)]) | bit;
        }
        // Runs of alike glyphs (not blanks) from each cell on: each needs a byte at
        // least, whatever else is done, so they bound what is left from below.
        glyphRuns_.assign(std::size_t(n_ + 1), 0);
        glyphRunsToRowEnd_.assign(std::size_t(n_ + 1), 0);
        changedGlyphRuns_.assign(std::size_t(n_ + 1), 0);
        auto glyph = [&](int i) { return !isBlank(want_[std::size_t(i)]); };
        auto changedGlyph = [&](int i) { return glyph(i) && nextChanged_[std::size_t(i)] == i; };
        auto continues = [&](int i, auto&& counts) {
            return i > 0 && counts(i - 1) && want_[std::size_t(i - 1)] == want_[std::size_t(i)];
        };
        for (int i = n_ - 1; i >= 0; --i) {
            const std::size_t k = std::size_t(i);
            glyphRuns_[k] = glyphRuns_[k + 1] + (glyph(i) && !continues(i, glyph));
            glyphRunsToRowEnd_[k] = (colOf(i) == cols_ - 1 ? 0 : glyphRunsToRowEnd_[k + 1]) +
                                    (glyph(i) && (colOf(i) == 0 || !continues(i, glyph)));
            changedGlyphRuns_[k] =
                changedGlyphRuns_[k + 1] + (changedGlyph(i) && !continues(i, changedGlyph));
        }
        buckets_.resize(std::size_t(n_ + 1));
        const int cell = (start.row - 1) * cols_ + (start.col - 1);
        relax(Node{0, NOTHING, -1, penOf(start.pen), cell, start.wrapPending(), startCost, -1, ""});
    }

    // The bytes of the cheapest way found (the start's own cost aside), or false
    // where none beats the bound.
    bool run(std::string& out) {
        for (int f = 0; f <= n_; ++f)
            for (int bucket = 0; bucket < 6; ++bucket) {
                // Nodes added while a bucket is worked on go to later ones.
                for (std::size_t k = 0; k < buckets_[std::size_t(f)][std::size_t(bucket)].size();
                     ++k)
                    expand(buckets_[std::size_t(f)][std::size_t(bucket)][k]);
            }
        if (best_ < 0) return false;
        std::vector<const std::string*> steps{&finalStep_};
        for (int i = best_; i >= 0; i = nodes_[std::size_t(i)].parent)
            steps.push_back(&nodes_[std::size_t(i)].step);
        out.clear();
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) out += **it;
        return true;
    }

  private:
    const SearchCaps& caps_;
    RenditionCosts& sgr_;
    Motions& motions_;
    const int bound_;
    const bool erasesAhead_;
    const int rows_, cols_, n_;
    const bool visible_;
    const int cursorRow_, cursorCol_;
    const std::string visibility_;
    std::vector<VtCell> want_, have_;
    std::vector<int> nextChanged_;
    std::vector<uint32_t> blanksToEnd_, blanksToRowEnd_;
    std::vector<int> glyphRuns_, glyphRunsToRowEnd_, changedGlyphRuns_;
    std::unordered_map<int, std::vector<int>> nextNotBlank_; // per background
    std::vector<int> nextGlyph_; // the first cell after each that is no blank
    std::vector<Node> nodes_;
    std::unordered_map<uint64_t, std::vector<int>> index_; // nodes by place
    std::vector<std::array<std::vector<int>, 6>> buckets_;
    int best_ = -1, bestCost_ = INT_MAX;
    std::string finalStep_;

    int rowOf(int i) const { return i / cols_; }
    int colOf(int i) const { return i % cols_; }               // 0-based
    int rowEnd(int i) const { return (rowOf(i) + 1) * cols_; } // one past the row

    bool blankIn(int i, int bg) const {
        return isBlank(want_[std::size_t(i)]) && want_[std::size_t(i)].bg == bg;
    }

    // The first cell from i on that is not a blank of bg in the new picture.
    int firstNotBlank(int i, int bg) {
        auto it = nextNotBlank_.find(bg);
        if (it == nextNotBlank_.end()) {
            std::vector<int> next(std::size_t(n_ + 1), n_);
            for (int k = n_ - 1; k >= 0; --k)
                next[std::size_t(k)] = blankIn(k, bg) ? next[std::size_t(k + 1)] : k;
            it = nextNotBlank_.emplace(bg, std::move(next)).first;
        }
        return it->second[std::size_t(i)];
    }

    // The next cell from f on that needs changing, with what lies ahead.
    int nextToChange(int f, int ahead, int bg) {
        if (f >= n_) return n_;
        if (ahead == SCREEN) return firstNotBlank(f, bg);
        if (ahead == ROW) {
            const int k = firstNotBlank(f, bg);
            return k < rowEnd(f) ? k : nextChanged_[std::size_t(rowEnd(f))];
        }
        return nextChanged_[std::size_t(f)];
    }

    // Whether cell i, ahead of a frontier at f, needs changing.
    bool needsChange(int i, int f, int ahead, int bg) const {
        if (ahead == SCREEN || (ahead == ROW && rowOf(i) == rowOf(f))) return !blankIn(i, bg);
        return !looksSame(have_[std::size_t(i)], want_[std::size_t(i)]);
    }

    // What lies ahead once the frontier has moved from f to g.
    static void carry(int f, int g, int cols, int& ahead, int& bg) {
        if (ahead == ROW && g / cols != f / cols) ahead = NOTHING, bg = -1;
    }

    static int bucketOf(const Node& n) {
        return n.ahead * 2 + (n.cursor == n.f && !n.pending ? 1 : 0);
    }

    // Nodes alike but for the pen: one whose cost and SGR to the other's pen is no
    // more than the other's cost serves for it (an SGR changes nothing else), so the
    // other is dropped.
    static uint64_t placeOf(const Node& n) {
        return uint64_t(n.f) << 19 | uint64_t(n.ahead) << 17 | uint64_t(n.bg + 1) << 12 |
               uint64_t(n.cursor) << 1 | uint64_t(n.pending);
    }

    // The fewest bytes that can be left to write from a node: a byte for each run of
    // glyphs still to come (a run cut at the frontier counted whole).
    int leftAtLeast(const Node& n) const {
        const std::size_t f = std::size_t(n.f);
        const int mid = (n.f < n_ && n.f > 0) ? 1 : 0; // a run the frontier cuts
        if (n.ahead == SCREEN) return std::max(0, glyphRuns_[f] - mid);
        if (n.ahead == ROW)
            return std::max(0, glyphRunsToRowEnd_[f] - 1 - mid +
                                   changedGlyphRuns_[std::size_t(rowEnd(n.f))]);
        return std::max(0, changedGlyphRuns_[f] - mid);
    }

    void relax(Node n) {
        if (bound_ < INT_MAX && n.cost + leftAtLeast(n) >= bound_) return;
        std::vector<int>& alike = index_[placeOf(n)];
        for (int id : alike) {
            const Node& old = nodes_[std::size_t(id)];
            if (old.dropped) continue;
            if (old.cost + sgr_.cost(old.pen, n.pen) <= n.cost) return;
        }
        for (int id : alike) {
            Node& old = nodes_[std::size_t(id)];
            if (!old.dropped && n.cost + sgr_.cost(n.pen, old.pen) <= old.cost) old.dropped = true;
        }
        const int id = int(nodes_.size());
        alike.push_back(id);
        const int f = n.f;
        const int bucket = bucketOf(n);
        nodes_.push_back(std::move(n));
        buckets_[std::size_t(f)][std::size_t(bucket)].push_back(id);
    }

    // The pens a blank of bg at cell i may be written or erased in: the one in force
    // with that background, and the pen of the next glyph after i with it, so that
    // one SGR may serve both (which pen a blank has matters for nothing else).
    std::vector<Pen> blankPens(const Pen& pen, int bg, int i) const {
        Pen own = pen;
        own.bg = bg, own.reverse = false;
        std::vector<Pen> out{own};
        const int next = nextGlyph_[std::size_t(i)];
        if (next < n_) {
            Pen p = penOf(want_[std::size_t(next)]);
            p.bg = bg, p.reverse = false;
            if (!(p == own)) out.push_back(p);
        }
        return out;
    }

    // The node after cell `last` was written, the run having started at a frontier f.
    bool afterWriting(const Node& from, int last, const Pen& pen, int cost, std::string step) {
        Node n{last + 1, from.ahead, from.bg, pen, last + 1, false, cost, 0, std::move(step)};
        if (colOf(last) == cols_ - 1) {
            if (caps_.autoMargins && caps_.lateWrap) {
                n.cursor = last, n.pending = true;
            } else if (caps_.autoMargins) {
                if (last == n_ - 1) return false; // the screen would scroll
            } else {
                n.cursor = last; // stays on the last column
            }
        }
        carry(from.f, n.f, cols_, n.ahead, n.bg);
        n.parent = currentId_;
        relax(std::move(n));
        return true;
    }

    int currentId_ = -1;

    void expand(int id) {
        if (nodes_[std::size_t(id)].dropped) return;
        currentId_ = id;
        const Node node = nodes_[std::size_t(id)]; // a copy: relax may grow nodes_
        const int f = node.f;
        const int next = nextToChange(f, node.ahead, node.bg);
        if (next >= n_) {
            finish(node, id);
            return;
        }
        const bool at = node.cursor == f && !node.pending;
        const bool wrapsHere = node.pending && node.cursor == f - 1 && colOf(f) == 0;
        if (at || wrapsHere) write(node);
        if (at) erase(node);
        jump(node, next);
    }

    void finish(const Node& node, int id) {
        std::string step;
        if (visible_)
            step = motions_.bytes(rowOf(node.cursor) + 1, colOf(node.cursor) + 1, node.pending,
                                  cursorRow_, cursorCol_);
        step += visibility_;
        const int total = node.cost + int(step.size());
        if (total < bestCost_) bestCost_ = total, best_ = id, finalStep_ = step;
    }

    void write(const Node& node) {
        const int f = node.f;
        const VtCell& w = want_[std::size_t(f)];
        const bool blank = isBlank(w);
        // A cell that needs no change is written alone only to save a longer motion
        // (past a handful of cells a count moves for less).
        const int next = nextToChange(f, node.ahead, node.bg);
        const bool alone = next == f || (rowOf(next) == rowOf(f) && next - f <= 5);
        const std::vector<Pen> pens =
            blank ? blankPens(node.pen, w.bg, f) : std::vector<Pen>{penOf(w)};
        const std::string& glyph = w.text;
        for (const Pen& pen : pens) {
            const std::string& rendition = sgr_.bytes(node.pen, pen);
            if (sgr_.cost(node.pen, pen) >= RenditionCosts::UNREACHABLE) continue;
            const int base = node.cost + int(rendition.size() + glyph.size());
            if (alone) afterWriting(node, f, pen, base, rendition + glyph);
            // rep after the last column's glyph is left out: a terminal may take the
            // sequence as ending the pending wrap, as the emulator does.
            if (!caps_.rep || (glyph.size() > 1 && !caps_.repeatsWideGlyphs) ||
                colOf(f) == cols_ - 1)
                continue;
            for (int last : runEnds(node, f, [&](int i) {
                     return looksSame(want_[std::size_t(i)], w) &&
                            (caps_.autoMargins || rowOf(i) == rowOf(f));
                 })) {
                if (last == f) continue;
                const std::string repeat = caps_.rep(last - f);
                if (repeat.empty()) continue;
                afterWriting(node, last, pen, base + int(repeat.size()),
                             rendition + glyph + repeat);
            }
        }
    }

    // Where a run from f of cells for which `alike` holds may end: at its end, at
    // each row's end within it, and where a stretch of cells that need changing ends.
    template <class Alike> std::vector<int> runEnds(const Node& node, int f, Alike alike) {
        int end = f;
        while (end + 1 < n_ && alike(end + 1)) ++end;
        std::vector<int> out{end};
        for (int i = f; i < end; ++i) {
            const bool rowEnds = colOf(i) == cols_ - 1;
            const bool stretchEnds = needsChange(i, node.f, node.ahead, node.bg) &&
                                     !needsChange(i + 1, node.f, node.ahead, node.bg);
            if (rowEnds || stretchEnds) out.push_back(i);
        }
        return out;
    }

    bool erasable(int bg) const { return caps_.backgroundErase || bg < 0; }

    // The pens an erase to bg may be made in, each with its SGR from the pen in force.
    std::vector<Pen> erasePens(const Pen& pen, int bg, int i) const {
        if (caps_.backgroundErase) return blankPens(pen, bg, i);
        Pen own = pen;
        own.reverse = false;
        return {own};
    }

    void erase(const Node& node) {
        const int f = node.f;
        const VtCell& w = want_[std::size_t(f)];
        // ech: a run of blanks of one background from here, within the row.
        if (caps_.ech && isBlank(w) && erasable(w.bg)) {
            const int bg = w.bg;
            for (int last :
                 runEnds(node, f, [&](int i) { return blankIn(i, bg) && rowOf(i) == rowOf(f); })) {
                const std::string count = caps_.ech(last - f + 1);
                if (count.empty()) continue;
                for (const Pen& pen : erasePens(node.pen, bg, f)) {
                    const std::string& rendition = sgr_.bytes(node.pen, pen);
                    if (sgr_.cost(node.pen, pen) >= RenditionCosts::UNREACHABLE) continue;
                    Node n{last + 1,
                           node.ahead,
                           node.bg,
                           pen,
                           f,
                           false,
                           node.cost + int(rendition.size() + count.size()),
                           currentId_,
                           rendition + count};
                    carry(f, n.f, cols_, n.ahead, n.bg);
                    relax(std::move(n));
                }
            }
        }
        // el and ed: the rest of the row or the screen blank, to be written over.
        auto eraseAhead = [&](const std::string& form, int ahead, uint32_t backgrounds) {
            if (form.empty()) return;
            for (int bg = -1; bg < 16; ++bg)
                if (backgrounds >> (bg + 1) & 1 && erasable(bg))
                    for (const Pen& pen : erasePens(node.pen, bg, f)) {
                        const std::string& rendition = sgr_.bytes(node.pen, pen);
                        if (sgr_.cost(node.pen, pen) >= RenditionCosts::UNREACHABLE) continue;
                        const int erasedBg = caps_.backgroundErase ? pen.bg : -1;
                        relax(Node{f, ahead, erasedBg, pen, f, false,
                                   node.cost + int(rendition.size() + form.size()), currentId_,
                                   rendition + form});
                    }
        };
        if (!erasesAhead_) return;
        if (node.ahead == NOTHING) eraseAhead(caps_.el, ROW, blanksToRowEnd_[std::size_t(f)]);
        if (node.ahead != SCREEN) eraseAhead(caps_.ed, SCREEN, blanksToEnd_[std::size_t(f)]);
    }

    // The cursor moved to the next cell that needs changing, to the start of its row
    // or of its run; or el1 there, from the row's start to the end of a run of blanks.
    void jump(const Node& node, int next) {
        const int r0 = rowOf(node.cursor) + 1, c0 = colOf(node.cursor) + 1;
        std::vector<int> targets{next};
        const int rowStart = rowOf(next) * cols_;
        if (rowStart >= node.f) targets.push_back(rowStart);
        int runStart = next;
        while (runStart > node.f && colOf(runStart) > 0 &&
               looksSame(want_[std::size_t(runStart - 1)], want_[std::size_t(next)]))
            --runStart;
        targets.push_back(runStart);
        for (int s : targets) {
            if (s == node.f && node.cursor == s && !node.pending) continue;
            const std::string& move =
                motions_.bytes(r0, c0, node.pending, rowOf(s) + 1, colOf(s) + 1);
            Node n{
                s,          node.ahead, node.bg, node.pen, s, false, node.cost + int(move.size()),
                currentId_, move};
            carry(node.f, s, cols_, n.ahead, n.bg);
            relax(std::move(n));
        }
        const VtCell& w = want_[std::size_t(next)];
        if (caps_.el1.empty() || !isBlank(w) || !erasable(w.bg)) return;
        const int bg = w.bg;
        for (int i = rowStart; i <= next; ++i)
            if (!blankIn(i, bg)) return;
        Node probe = node;
        probe.f = next;
        for (int last : runEnds(probe, next,
                                [&](int i) { return blankIn(i, bg) && rowOf(i) == rowOf(next); })) {
            const std::string& move =
                motions_.bytes(r0, c0, node.pending, rowOf(last) + 1, colOf(last) + 1);
            for (const Pen& pen : erasePens(node.pen, bg, last)) {
                const std::string& rendition = sgr_.bytes(node.pen, pen);
                if (sgr_.cost(node.pen, pen) >= RenditionCosts::UNREACHABLE) continue;
                Node n{last + 1,
                       node.ahead,
                       node.bg,
                       pen,
                       last,
                       false,
                       node.cost + int(move.size() + rendition.size() + caps_.el1.size()),
                       currentId_,
                       move + rendition + caps_.el1};
                carry(node.f, n.f, cols_, n.ahead, n.bg);
                relax(std::move(n));
            }
        }
    }
};

inline bool sameRow(const VtScreen& a, int ra, const VtScreen& b, int rb) {
    for (int c = 1; c <= a.cols(); ++c)
        if (!looksSame(a.at(ra, c), b.at(rb, c))) return false;
    return true;
}

inline bool rowIsBlank(const VtScreen& s, int r) {
    for (int c = 1; c <= s.cols(); ++c)
        if (!isBlank(s.at(r, c))) return false;
    return true;
}

// The shifts of rows 1..region worth a scroll: those under which at least two rows
// of the new picture that are not blank and not already in place were rows of the
// old one; at most the two with the most.
inline std::vector<int> likelyShifts(const VtScreen& before, const VtScreen& after, int region) {
    std::vector<std::pair<int, int>> counts;
    for (int k = -(region - 1); k <= region - 1; ++k) {
        if (k == 0) continue;
        int matches = 0;
        for (int r = 1; r <= region; ++r) {
            const int from = r + k;
            if (from < 1 || from > region || rowIsBlank(after, r) || sameRow(before, r, after, r))
                continue;
            if (sameRow(before, from, after, r)) ++matches;
        }
        if (matches >= 2) counts.push_back({matches, k});
    }
    std::sort(counts.rbegin(), counts.rend());
    std::vector<int> out;
    for (std::size_t i = 0; i < counts.size() && i < 2; ++i) out.push_back(counts[i].second);
    return out;
}

// The ways to scroll rows 1..region by k (up when positive), each as bytes that
// leave the scroll region whole again.
inline std::vector<std::string> scrollWays(const SearchCaps& caps, const VtScreen& before, int k) {
    std::vector<std::string> out;
    const int n = std::abs(k), region = caps.scrollRows;
    Motions motions(caps);
    const auto moveFrom = [&](int r0, int c0, int r, int c) {
        return motions.bytes(r0, c0, false, r, c);
    };
    if (caps.csr) {
        // csr homes the cursor.
        std::vector<std::string> steps;
        if (k > 0) {
            if (present(caps.indn)) steps.push_back(caps.indn(n));
            if (!caps.ind.empty()) {
                std::string s = moveFrom(1, 1, region, 1);
                for (int i = 0; i < n; ++i) s += caps.ind;
                steps.push_back(s);
            }
        } else {
            if (present(caps.rin)) steps.push_back(caps.rin(n));
            if (!caps.ri.empty()) {
                std::string s;
                for (int i = 0; i < n; ++i) s += caps.ri;
                steps.push_back(s);
            }
        }
        for (const std::string& s : steps)
            out.push_back(caps.csr(1, region) + s + caps.csr(1, caps.rows));
    }
    if (present(caps.il) && present(caps.dl)) {
        const bool pending = before.wrapPending();
        Motions m(caps);
        const auto from = [&](int r, int c) {
            return m.bytes(before.row, before.col, pending, r, c);
        };
        if (k > 0)
            out.push_back(from(1, 1) + caps.dl(n) + moveFrom(1, 1, region + 1 - n, 1) + caps.il(n));
        else
            out.push_back(from(region + 1 - n, 1) + caps.dl(n) + moveFrom(region + 1 - n, 1, 1, 1) +
                          caps.il(n));
    }
    return out;
}

inline bool showsTheSame(const VtScreen& a, const VtScreen& b) {
    for (int r = 1; r <= a.rows(); ++r)
        if (!sameRow(a, r, b, r)) return false;
    if (a.cursorVisible != b.cursorVisible) return false;
    return !a.cursorVisible || (a.row == b.row && a.col == b.col);
}

} // namespace shortest_detail

// The shortest bytes that bring `before` to show what `after` shows (cells by their
// look, the cursor where it is visible), replayed to check.
inline ShortestSequence shortestSequence(const VtScreen& before, const VtScreen& after,
                                         const SearchCaps& caps) {
    using namespace shortest_detail;
    RenditionCosts sgr(caps);
    Motions motions(caps);
    ShortestSequence best;
    bool found = false;
    auto tryFrom = [&](const VtScreen& start, const std::string& prefix) {
        for (bool erasesAhead : {false, true}) {
            const int bound = found ? int(best.bytes.size()) : INT_MAX;
            Search search(start, int(prefix.size()), after, caps, sgr, motions, bound, erasesAhead);
            std::string bytes;
            if (!search.run(bytes)) continue;
            if (found && prefix.size() + bytes.size() >= best.bytes.size()) continue;
            best.bytes = prefix + bytes;
            found = true;
        }
    };
    tryFrom(before, "");
    for (int k : likelyShifts(before, after, caps.scrollRows)) {
        // Rows that come in take the pen's background where the terminal erases so.
        std::vector<Pen> pens{penOf(before.pen)};
        if (caps.backgroundErase) {
            const int from = k > 0 ? caps.scrollRows - k + 1 : 1, to = k > 0 ? caps.scrollRows : -k;
            std::unordered_map<int, int> count;
            for (int r = from; r <= to; ++r)
                for (int c = 1; c <= after.cols(); ++c)
                    if (isBlank(after.at(r, c))) ++count[after.at(r, c).bg];
            int most = -1, bg = -1;
            for (auto [b, n] : count)
                if (n > most) most = n, bg = b;
            Pen p = penOf(before.pen);
            p.bg = bg, p.reverse = false;
            if (!(p == penOf(before.pen))) pens.push_back(p);
        }
        for (const Pen& pen : pens)
            for (const std::string& way : scrollWays(caps, before, k)) {
                const std::string prefix = sgr.bytes(penOf(before.pen), pen) + way;
                VtScreen start = before;
                start.feed(prefix);
                tryFrom(start, prefix);
            }
    }
    VtScreen replay = before;
    replay.feed(best.bytes);
    best.replayed = found && replay.unknown == before.unknown && showsTheSame(replay, after);
    return best;
}
