// A fresh temporary directory that is the working directory for one test; the old
// working directory comes back afterwards, and the directory is removed.
#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>
#include <unistd.h>

// Tests deriving from this fixture can use bare relative file names. The working directory belongs
// to the whole process, so code running in parallel threads sees the change too.
class InTempDir : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "tesseran-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        // Leaves the directory before it is removed.
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::filesystem::path dir_;

  private:
    std::filesystem::path previous_;
};

// A file that can't be opened reads as an empty string, just like an empty file.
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

// Replaces any existing content; a failed open ends only this helper, not the calling test.
inline void writeWholeFile(const std::filesystem::path& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}
