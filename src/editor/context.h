// What every command acts on: the document being drawn and the session of the one
// drawing it, bundled. Commands, tools, screens and the opening and saving take a
// Context& (or the Document& or Session& alone, where that is all they touch); there
// is no global one. The editor's start-up owns the one it runs on, the console's
// hooks (the canvas composer, the ending hook, the key events' handlers) hold a
// reference to it, and each test owns its own.
//
//     void undoChange(Context& ctx) {
//         if (!ctx.document.history.undoStep())
//             showNotice(ctx, "Nothing to undo", NoticeKind::info);
//     }
//
// A new drawing is a new Context: a fresh document and a fresh session, constructed,
// so that nothing of the last one is forgotten in a reset.
#pragma once

#include "editor/document.h"
#include "editor/history.h"
#include "editor/session.h"

class Context final : private HistoryHost {
  public:
    Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    Document document;
    Session session;

  private:
    // The history keeps the session's editing position with each step, puts it back
    // on undo and redo, and says on row 24 that old steps were dropped.
    ScreenPos editingPosition() const override;
    void putEditingPosition(ScreenPos at) override;
    void stepsDropped() override;
};
