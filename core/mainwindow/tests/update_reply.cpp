// The update service's reply read line by line (up to date, a newer version with
// its files, CR LF, bad labels, file lines without size or digest, names that are
// not plain), the query address with its values encoded, the address of
// "update.url", and the progress's size texts.
#include <gtest/gtest.h>

#include "core/mainwindow/UpdateReply.h"

namespace {

const std::string Digest(64, 'a');
const std::string DigestUpper(64, 'C');

TEST(UpdateReply, TheRunningVersionIsUpToDateAndAnotherLabelOffersItsFiles) {
  EXPECT_EQ(ParseUpdateReply("Qorn v1.3.5").Kind, TUpdateReplyKind::UpToDate);
  EXPECT_EQ(ParseUpdateReply("  Qorn v1.3.5 \r\n\r\n").Kind, TUpdateReplyKind::UpToDate);

  const TUpdateReply reply = ParseUpdateReply("Qorn v1.4.0\r\n"
                                              "https://files.example.org/1.4.0/Qorn.exe;1024;" + Digest + "\r\n"
                                              " https://files.example.org/1.4.0/lang/English.lng ; 12 ; " + DigestUpper + " \r\n"
                                              "https://files.example.org/1.4.0/updater.exe;0;" + Digest + "\r\n\r\n");
  ASSERT_EQ(reply.Kind, TUpdateReplyKind::NewVersion) << reply.Error;
  EXPECT_EQ(reply.Version, "Qorn v1.4.0");
  ASSERT_EQ(reply.Files.size(), 3u);
  EXPECT_EQ(reply.Files[0].Url, "https://files.example.org/1.4.0/Qorn.exe");
  EXPECT_EQ(reply.Files[0].Name, "Qorn.exe");
  EXPECT_EQ(reply.Files[0].Size, 1024u);
  EXPECT_EQ(reply.Files[1].Name, "English.lng");
  EXPECT_EQ(reply.Files[1].Size, 12u);
  EXPECT_EQ(reply.Files[1].Sha256, std::string(64, 'c')) << "digests compare in one case";
  EXPECT_EQ(reply.Files[2].Size, 0u);
}

TEST(UpdateReply, AnyLineThatCannotBeTrustedMakesTheWholeReplyACheckError) {
  const std::string url = "https://files.example.org/x/";
  const std::vector<std::string> bad = {
      "",
      "Qor",
      "Error 500\r\n" + url + "a.exe;1;" + Digest,
      "Qorn v2\n" + url + "a.exe",                            // no size, no digest
      "Qorn v2\n" + url + "a.exe;10",                         // no digest
      "Qorn v2\n" + url + "a.exe;ten;" + Digest,              // size not a number
      "Qorn v2\n" + url + "a.exe;-1;" + Digest,               //
      "Qorn v2\n" + url + "a.exe;10;" + Digest.substr(1),     // 63 digits
      "Qorn v2\n" + url + "a.exe;10;" + Digest + "0",         // 65
      "Qorn v2\n" + url + "a.exe;10;" + std::string(64, 'g'), // not hex
      "Qorn v2\n" + url + "a.exe;10;" + Digest + ";more",
      "Qorn v2\n;10;" + Digest,                               // no URL
  };
  for (const std::string& reply : bad) EXPECT_EQ(ParseUpdateReply(reply).Kind, TUpdateReplyKind::CheckError) << reply;
}

TEST(UpdateReply, AReplyNamingMoreFilesThanAnUpdateHasIsNone) {
  auto withFiles = [](std::size_t n) {
    std::string reply = "Qorn v2\n";
    for (std::size_t i = 0; i < n; ++i) reply += "https://h/f" + std::to_string(i) + ";1;" + Digest + "\n";
    return reply;
  };
  const TUpdateReply most = ParseUpdateReply(withFiles(UpdateReplyMaxFiles));
  EXPECT_EQ(most.Kind, TUpdateReplyKind::NewVersion) << most.Error;
  EXPECT_EQ(most.Files.size(), UpdateReplyMaxFiles);
  EXPECT_EQ(ParseUpdateReply(withFiles(UpdateReplyMaxFiles + 1)).Kind, TUpdateReplyKind::CheckError);
}

TEST(UpdateReply, FilesAreStoredOnlyUnderPlainNewNames) {
  const std::vector<std::string> names = {"",      ".",        "..",       "a:b",     "a?",      "a*",
                                          "CON",   "con.txt",  "Nul",      "COM1",    "lpt9.log", "name.",
                                          "UPD_TEMP.DAT", "upd_temp.dat"};
  for (const std::string& name : names) {
    const std::string reply = "Qorn v2\nhttps://h.example.org/" + name + ";1;" + Digest;
    EXPECT_EQ(ParseUpdateReply(reply).Kind, TUpdateReplyKind::CheckError) << "[" << name << "]";
  }
  // The name is what follows the last separator of either kind.
  EXPECT_EQ(ParseUpdateReply("Qorn v2\nhttps://h.example.org/a\\..;1;" + Digest).Kind, TUpdateReplyKind::CheckError);
  EXPECT_EQ(ParseUpdateReply("Qorn v2\nhttps://h.example.org/a/b\\ok.dll;1;" + Digest).Files.at(0).Name, "ok.dll");
  // Two files may not land on one name, whatever its case.
  EXPECT_EQ(ParseUpdateReply("Qorn v2\nhttps://h.example.org/1/Qorn.exe;1;" + Digest +
                             "\nhttps://h.example.org/2/qorn.EXE;1;" + Digest)
                .Kind,
            TUpdateReplyKind::CheckError);
  // Blanks around a URL are the line's, stripped; one inside a name ends it badly.
  EXPECT_FALSE(IsPlainFileName("name "));
  EXPECT_TRUE(IsPlainFileName("COM10"));
  EXPECT_TRUE(IsPlainFileName("console.dll"));
  EXPECT_TRUE(IsPlainFileName("Ranlowe.dll"));
}

// A file is fetched only over http or https (its digest, from the reply the program
// asked for over https, is what vouches for it): any other address is no file of an update.
TEST(UpdateReply, FilesComeOnlyFromHttpOrHttpsAddresses) {
  for (const char* url : {"http://h.example.org/a.dll", "HTTPS://h.example.org/a.dll"})
    EXPECT_EQ(ParseUpdateReply("Qorn v2\n" + std::string(url) + ";1;" + Digest).Kind, TUpdateReplyKind::NewVersion)
        << url;
  for (const char* url : {"ftp://h.example.org/a.dll", "file://h/c$/a.dll", "\\\\h\\share\\a.dll", "h.example.org/a.dll",
                          "a.dll", "C:\\temp\\a.dll"})
    EXPECT_EQ(ParseUpdateReply("Qorn v2\n" + std::string(url) + ";1;" + Digest).Kind, TUpdateReplyKind::CheckError)
        << url;
}

TEST(UpdateReply, TheQueryEncodesItsValues) {
  TUpdateQuery query;
  query.InstallationId = "1A2B-3C";
  query.LanguageName = "Русский & more";
  query.WindowsMajor = 6;
  query.WindowsMinor = 1;
  query.Is64BitWindows = true;
  EXPECT_EQ(MakeCheckUpdateUrl("https://u.example.org", query),
            "https://u.example.org/update/update3.php?uid=1A2B-3C&ver=1-3-5&lng=%D0%A0%D1%83%D1%81%D1%81%D0%BA%D0%B8%D0%B9%20%26%20more&os=6-1x64");
  query.WindowsMajor = 0;
  query.Is64BitWindows = false;
  query.LanguageName = "English";
  EXPECT_EQ(MakeCheckUpdateUrl("https://u.example.org", query),
            "https://u.example.org/update/update3.php?uid=1A2B-3C&ver=1-3-5&lng=English&os=unknown");
}

TEST(UpdateReply, UpdateUrlHoldsOneHttpsLineOrNothingThatCounts) {
  EXPECT_EQ(UpdateAddressFromFile("https://127.0.0.1:8443\r\n"), "https://127.0.0.1:8443");
  EXPECT_EQ(UpdateAddressFromFile("\r\n  https://localhost:4443/  \r\n\r\n"), "https://localhost:4443");
  for (const char* bad : {"", "http://localhost:8080", "https://", "https://a\nhttps://b", "ftp://x", "https://a b"})
    EXPECT_EQ(UpdateAddressFromFile(bad), std::nullopt) << bad;
}

TEST(UpdateReply, SizeTextsOfTheProgress) {
  EXPECT_EQ(UpdateSizeText(0), "0 bytes");
  EXPECT_EQ(UpdateSizeText(999), "999 bytes");
  EXPECT_EQ(UpdateSizeText(1000), "1.00 Kb");
  EXPECT_EQ(UpdateSizeText(1500), "1.50 Kb");
  EXPECT_EQ(UpdateSizeText(999999), "1000.00 Kb");
  EXPECT_EQ(UpdateSizeText(2345678), "2.35 Mb");
}

}  // namespace
