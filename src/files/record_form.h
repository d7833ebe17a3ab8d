// Alt+I: the SAUCE record's text as a form on a page of its own: title (35),
// author (20), group (20) and comment lines (64 each). Tab and Down go to the next
// field, Up to the one before, the line keys edit the field; Enter accepts, Esc
// cancels. Owns the
// keys while it is shown (ModalKeys). An accepted change is one step of the
// history (undo takes it back) and makes the drawing modified. For a screen file
// the form says that the record is written when the drawing is saved as scene
// ANSI (Alt+S to another name).
#pragma once

#include <string>
#include <vector>

#include "files/document_record.h"

class Context;

// How many comment lines the form shows; an opened record's lines beyond these
// are kept as they are.
inline constexpr int FORM_COMMENT_LINES = 8;

// The handler of Alt+I.
void editRecord(Context& ctx);

// The fields as the form's lines give them: comment lines past the last one with
// text dropped, kept holds the record's lines beyond the form's.
RecordFields fieldsFromForm(const std::vector<std::string>& lines,
                            const std::vector<std::string>& kept);
