#include "actions/documents/DocumentsCommand.h"

#include <array>

#include "model/ActionParams.h"

namespace {

constexpr std::uint8_t Shift = 16;  // VK_SHIFT
constexpr std::uint8_t Ctrl = 17;   // VK_CONTROL

std::vector<TKeyStroke> ctrlChord(char letter, bool shift) {
  const auto key = static_cast<std::uint8_t>(letter);
  std::vector<TKeyStroke> keys;
  if (shift) keys.push_back({Shift, false, false});
  keys.insert(keys.end(), {{Ctrl, false, false}, {key, false, false}, {key, true, false}, {Ctrl, true, false}});
  if (shift) keys.push_back({Shift, true, false});
  return keys;
}

}  // namespace

std::string ReadPasteText(std::string_view params) { return std::string(params); }

std::string WritePasteText(std::string_view text) { return std::string(text.substr(0, ParamsCapacity)); }

std::vector<TKeyStroke> DocumentChordOf(int subCode) {
  // New, Open, Save, Print, Undo, Redo, Reply, Forward, Send, Reply to all.
  constexpr std::array<char, 10> letters = {'N', 'O', 'S', 'P', 'Z', 'Y', 'R', 'F', 'M', 'R'};
  if (subCode == static_cast<int>(TDocumentCode::Paste)) return ctrlChord('V', false);
  if (subCode < 1 || subCode > 10) return {};
  return ctrlChord(letters[static_cast<std::size_t>(subCode - 1)], subCode == static_cast<int>(TDocumentCode::ReplyAll));
}
