#!/usr/bin/env bash
# Renders a terminal screen, as tmux's `capture-pane -e -p` prints it (text with SGR
# colour escapes), to a PNG in the PC text display's colours, one DejaVu Sans Mono
# glyph per cell on its background colour.
#
#   scripts/render-screen.sh CAPTURE.txt OUT.png [COLUMNS ROWS]
#
# The capture is turned into an SVG (written beside OUT.png as OUT.svg) and
# rasterised by rsvg-convert, or ImageMagick's convert where that is missing. Only
# needed to remake the README picture, never by the build or the tests. Blinking
# cells are drawn in their steady phase; bold on a base colour is its bright form.
set -euo pipefail

[ $# -ge 2 ] || { echo "usage: $0 CAPTURE.txt OUT.png [COLUMNS ROWS]" >&2; exit 2; }
capture=$1 out=$2 cols=${3:-80} rows=${4:-25}
font=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
[ -r "$font" ] || { echo "$0: no font at $font (apt-get install fonts-dejavu-core)" >&2; exit 1; }
svg=${out%.png}.svg

# DejaVu Sans Mono advances 0.602 em; its box and block glyphs reach from 0.928 em
# above the baseline to 0.236 em below it, so a cell of that height joins them up.
perl -e '
    use strict;
    my ($cols, $rows) = @ARGV;
    binmode STDIN, ":utf8";
    binmode STDOUT, ":utf8";
    my $size = 24;
    my ($cw, $ch, $base) = (0.602 * $size, 1.164 * $size, 0.928 * $size);
    # PC colours 0-15 as the colour text display shows them.
    my @rgb = qw(#000000 #0000AA #00AA00 #00AAAA #AA0000 #AA00AA #AA5500 #AAAAAA
                 #555555 #5555FF #55FF55 #55FFFF #FF5555 #FF55FF #FFFF55 #FFFFFF);
    my @pc = (0, 4, 2, 6, 1, 5, 3, 7);    # ANSI colour 0-7 -> PC colour
    my ($fg, $bg, $bold) = (7, 0, 0);     # tmux default colours: grey on black
    sub sgr {
        my @p = split /;/, $_[0], -1;
        @p = (0) unless @p;
        while (@p) {
            my $n = shift @p;
            $n = 0 if $n eq "";
            if ($n == 0) { ($fg, $bg, $bold) = (7, 0, 0) }
            elsif ($n == 1) { $bold = 1 }
            elsif ($n == 22) { $bold = 0 }
            elsif ($n >= 30 && $n <= 37) { $fg = $pc[$n - 30] }
            elsif ($n >= 90 && $n <= 97) { $fg = $pc[$n - 90] + 8 }
            elsif ($n == 39) { $fg = 7 }
            elsif ($n >= 40 && $n <= 47) { $bg = $pc[$n - 40] }
            elsif ($n >= 100 && $n <= 107) { $bg = $pc[$n - 100] + 8 }
            elsif ($n == 49) { $bg = 0 }
            elsif (($n == 38 || $n == 48) && @p && $p[0] == 5) {
                shift @p;
                my $v = shift @p // 0;
                $v = $v < 8 ? $pc[$v] : $pc[$v - 8] + 8 if $v < 16;
                if ($n == 38) { $fg = $v } else { $bg = $v }
            }
        }
    }
    sub esc { my $t = shift; $t =~ s/&/&amp;/g; $t =~ s/</&lt;/g; $t =~ s/>/&gt;/g; $t }
    my ($w, $h) = ($cols * $cw, $rows * $ch);
    print qq{<svg xmlns="http://www.w3.org/2000/svg" width="$w" height="$h" viewBox="0 0 $w $h">\n};
    print qq{<rect width="$w" height="$h" fill="$rgb[0]"/>\n};
    my (@rects, @texts);
    my $row = 0;
    while (my $line = <STDIN>) {
        last if $row >= $rows;
        chomp $line;
        my $col = 0;
        while (length $line && $col < $cols) {
            if ($line =~ s/^\e\[([0-9;]*)m//) { sgr($1); next }
            if ($line =~ s/^\e[^a-zA-Z]*[a-zA-Z]//) { next }
            $line =~ s/^(.)//s;
            my $c = $1;
            my $f = $fg < 8 && $bold ? $fg + 8 : $fg;
            my ($x, $y) = ($col * $cw, $row * $ch);
            $col++;
            # Backgrounds overlap by a hair so that no seam shows between cells.
            push @rects, sprintf qq{<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f" fill="%s"/>\n},
                $x, $y, $cw + 0.5, $ch + 0.5, $rgb[$bg] if $bg != 0;
            # A full block is its cell in the foreground colour: drawn as a glyph it
            # leaves hairline seams between neighbours.
            if ($c eq "\x{2588}") {
                push @rects, sprintf qq{<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f" fill="%s"/>\n},
                    $x, $y, $cw + 0.5, $ch + 0.5, $rgb[$f];
                next;
            }
            push @texts, sprintf qq{<text x="%.2f" y="%.2f" fill="%s">%s</text>\n},
                $x, $y + $base, $rgb[$f], esc($c) if $c ne " ";
        }
        $row++;
    }
    # Every background first: a glyph may reach a hair into the next cell.
    print @rects;
    print qq{<g font-family="DejaVu Sans Mono" font-size="$size" xml:space="preserve">\n};
    print @texts;
    print "</g>\n</svg>\n";
' "$cols" "$rows" <"$capture" >"$svg"

if command -v rsvg-convert >/dev/null 2>&1; then
    rsvg-convert -o "$out" "$svg"
else
    convert "$svg" "$out"
fi
echo "$out"
