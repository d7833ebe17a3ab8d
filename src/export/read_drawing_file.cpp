/*
 * Loads the named file and sorts the result into a screen to edit, a new drawing or a refusal in
 * words. The load's error decides: ENOENT alone leads on to newDrawing, which checks the name's
 * directory. An empty refusal means the name is accepted, with or without a screen.
 */
#include "export/read_drawing_file.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "export/file_paths.h"

namespace {

// Why a file of this type is refused.
std::string typeRefusal(mode_t type) {
    if (S_ISFIFO(type)) return "it is a FIFO, not a file";
    if (S_ISCHR(type) || S_ISBLK(type)) return "it is a device, not a file";
    if (S_ISSOCK(type)) return "it is a socket, not a file";
    return "it is not a regular file";
}

const char* const TOO_LARGE = "it is larger than 16 MiB, too large for a screen file";

DrawingFileCheck refused(const std::string& name, std::string why) {
    return DrawingFileCheck{DrawingFile{name, std::nullopt}, std::move(why)};
}

// Nothing of that name: a new drawing, if F2 will find its directory.
DrawingFileCheck newDrawing(const std::string& name) {
    // stat follows links and lstat does not, so a link to nothing is found here and accepted
    // before its directory is looked at.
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

} // namespace

DrawingFileCheck readDrawingFile(const std::string& name, WrapMode wrap) {
    ScreenFile file = loadScreenFile(name, DRAWING_FILE_MAX, wrap);
    if (file.ok()) return DrawingFileCheck{DrawingFile{name, std::move(file.screen)}, ""};
    if (file.io.error() == ENOENT) return newDrawing(name);
    if (file.io.error() == EISDIR) return refused(name, "it is a directory");
    if (!file.io.ok()) return refused(name, file.io.message());
    if (file.type != 0 && !S_ISREG(file.type)) return refused(name, typeRefusal(file.type));
    // With io in order and the type regular, only the size refusal is left, whether met before or
    // during reading.
    return refused(name, TOO_LARGE);
}
