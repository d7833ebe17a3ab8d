/*
 * Turns errno into a result value and repeats write until the bytes are out or an error stops it.
 */
#include "console/io_result.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

IoResult IoResult::fromErrno() {
    // An errno of 0 would read as success.
    return IoResult{errno != 0 ? errno : EIO};
}

std::string IoResult::message() const {
    return ok() ? std::string{} : std::string{std::strerror(err_)};
}

IoResult writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return IoResult::fromErrno();
        if (n == 0) return IoResult::failure(EIO);
        // After 3 of 10 bytes, the last 7 remain.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return IoResult::success();
}
