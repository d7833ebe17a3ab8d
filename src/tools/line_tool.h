// The line tool: while it is on, each arrow draws a box line from the cell it leaves
// into the cell it enters, in the pen's colours, joining the lines already there
// (box_arms.h: the union of the arms each cell had and the new ones). Single lines,
// double lines, off, in turn; the arrows stop at the drawing's edge; each step is
// one undo step. Its style and the line ends it drew are the session's
// (LineToolState).
#pragma once

class Context;

// Alt+L: off to single, single to double, double to off.
void cycleLineTool(Context& ctx);
