// The small rules of compiled HTML help that need no Windows: which help files the
// viewer serves, how a topic becomes a page of the file, and which of several
// viewers' help strings a keyword request picks.
#pragma once
#include <string>
#include <vector>

// The text from the last "." of the file name equals ".chm", whatever the case.
bool IsChmFile(const std::wstring& file);

// A topic whose extension (lower case) is neither ".htm" nor ".html" gets ".htm".
std::wstring TopicPage(const std::wstring& topic);

// "file::/topic.htm", the location HTML Help opens.
std::wstring TopicLocation(const std::wstring& file, const std::wstring& topic);

// The keyword of a help string "Viewer: keyword": the text after the first ":",
// trimmed; the whole text, trimmed, when there is no ":".
std::wstring KeywordOfHelpString(const std::wstring& helpString);

// The index of the first help string whose text before ":" is viewerName; 0 when
// none is.
int SelectViewerString(const std::vector<std::wstring>& helpStrings, const std::wstring& viewerName);

// A help file named without a folder lies in the program's folder.
std::wstring HelpFileBesideProgram(const std::wstring& file, const std::wstring& programFolder);
