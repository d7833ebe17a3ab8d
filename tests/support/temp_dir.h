// A fresh temporary directory that is the working directory for one test; the old
// working directory comes back afterwards, and the directory is removed.
#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <unistd.h>

// Moves the whole process into a throwaway directory, so relative file names, those given to the
// two file helpers included, resolve there. The working directory is shared by the process, so
// overlapping instances must end in reverse order of creation. InTempDir ties one instance to each
// test, from SetUp to TearDown.
class ScopedTempDir {
  public:
    ScopedTempDir() : previous_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tesseran-XXXXXX").string();
        // Replaces the X's in pattern itself with a unique suffix; a failure throws before the
        // working directory changes.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        std::filesystem::current_path(path_);
    }
    ~ScopedTempDir() {
        // Leaves the directory before deleting it.
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

class InTempDir : public ::testing::Test {
  protected:
    void SetUp() override {
        temp_.emplace();
        dir_ = temp_->path();
    }
    void TearDown() override { temp_.reset(); }
    std::filesystem::path dir_;

  private:
    std::optional<ScopedTempDir> temp_;
};

// A file that can't be opened gives an empty string, just like an empty file.
inline std::string readWholeFile(const std::filesystem::path& path) {
    std::string out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        std::fclose(f);
    }
    return out;
}

inline void writeWholeFile(const std::filesystem::path& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    // A failed open is a fatal failure but returns only from this helper; the caller runs on.
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}
