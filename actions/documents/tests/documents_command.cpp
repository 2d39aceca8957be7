// The Documents binding: the stored text and the key chords of each command.
#include <gtest/gtest.h>

#include "actions/documents/DocumentsCommand.h"

namespace {

constexpr std::uint8_t Shift = 16, Ctrl = 17;

std::vector<TKeyStroke> Chord(char letter) {
  const auto k = static_cast<std::uint8_t>(letter);
  return {{Ctrl, false, false}, {k, false, false}, {k, true, false}, {Ctrl, true, false}};
}

TEST(DocumentsCommand, EachCommandIsItsCtrlChord) {
  const char letters[] = {'V', 'N', 'O', 'S', 'P', 'Z', 'Y', 'R', 'F', 'M'};
  for (int sub = 0; sub <= 9; ++sub) EXPECT_EQ(DocumentChordOf(sub), Chord(letters[sub])) << sub;
}

TEST(DocumentsCommand, ReplyToAllHasShiftAroundTheChord) {
  const std::vector<TKeyStroke> want = {{Shift, false, false}, {Ctrl, false, false}, {'R', false, false},
                                        {'R', true, false},    {Ctrl, true, false},  {Shift, true, false}};
  EXPECT_EQ(DocumentChordOf(static_cast<int>(TDocumentCode::ReplyAll)), want);
}

TEST(DocumentsCommand, OtherCodesSendNothing) {
  for (int sub : {-1, 11, 12, 255}) EXPECT_TRUE(DocumentChordOf(sub).empty()) << sub;
}

TEST(DocumentsCommand, TheTextIsCutToTheBindingsRoom) {
  EXPECT_EQ(ReadPasteText(WritePasteText("Best regards,\r\nAnna")), "Best regards,\r\nAnna");
  EXPECT_EQ(WritePasteText(""), "");
  const std::string longText(300, 'x');
  EXPECT_EQ(WritePasteText(longText), std::string(255, 'x'));
  EXPECT_EQ(WritePasteText(std::string(255, 'y')), std::string(255, 'y'));
}

}  // namespace
