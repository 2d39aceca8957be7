#include "model/ActionParams.h"

#include <vector>

namespace {

struct Entry {
  std::string_view name;
  std::string_view value;
};

struct Parsed {
  std::string_view plain;  // the plain value an older version left before the entries
  std::vector<Entry> entries;
  std::string_view rest;  // the part that is no run of entries (empty for a clean string)
};

bool validName(std::string_view name) {
  return !name.empty() && name.find_first_of(":;|") == std::string_view::npos;
}

std::string closingTag(std::string_view name) {
  std::string tag;
  tag.reserve(name.size() + 2);
  tag += ';';
  tag += name;
  tag += '|';
  return tag;
}

// The entry that starts at `at`: the name runs up to the first ':', the value up
// to the first closing tag of that name. Its end, or npos when there is none.
std::size_t readEntry(std::string_view params, std::size_t at, Entry& entry) {
  const std::size_t colon = params.find(':', at);
  if (colon == std::string_view::npos) return std::string_view::npos;
  const std::string_view name = params.substr(at, colon - at);
  if (!validName(name)) return std::string_view::npos;
  const std::size_t close = params.find(closingTag(name), colon + 1);
  if (close == std::string_view::npos) return std::string_view::npos;
  entry = {name, params.substr(colon + 1, close - colon - 1)};
  return close + name.size() + 2;
}

bool isDelimiter(char c) { return c == ':' || c == ';' || c == '|'; }

// The names of the closing tags ";name|" after a place, reversed, in a trie (each
// node's children in a list: a name is a handful of characters, and no hashing
// keeps the small strings of every binding cheap): a walk backwards from a ':'
// finds the longest name that ends there.
class TClosingNames {
 public:
  explicit TClosingNames(std::size_t characters) { nodes_.reserve(characters + 1); }
  void Add(std::string_view name) {
    std::size_t node = 0;
    for (auto c = name.rbegin(); c != name.rend(); ++c) {
      std::size_t child = find(node, *c);
      if (child == none) {
        child = nodes_.size();
        nodes_.push_back({*c, none, nodes_[node].firstChild, false});
        nodes_[node].firstChild = child;
      }
      node = child;
    }
    nodes_[node].terminal = true;
  }
  // The length of the longest suffix of `text` that is a name; 0 when none is.
  std::size_t LongestSuffix(std::string_view text) const {
    std::size_t node = 0, longest = 0;
    for (std::size_t length = 1; length <= text.size(); ++length) {
      node = find(node, text[text.size() - length]);
      if (node == none) break;
      if (nodes_[node].terminal) longest = length;
    }
    return longest;
  }

