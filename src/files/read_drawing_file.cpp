#include "files/read_drawing_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "format/file_paths.h"

namespace {

// Why a file of this type is refused.
std::string typeRefusal(mode_t type) {
    if (S_ISFIFO(type)) return "it is a FIFO, not a file";
    if (S_ISCHR(type) || S_ISBLK(type)) return "it is a device, not a file";
    if (S_ISSOCK(type)) return "it is a socket, not a file";
    return "it is not a regular file";
}

const char* const TOO_LARGE = "too large to open (over 64 MiB)";

DrawingFileCheck refused(const std::string& name, std::string why) {
    return DrawingFileCheck{DrawingFile{name, std::nullopt}, std::move(why)};
}

// Nothing of that name: a new drawing, if F2 will find its directory.
DrawingFileCheck newDrawing(const std::string& name) {
    struct stat link {};
    if (lstat(name.c_str(), &link) == 0)
        return DrawingFileCheck{DrawingFile{name, std::nullopt}, ""};
    const std::string dir = directoryOf(name);
    struct stat st {};
    if (stat(dir.c_str(), &st) != 0) {
        if (errno == ENOENT) return refused(name, "the directory " + dir + " does not exist");
        return refused(name, std::strerror(errno));
    }
    if (!S_ISDIR(st.st_mode)) return refused(name, dir + " is not a directory");
    return DrawingFileCheck{DrawingFile{name, std::nullopt}, ""};
}

// A record's iCE colours: blink stood for a bright background. Such a cell comes
// in on the normal form of its background, not blinking; returns how many did.
int dimIceBackgrounds(LoadedScreen& screen) {
    int changed = 0;
    for (int row = 1; row <= screen.rows(); ++row) {
        for (int col = 1; col <= CANVAS_COLS; ++col) {
            CanvasCell& cell = screen.grid.at(row, col);
            if (!cell.written() || !cell.style.blink()) continue;
            cell.style = cell.style.withBlink(false);
            ++changed;
        }
    }
    return changed;
}

// Empty rows at a drawing's foot may leave nothing in the file; its record's line
// count keeps them, so the drawing opens as tall as it was saved, its own height.
void keepRecordedRows(LoadedScreen& screen, int lines) {
    if (lines > TALL_ROWS_MAX) return;
    if (lines > screen.rows()) screen.grid.resize(lines);
    screen.ownRows = std::max(screen.ownRows, lines);
}

} // namespace

DrawingFile drawingFromBytes(const std::string& name, std::string_view bytes,
                             const DrawingReading& reading) {
    const bool screenShape = isScreenFileShape(bytes);
    const EncodingChoice choice = screenShape ? EncodingChoice::Cp437 : reading.encoding;
    // The record is the record whether a byte 26 stands before it or not, as the
    // archives read it: the reader never draws it, and a file that has one is code
    // page 437 unless the command line says otherwise.
    std::optional<Sauce> sauce = parseSauce(bytes);
    const std::string_view artBytes = sauce ? bytes.substr(0, bytes.size() - sauce->span()) : bytes;
    const EncodingChoice artChoice =
        sauce && choice == EncodingChoice::Detect ? EncodingChoice::Cp437 : choice;
    // Code page 437 bytes are read as they stand, without a copy.
    const FileText text = fileAsCp437(artBytes, artChoice);
    const bool utf8 = text.reading.encoding == TextEncoding::Utf8;
    const WrapMode wrap = reading.wrap.value_or(utf8 ? WrapMode::Vt : WrapMode::Dos);
    DrawingFile file{name, loadScreen(utf8 ? std::string_view{text.bytes} : artBytes, wrap)};
    // An empty file says nothing of its format: its name does.
    file.format = bytes.empty() ? formatForName(name)
                  : screenShape ? FileFormat::Screen
                  : utf8        ? FileFormat::Utf8Text
                                : FileFormat::Scene;
    file.encodingReading = text.reading;
    file.wrap = wrap;
    file.standIns = text.standIns;
    file.sauce = std::move(sauce);
    if (file.sauce) file.screen->leftOut.afterEnd.sauce = true;
    if (file.sauce) keepRecordedRows(*file.screen, file.sauce->lines());
    // A screen file is a whole screen, however little of it was drawn.
    if (screenShape) file.screen->ownRows = std::max(file.screen->ownRows, CANVAS_ROWS);
    if (file.sauce && file.sauce->iceColours()) file.iceCells = dimIceBackgrounds(*file.screen);
    return file;
}

DrawingFileCheck readDrawingFile(const std::string& name, const DrawingReading& reading) {
    // Taken first: a change while the file is read makes F2 ask, never the reverse.
    const FileIdentity onDisk = identityOf(name);
    std::string bytes;
    ScreenFile file = readWholeScreenFile(name, DRAWING_FILE_MAX, bytes);
    if (file.ok()) {
        DrawingFile drawing = drawingFromBytes(name, bytes, reading);
        drawing.onDisk = onDisk;
        return DrawingFileCheck{std::move(drawing), ""};
    }
    if (file.io.error() == ENOENT) {
        DrawingFileCheck check = newDrawing(name);
        check.file.onDisk = onDisk;
        return check;
    }
    if (file.io.error() == EISDIR) return refused(name, "it is a directory");
    if (!file.io.ok()) return refused(name, file.io.message());
    if (file.type != 0 && !S_ISREG(file.type)) return refused(name, typeRefusal(file.type));
    return refused(name, TOO_LARGE);
}
