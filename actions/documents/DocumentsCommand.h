// What a Documents binding (codes 110-120) asks for: paste the stored text (the
// parameter string, at most 255 characters), or one of the Ctrl chords of the
// document and mail commands.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "actions/KeyStrokes.h"

// Sub-code = code - 110.
enum class TDocumentCode { Paste = 0, New, Open, Save, Print, Undo, Redo, Reply, Forward, Send, ReplyAll };

// The text of code 110 as stored, and the string written for it (cut to the
// binding's 255 characters).
std::string ReadPasteText(std::string_view params);
std::string WritePasteText(std::string_view text);

// The key events of a sub-code: Ctrl down, the letter down and up, Ctrl up (Shift
// around it all for "reply to all"); Ctrl+V for the paste; none for other codes.
std::vector<TKeyStroke> DocumentChordOf(int subCode);
