/*
 * Builds the document, history first because the canvas takes it.
 */
#include "editor/document.h"

Document::Document() : history(*this), canvas(history) {}
