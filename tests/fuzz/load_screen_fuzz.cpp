// libFuzzer target for opening a file: what the reader makes of any input, put on
// the canvas as opening a file does, exported and read again, comes back the same,
// header included, and the notice of what was left out fits row 24.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "editor/document.h"
#include "editor/notice.h"
#include "files/open_drawing.h"
#include "format/export_bytes.h"
#include "format/load_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const LoadedScreen loaded = loadScreen(in);
    if (openedNotice("fuzz.ans", loaded.leftOut).size() > NOTICE_WIDTH) std::abort();

    Document doc;
    putOnCanvas(doc, loaded);
    if (doc.ansiResetPrefix != loaded.prefix) std::abort();
    LoadedScreen again = loadScreen(exportBytes(doc.canvas.shadow(), loaded.prefix));
    if (again.leftOut.any()) std::abort();
    again.leftOut = loaded.leftOut;
    // A screen file has no height of its own: it is a screen, whatever it printed.
    again.ownRows = loaded.ownRows;
    // Rows below the last written cell (only erased, say) have no records to tell them.
    if (again.rows() > loaded.rows()) std::abort();
    again.grid.resize(loaded.rows());
    if (!(again == loaded)) std::abort();
    return 0;
}
