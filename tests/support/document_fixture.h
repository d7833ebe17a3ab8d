// A drawing of the test's own and no editor around it, for the tests that build a
// file's bytes from cells as the editor keeps them.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "editor/document.h"

class DocumentTest : public ::testing::Test {
  protected:
    Document& doc() { return *document_; }
    Canvas& canvas() { return document_->canvas; }
    const ShadowCanvas& shadowCanvas() const { return document_->canvas.shadow(); }

    // A new drawing in place of the one so far.
    void newDocument() { document_ = std::make_unique<Document>(); }

  private:
    std::unique_ptr<Document> document_ = std::make_unique<Document>();
};
