#!/usr/bin/env bash
# Runs the benchmarks against a build directory (default: build), prints their
# figures and a summary of the targets, and writes them all to docs/BENCH.md.
# The exit status is 1 when any target was missed.
set -euo pipefail
build=${1:-build}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
started=$(date -u '+%Y-%m-%d %H:%M UTC')
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# Runs a benchmark, its output on the terminal and in the log; fails as it does
# (pipefail).
run() {
  "$@" 2>&1 | tee -a "$log"
}

section() {
  printf '\n== %s\n' "$1" | tee -a "$log"
}

# The editor in a pseudo-terminal: under xterm-256color (rep, ech, bce), xterm
# (the same with eight colours), tmux-256color (none of the three in this
# terminfo) and linux (ech and bce, no rep), on a terminal that does not answer
# the editor's questions and on one that answers yes; and once as a real xterm
# (XTERM_VERSION set, which only that run has).
for run_of in xterm-256color:none xterm-256color:yes xterm-256color:xterm xterm:none \
  tmux-256color:none tmux-256color:yes linux:none linux:yes; do
  term=${run_of%%:*} answers=${run_of##*:}
  section "the editor in a pseudo-terminal (TERM=$term, $answers, 80x25)"
  run env BENCH_TERM="$term" BENCH_ANSWERS="$answers" \
    "$build/pty_bench" "$build/tesseran" "${IDLE_SECONDS:-10}" || status=1
done
if [ -x "$build/core_bench" ]; then
  section "the editor's commands on the headless terminal"
  run "$build/core_bench" || status=1
fi
if [ -x "$build/block_bench" ]; then
  section "blocks on a full drawing of 23 and of 5,000 rows"
  run "$build/block_bench" || status=1
fi
if [ -x "$build/history_bench" ]; then
  section "the undo history"
  run "$build/history_bench" || status=1
fi
if [ -x "$build/flood_bench" ]; then
  section "flood fill of the tallest drawing"
  run "$build/flood_bench" || status=1
fi
if [ -x "$build/reader_bench" ] && [ -x "$build/tesseran-view" ]; then
  section "the loader and the viewer against cat"
  run "$build/reader_bench" "$build/tesseran-view" "$build/tesseran" || status=1
fi

# Peers, measured in this run where they are installed; none is installed by this.
section "peers, where installed"
for peer in aewan cadubi; do
  if path=$(command -v "$peer"); then
    run "$build/pty_bench" --peer "$peer" "$path" || status=1
  else
    echo "$peer: not installed here; no figures" | tee -a "$log"
  fi
done

section "summary"
# The targets missed (each marked MISSED above; not the benchmarks' own closing
# lines), counted by section; taken whole before the summary goes into the log.
per_section=$(awk '
  /^== / { s = substr($0, 4) }
  /(MISSED|REPLAY FAILED)/ && !/[Tt][Aa][Rr][Gg][Ee][Tt][Ss] MISSED/ {
    if (!(s in n)) order[++k] = s
    n[s]++
  }
  END { for (i = 1; i <= k; ++i) printf "  %3d in %s\n", n[order[i]], order[i] }
' "$log")
missed=$(grep -E '(MISSED|REPLAY FAILED)' "$log" | grep -vciE 'targets MISSED' || true)
if [ "$missed" -eq 0 ] && [ "$status" -eq 0 ]; then
  summary="all targets met"
else
  summary="$missed targets missed (each marked MISSED above):
$per_section"
fi
printf '%s\n' "$summary" | tee -a "$log"

load_after=$(cut -d' ' -f1-3 /proc/loadavg)
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt" 2>/dev/null; }
compiler=$("$(cache_value CMAKE_CXX_COMPILER)" --version 2>/dev/null | head -1 || true)
commit=$(git -C "$source_dir" rev-parse --short HEAD 2>/dev/null || echo unknown)
# Changes other than the figures of an earlier run.
if [ -n "$(git -C "$source_dir" status --porcelain -- . ':!docs/BENCH.md' 2>/dev/null)" ]; then
  commit="$commit (with changes)"
fi
{
  cat <<EOF
# Figures

Written by \`make bench\` (\`bench/run.sh\`) on $started, at commit $commit, on a
machine of $(nproc) processors with a load average (1, 5, 15 min) of $load_before
at the start and $load_after at the end; $(uname -sr), ${compiler:-an unknown compiler},
a $(cache_value CMAKE_BUILD_TYPE) build. Every figure is a median of repeated samples; on a shared
machine the times move with its load, the bytes do not.

The editor's figures come from the real binary in a pseudo-terminal of 80 x 25
(\`bench/pty_bench.cpp\`), keys sent one at a time as a user types them. Every byte
it writes is replayed through a small terminal emulator, so the screen before and
after each change is known. **bytes** is what the editor wrote for the change;
**credit** how many of those bytes no screen shows (the resets of what an earlier
program may have left, synchronized output, the cursor's shape, the cursor hidden
while a large frame is written), shown apart and never taken off; **min** the
shortest sequence found for the same change of the screen: a search over the
cells in row order (\`bench/shortest_sequence.h\`) using every form of the TERM's
terminfo entry (its motions, tabs, merged SGR, \`el\`, \`el1\`, \`ed\`, \`ech\`, \`rep\`,
across rows where the terminal wraps, and a scroll of rows 1-23 by \`csr\` with
\`ind\`/\`indn\`/\`ri\`/\`rin\` or by \`dl\` and \`il\`), \`rep\` of a UTF-8 glyph only where
the terminal is known to repeat one (it answered the editor's questions with a
yes, or is a real xterm). Each shortest is replayed through the emulator and
checked to make the same screen ("REPLAY FAILED" where it does not). **x** is
bytes / min; a target of "1.2x min" holds all the bytes, credits included, to
1.2 times the shortest. A full redraw (the window shrunk and back) starts from a
screen the editor cannot know: the shortest must set every cell.

The terminal the editor runs on answers its questions (the cursor's position,
DECRQM) as each section says: "no answers" as some terminals do, "answers yes"
as a terminal that repeats UTF-8 glyphs with \`rep\` and has synchronized output,
"a real xterm" as XTerm(379) (and only that run sets \`XTERM_VERSION\`). Each
editor section ends with the forms the shortest used and the writer never did,
and why where it is known. The peers (aewan, cadubi) are measured in the same
run where they are installed, with no figure where they are not.

EOF
  awk '
    /^== / { if (open) print "```"; print "## " substr($0, 4); print ""; print "```"; open = 1; next }
    open { print }
    END { if (open) print "```" }
  ' "$log"
} >"$source_dir/docs/BENCH.md"
echo "figures written to docs/BENCH.md"
exit $status
