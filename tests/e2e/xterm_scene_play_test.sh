#!/usr/bin/env bash
# A tall drawing saved as scene ANSI and played with cat in a real xterm shows its
# cells in their colours. The rows after full ones are the ones at stake: the wrap
# into such a row scrolls the xterm with its first cell's background set, and
# xterm fills the new line with that background, so a row that starts on red and
# ends short must not show red to column 80. Empty rows at the drawing's foot stay
# rows of their own. The saved file, opened and saved again, is the same file.
. "$(dirname "$0")/xterm_lib.sh"
xt_require

# The drawing, a row a line: runs of TEXT:FG:BG (PC colours) from column 1, the rest
# of the row empty. Every row with anything on it starts with its number, which
# finds it on the screen. Its record gives it 44 rows.
ROWS=44
cat >"$E2E_TMP/drawing" <<'EOF'
26:7:0 XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX:7:0
27:15:4
28:7:0 YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY:7:0 Z:14:1
29:15:1 _then_plain:7:0
30:14:2 GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG:14:2

32:7:0 XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX:7:0
33:11:3 CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC:11:3
34_:7:0 red:15:4
35_short:7:0
36:15:4
37:7:0 XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX:7:0
38_magenta:15:5
39:7:0 XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX:7:0
40:15:4
EOF

# Rows 1-25, above the ones at stake: plain numbered ones that fill the screen.
{
    for row in $(seq 1 25); do printf '%02d_plain_row:7:0\n' "$row"; done
    cat "$E2E_TMP/drawing"
    for _ in $(seq 41 $ROWS); do echo; done
} >"$E2E_TMP/rows"

# The drawing as another program might write it: every row placed by position,
# every run in its colours from a reset; then its record. Underscores are blanks.
# Also what each row should show: its text, a background a cell and a foreground
# a cell ("." for a blank, whose foreground shows nothing), parted by "|".
perl -e '
    my ($rows, $file, $expected) = @ARGV;
    my @ansi = (0, 4, 2, 6, 1, 5, 3, 7);    # PC colour -> ANSI colour
    my $art = "";
    open my $in, "<", $rows or die;
    open my $out, ">", $expected or die;
    my $row = 0;
    while (my $line = <$in>) {
        chomp $line;
        $row++;
        my ($text, $bgs, $fgs) = ("", "", "");
        $art .= "\e[${row};1H" if $line ne "";
        for my $run (split / /, $line) {
            my ($t, $fg, $bg) = split /:/, $run;
            $t =~ tr/_/ /;
            $art .= "\e[0;" . ($fg >= 8 ? "1;" : "") . "3$ansi[$fg & 7];4$ansi[$bg]m$t";
            $text .= $t;
            $bgs .= $bg x length $t;
            $fgs .= join "", map { $_ eq " " ? "." : sprintf "%X", $fg } split //, $t;
        }
        $text =~ s/ +$//;
        printf $out "%s|%s|%s\n", $text, $bgs . "0" x (80 - length $bgs),
            $fgs . "." x (80 - length $fgs);
    }
    $art .= "\e[0m";
    # The record: title, author, group, date, size, data type and file type 1,
    # 80 columns, the rows, no comments, flags 0, TInfoS empty.
    my $record = "SAUCE00" . sprintf("%-35s%-20s%-20s", "Bands", "e2e", "") . "20240101" .
        pack("VCCvvvvCC", length $art, 1, 1, 80, $row, 0, 0, 0, 0) . "\0" x 22;
    length $record == 128 or die "record of " . length($record) . " bytes";
    open my $f, ">", $file or die;
    print $f $art, "\x1a", $record;
' "$E2E_TMP/rows" "$E2E_WORK/bands.ans" "$E2E_TMP/expected"

# Saved by the editor, then opened and saved again: the same bytes.
save_in_editor() {  # NAME
    xt_start xterm -- "$TESSERAN_BIN" "$1"
    xt_pass_title
    xt_keys F2
    xt_wait_for "Saved $1"
    xt_keys Escape
    e2e_assert_eq 0 "$(e2e_noted_exit)" "exit status after saving $1"
}
save_in_editor bands.ans
cp "$E2E_WORK/bands.ans" "$E2E_TMP/saved.ans"
save_in_editor bands.ans
cmp "$E2E_TMP/saved.ans" "$E2E_WORK/bands.ans" >&2 || e2e_fail "saved again, the file changed"

# Played: the record prints after the drawing, so the drawing's last row stands
# where its number is found.
xt_start xterm -- sh -c "cat bands.ans; sleep 60"
xt_wait_for "SAUCE00Bands"
xt_screen >"$E2E_TMP/screen"
xt_html_cells >"$E2E_TMP/cells"
last=$(grep -n '^40 *$' "$E2E_TMP/screen" | head -n 1 | cut -d: -f1)
[ -n "$last" ] || e2e_fail "row 40 is not on the screen"
offset=$((last - 40))
first=$((1 - offset))
if [ "$first" -gt 26 ] || [ $((ROWS + offset)) -gt 25 ]; then
    e2e_fail "rows 26-$ROWS are not all on the screen (row 40 on line $last)"
fi

# Each screen line as its text, its backgrounds and its foregrounds in PC colours,
# as the expected rows are. The xterm's own colours (black on white) stand for
# the drawing's defaults, light grey on black; bold on them is the bright grey.
paste "$E2E_TMP/screen" "$E2E_TMP/cells" | awk -F'\t' '
    BEGIN {
        split("000000 0000ee 00cd00 00cdcd cd0000 cd00cd cdcd00 e5e5e5 7f7f7f 5c5cff 00ff00 00ffff ff0000 ff00ff ffff00 ffffff", rgb, " ")
        for (i = 1; i <= 16; i++) pc[rgb[i]] = i - 1
        hex = "0123456789ABCDEF"
    }
    {
        text = $1; sub(/ +$/, "", text)
        n = split($2, cells, " ")
        bgs = ""; fgs = ""
        for (i = 1; i <= 80; i++) {
            split(i <= n ? cells[i] : "000000/ffffff/-", c, "/")
            bg = c[2] == "ffffff" ? 0 : (c[2] in pc ? pc[c[2]] : "?")
            bgs = bgs (bg == "?" || bg > 7 ? "?" : bg)
            fg = c[1] == "000000" ? 7 : (c[1] in pc ? pc[c[1]] : -1)
            if (fg >= 0 && fg < 8 && c[3] == "b") fg += 8
            ch = substr($1, i, 1)
            fgs = fgs (ch == "" || ch == " " ? "." : (fg < 0 ? "?" : substr(hex, fg + 1, 1)))
        }
        printf "%s|%s|%s\n", text, bgs, fgs
    }' >"$E2E_TMP/shown"

for row in $(seq "$((first > 1 ? first : 1))" "$ROWS"); do
    IFS='|' read -r want_text want_bg want_fg < <(sed -n "${row}p" "$E2E_TMP/expected")
    IFS='|' read -r text bg fg < <(sed -n "$((row + offset))p" "$E2E_TMP/shown")
    e2e_assert_eq "$want_text" "$text" "row $row's text"
    e2e_assert_eq "$want_bg" "$bg" "row $row's backgrounds"
    e2e_assert_eq "$want_fg" "$fg" "row $row's foregrounds"
done
echo "xterm_scene_play_test: ok"
