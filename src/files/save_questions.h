// What F2 asks before it replaces a file: when another program changed the file
// since it was opened or last saved, when the file is read-only, and, on the first
// save over a file the canvas could not hold whole, what would be lost (its
// record's width other than 80, which saving 80 wide changes, on its own). The
// question stands on row 24; Y or y saves, N, n or Esc keep the file as it is, and
// every other key (F-keys and arrows too) counts for nothing while it asks.
//
// A question is only asked where it is seen: F2 pressed while the help page, a menu
// or the exit warning is on view saves nothing, and row 24 of the canvas says why,
// and that F2 there asks, once the canvas is back.
#pragma once

#include <string>
#include <vector>

#include "editor/document.h"
#include "format/save_file.h"
#include "format/screen_reader.h"

class Context;

// The run's start: what the file at the save name is now (absent included), and
// what the canvas left out of it.
void guardOpenedFile(Document& doc, const FileIdentity& onDisk, const LeftOut& leftOut,
                     const OpenedLosses& losses = {});

// After a save: the file as it now is, with nothing left out any more.
void guardSavedFile(Document& doc, const std::string& name);

struct SaveQuestion {
    std::string reason;   // "art.ans is read-only", with the name as NOTICE_NAME
    std::string question; // the reason and what to answer
    bool changedOnDisk = false;
};

// The questions a save of name needs now, in the order they are asked.
// anotherFile: a save under a new name (Alt+S), where a file that stands there
// already is another one, asked for before it is replaced. What would be lost is
// what the format F2 writes (the document's fileFormat) cannot keep, from what its
// save guard knows.
std::vector<SaveQuestion> questionsBeforeSaving(const Document& doc, const std::string& name,
                                                bool anotherFile = false);

// Whether F2 may go on: true without questions, or when each was answered yes.
// Shows why not on row 24 otherwise. keepOther is set when the yes was to save
// over another program's version, which the save then keeps as the backup.
bool confirmSave(Context& ctx, const std::string& name, bool& keepOther, bool anotherFile = false);
