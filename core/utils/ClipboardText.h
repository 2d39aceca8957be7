// Text in and out of the clipboard, for the actions that read what the user copied
// or paste a text of their own. The clipboard is one for the whole session and
// another program may hold it open a moment: opening it is tried again briefly.
#pragma once
#include <optional>
#include <string>

// The clipboard's text (CF_UNICODETEXT, which the system also makes from plain
// text); nullopt when it holds no text or stays busy.
std::optional<std::wstring> ReadClipboardText();

// Empties the clipboard and puts the text as CF_UNICODETEXT (the system offers it
// as plain text too), so the program pasting it gets this text and not a richer
// format left by the previous owner. False when the clipboard stayed busy or took
// nothing. The clipboard keeps the text afterwards.
bool WriteClipboardText(const std::wstring& text);
