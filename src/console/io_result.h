// The one way the program reports a failed system call on a file or the terminal:
// an IoResult names what was being done and keeps the system's errno, and its
// message() is the text shown to the user (on row 24 for a save, on stderr for a
// command-line program). Programmer errors are asserts, not IoResults.
#pragma once

#include <string>
#include <string_view>

class IoResult {
  public:
    static IoResult success() { return IoResult{}; }
    static IoResult failure(int err) { return IoResult{err}; }
    // Takes errno as it is now; call it right after the failing call.
    static IoResult fromErrno();

    bool ok() const { return err_ == 0; }
    explicit operator bool() const { return ok(); }
    int error() const { return err_; }

    // The system's own words for the failure ("No space left on device").
    std::string message() const;

  private:
    IoResult() = default;
    explicit IoResult(int err) : err_(err) {}
    int err_ = 0;
};

// Writes all bytes to a file descriptor, retrying after signals and short writes.
// A write that makes no progress counts as EIO.
IoResult writeAll(int fd, std::string_view bytes);