 private:
  static constexpr std::size_t none = static_cast<std::size_t>(-1);
  struct TNode {
    char c;
    std::size_t firstChild, nextSibling;
    bool terminal;
  };
  std::size_t find(std::size_t node, char c) const {
    for (std::size_t child = nodes_[node].firstChild; child != none; child = nodes_[child].nextSibling)
      if (nodes_[child].c == c) return child;
    return none;
  }
  std::vector<TNode> nodes_{{'\0', none, none, false}};  // the root: the empty name
};

// Where the entries begin in a string that does not start with one: earlier
// versions appended entries to a plain value ("4notepad.exe" + "exetype:4;exetype|").
// The first place that starts an entry wins, so the longest name is taken there
// ("dblclick", never the "click" inside it). npos when nothing starts an entry.
// An entry starting at `at` has its name up to the next ':' and a closing tag of
// that name after it; trying every place with a search each was quadratic in the
// string, which the hand-edited profiles and the fuzz runs make long. Instead the
// ':' are visited from the right with the closing tags after each one gathered
// in a trie, so each character is looked at a bounded number of times.
std::size_t firstEntryAfterPlainValue(std::string_view params) {
  struct Tag {
    std::size_t at;  // the ';'
    std::string_view name;
  };
  std::vector<Tag> tags;  // in the order of the string
  for (std::size_t at = params.find(';'); at != std::string_view::npos; at = params.find(';', at + 1)) {
    std::size_t end = at + 1;
    while (end < params.size() && !isDelimiter(params[end])) ++end;
    if (end < params.size() && params[end] == '|' && end > at + 1)
      tags.push_back({at, params.substr(at + 1, end - at - 1)});
  }
  if (tags.empty()) return std::string_view::npos;
  std::size_t characters = 0;
  for (const Tag& tag : tags) characters += tag.name.size();
  TClosingNames after(characters);
  std::size_t first = std::string_view::npos;
  for (std::size_t colon = params.size(); colon-- > 1;) {
    if (params[colon] != ':') continue;
    while (!tags.empty() && tags.back().at > colon) {
      after.Add(tags.back().name);
      tags.pop_back();
    }
    // The name runs back from the ':' to the delimiter before it, and never from
    // the string's first character (the caller tried that place already).
    std::size_t start = colon;
    while (start > 1 && !isDelimiter(params[start - 1])) --start;
    if (const std::size_t length = after.LongestSuffix(params.substr(start, colon - start)); length > 0)
      first = colon - length;
  }
  return first;
}

// Reads entries from the left while they are well formed.
Parsed parse(std::string_view params) {
  Parsed p;
  std::size_t at = 0;
  Entry entry;
  if (readEntry(params, 0, entry) == std::string_view::npos) {
    at = firstEntryAfterPlainValue(params);
    if (at == std::string_view::npos) at = 0;
    p.plain = params.substr(0, at);
  }
  while (at < params.size()) {
    const std::size_t end = readEntry(params, at, entry);
    if (end == std::string_view::npos) break;
    p.entries.push_back(entry);
    at = end;
  }
  p.rest = params.substr(at);
  return p;
}

bool sameEntries(const std::vector<Entry>& a, const std::vector<Entry>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].name != b[i].name || a[i].value != b[i].value) return false;
  return true;
}

void appendEntry(std::string& out, std::string_view name, std::string_view value) {
  out += name;
  out += ':';
  out += value;
  out += closingTag(name);
}

}  // namespace

std::optional<std::string> SetParamOnAct(std::string_view params, std::string_view name,
                                         std::string_view value) {
  if (!validName(name) || value.find(closingTag(name)) != std::string_view::npos) return std::nullopt;
  const Parsed p = parse(params);
  std::string out(p.plain);
  std::vector<Entry> expected;
  bool stored = false;
  for (const Entry& e : p.entries) {
    if (e.name == name && !stored) {
      expected.push_back({name, value});
      stored = true;
    } else {
      expected.push_back(e);
    }
  }
  if (!stored) expected.push_back({name, value});
  for (const Entry& e : expected) appendEntry(out, e.name, e.value);
  out += p.rest;
  if (out.size() > ParamsCapacity) return std::nullopt;
  // A plain value kept in front could take part of the new entry for one of its
  // own (a value ending in "name:"); then the string is left as it was.
  if (!p.plain.empty() && !sameEntries(parse(out).entries, expected)) return std::nullopt;
  return out;
}

std::string GetParamOnAct(std::string_view params, std::string_view name, std::string_view defaultValue) {
  for (const Entry& e : parse(params).entries)
    if (e.name == name) return std::string(e.value);
  return std::string(defaultValue.empty() ? ParamAbsent : defaultValue);
}

bool IsParamOnAct(std::string_view params) {
  const std::size_t p1 = params.find(':');
  if (p1 == std::string_view::npos) return false;
  const std::size_t p2 = params.find(';', p1);
  if (p2 == std::string_view::npos) return false;
  const std::size_t p3 = params.find('|', p2);
  if (p3 == std::string_view::npos) return false;
  const std::string_view closingName = params.substr(p2 + 1, p3 - p2 - 1);
  if (closingName.empty() || closingName.size() > p1) return false;
  return params.substr(p1 - closingName.size(), closingName.size()) == closingName;
}
