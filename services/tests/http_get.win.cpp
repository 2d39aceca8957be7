// THTTPGet over wine's WinInet against a small HTTP server of this test on
// loopback, reached as its proxy (WinInet then sends the whole URL in the request
// line) or by the port its URL names.
#include <gtest/gtest.h>

#include "services/HTTPGet.h"
#include "services/HttpTransfer.h"
#include "testing/StartProgram.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/Clock.h"
#include "vcl/Win.h"

#include <tlhelp32.h>
#include <wininet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string Big = [] {
  std::string s(70000, '\0');
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>('a' + i % 26);
  return s;
}();

// Answers each request by its path:
//   /big      70 000 bytes with their length     /nolength  a body without a length
//   /empty    an empty body                      /missing   a 404 page
//   /cut      5000 bytes declared, 2000 sent     /slow      a trickle until the client goes
//   /echo     the request's body back
//   /endless  64 MB without a length, counted   /silent    nothing at all until the test ends
//   /hop/N    on to /hop/N-1 (a relative address), /hop/0 the body "arrived"
//   /loop     on to itself (a whole address)
class TTestServer {
 public:
  TTestServer() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    int len = sizeof(addr);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    listen(listener_, 8);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TTestServer() {
    stopping_ = true;
    closesocket(listener_);
    thread_.join();
    for (auto& t : clients_) t.join();
    WSACleanup();
  }
  std::wstring Proxy() const { return L"127.0.0.1:" + std::to_wstring(port_); }

  struct TRequest {
    std::string head, body;
  };
  std::vector<TRequest> Requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  std::atomic<bool> slowClientGone{false};
  std::atomic<int> slowSent{0};
  std::atomic<int> endlessSent{0};  // blocks of 64 KiB
  std::atomic<bool> endlessClientGone{false};
  std::atomic<int> silentAsked{0};

 private:
  void Serve() {
    for (;;) {
      SOCKET s = accept(listener_, nullptr, nullptr);
      if (s == INVALID_SOCKET) return;
      clients_.emplace_back([this, s] { Answer(s); });
    }
  }
  static bool SendAll(SOCKET s, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
      const int n = send(s, data.data() + done, static_cast<int>(data.size() - done), 0);
      if (n <= 0) return false;
      done += n;
    }
    return true;
  }
  void Answer(SOCKET s) {
    std::string in;
    char buf[4096];
    size_t headEnd;
    while ((headEnd = in.find("\r\n\r\n")) == std::string::npos) {
      const int n = recv(s, buf, sizeof(buf), 0);
      if (n <= 0) return (void)closesocket(s);
      in.append(buf, n);
    }
    TRequest request{in.substr(0, headEnd), in.substr(headEnd + 4)};
    const size_t cl = request.head.find("Content-Length: ");
    if (cl != std::string::npos) {
      const size_t want = std::stoul(request.head.substr(cl + 16));
      while (request.body.size() < want) {
        const int n = recv(s, buf, sizeof(buf), 0);
        if (n <= 0) break;
        request.body.append(buf, n);
      }
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(request);
    }
    const std::string line = request.head.substr(0, request.head.find("\r\n"));
    auto has = [&](const char* path) { return line.find(std::string(path) + " HTTP/") != std::string::npos; };
    const std::string ok = "HTTP/1.0 200 OK\r\nConnection: close\r\n";
    if (has("/big")) {
      SendAll(s, ok + "Content-Length: 70000\r\n\r\n" + Big);
    } else if (has("/nolength")) {
      SendAll(s, ok + "\r\nno length here");
    } else if (has("/empty")) {
      SendAll(s, ok + "Content-Length: 0\r\n\r\n");
    } else if (has("/missing")) {
      const std::string page = "<html>Not Found</html>";
      SendAll(s, "HTTP/1.0 404 Not Found\r\nConnection: close\r\nContent-Length: " + std::to_string(page.size()) +
                     "\r\n\r\n" + page);
    } else if (has("/cut")) {
      SendAll(s, ok + "Content-Length: 5000\r\n\r\n" + std::string(2000, 'c'));
    } else if (has("/slow")) {
      SendAll(s, ok + "Content-Length: 10000000\r\n\r\n");
      // A trickle the client can only stop by going away (or after 30 s).
      for (int i = 0; i < 1500 && !stopping_; ++i) {
        if (!SendAll(s, std::string(1000, 's'))) break;
        ++slowSent;
        std::this_thread::sleep_for(20ms);
      }
      slowClientGone = true;
    } else if (has("/endless")) {
      SendAll(s, ok + "\r\n");
      const std::string block(65536, 'e');
      for (int i = 0; i < 1024 && SendAll(s, block); ++i) ++endlessSent;
      endlessClientGone = true;
    } else if (has("/silent")) {
      ++silentAsked;
      while (!stopping_) std::this_thread::sleep_for(20ms);
    } else if (const size_t hop = line.find("/hop/"); hop != std::string::npos) {
      const int n = std::atoi(line.c_str() + hop + 5);
      if (n == 0) SendAll(s, ok + "Content-Length: 7\r\n\r\narrived");
      else SendAll(s, "HTTP/1.0 302 Found\r\nConnection: close\r\nLocation: /hop/" + std::to_string(n - 1) + "\r\n\r\n");
    } else if (has("/loop")) {
      SendAll(s, "HTTP/1.0 301 Moved Permanently\r\nConnection: close\r\nLocation: http://qorn.test/loop\r\n\r\n");
    } else if (has("/echo")) {
      SendAll(s, ok + "Content-Length: " + std::to_string(request.body.size()) + "\r\n\r\n" + request.body);
    } else {
      SendAll(s, "HTTP/1.0 500 Server Error\r\nConnection: close\r\n\r\nunknown");
    }
    shutdown(s, SD_BOTH);
    closesocket(s);
  }

  SOCKET listener_;
  int port_ = 0;
  std::thread thread_;
  std::vector<std::thread> clients_;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::vector<TRequest> requests_;
};

// What one transfer reported.
struct TReport {
  std::vector<int> progress;
  int errors = 0, doneFiles = 0, doneStrings = 0;
  std::string body;
  std::wstring file;
  int fileSize = -1;
  int Ends() const { return errors + doneFiles + doneStrings; }
};

class HTTPGetTest : public ::testing::Test {
 protected:
  // The component lives on the heap so that a test can destroy it mid-transfer.
  void SetUp() override {
    get = new THTTPGet(nullptr);
    get->Proxy = server.Proxy();
    get->Agent = L"Qorn";
    Watch(*get, report);
  }
  void TearDown() override { delete get; }
  static void Watch(THTTPGet& g, TReport& r) {
    g.OnProgress = [&r](TObject*, int, int readed) { r.progress.push_back(readed); };
    g.OnError = [&r](TObject*) { ++r.errors; };
    g.OnDoneString = [&r](TObject*, const std::string& body) {
      ++r.doneStrings;
      r.body = body;
    };
    g.OnDoneFile = [&r](TObject*, const std::wstring& file, int size) {
      ++r.doneFiles;
      r.file = file;
      r.fileSize = size;
    };
  }
  void Fetch(const std::wstring& path, bool toFile) {
    get->URL = L"http://qorn.test" + path;
    get->WaitThread = true;
    toFile ? get->GetFile() : get->GetString();
  }
  // The threads of this process running now.
  static std::vector<DWORD> Threads() {
    std::vector<DWORD> ids;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return ids;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
      if (entry.th32OwnerProcessID == GetCurrentProcessId()) ids.push_back(entry.th32ThreadID);
    CloseHandle(snapshot);
    return ids;
  }
  // Whether every thread started since `before` was taken has ended.
  static bool NoThreadBeyond(const std::vector<DWORD>& before) {
    const std::vector<DWORD> now = Threads();
    return std::all_of(now.begin(), now.end(),
                       [&](DWORD id) { return std::find(before.begin(), before.end(), id) != before.end(); });
  }
  std::vector<fs::path> FolderFiles() {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir.path())) files.push_back(e.path().filename());
    return files;
  }

  TTestServer server;
  qorn::testing::TempDir dir{"httpget"};
  THTTPGet* get = nullptr;
  TReport report;
};

TEST_F(HTTPGetTest, SeventyThousandBytesArriveWholeAfterGrowingProgress) {
  Fetch(L"/big", false);
  ASSERT_EQ(report.doneStrings, 1);
  EXPECT_EQ(report.Ends(), 1);
  EXPECT_EQ(report.body, Big);
  ASSERT_GE(report.progress.size(), 3u);
  for (size_t i = 1; i < report.progress.size(); ++i) EXPECT_GT(report.progress[i], report.progress[i - 1]);
  EXPECT_EQ(report.progress.back(), 70000);
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].head.rfind("GET http://qorn.test:80/big HTTP/1.0", 0), 0u) << "port 80 always: " << requests[0].head;
  EXPECT_NE(requests[0].head.find("User-Agent: Qorn"), std::string::npos) << requests[0].head;
}

TEST_F(HTTPGetTest, AFileArrivesUnderItsNameAndNothingElseStays) {
  get->FileName = (dir.path() / "update.bin").wstring();
  get->BinaryData = true;
  Fetch(L"/big", true);
  ASSERT_EQ(report.doneFiles, 1);
  EXPECT_EQ(report.Ends(), 1);
  EXPECT_EQ(report.fileSize, 70000);
  EXPECT_EQ(report.file, get->FileName);
  EXPECT_EQ(qorn::testing::ReadFileBytes(dir / "update.bin"), Big);
  EXPECT_EQ(FolderFiles(), std::vector<fs::path>{"update.bin"}) << "no temporary file is left";
}

TEST_F(HTTPGetTest, ABodyWithoutALengthIsATextButNoBinaryFile) {
  Fetch(L"/nolength", false);
  EXPECT_EQ(report.doneStrings, 1);
  EXPECT_EQ(report.body, "no length here");

  TReport second;
  Watch(*get, second);
  get->FileName = (dir.path() / "nolength.bin").wstring();
  get->BinaryData = true;
  Fetch(L"/nolength", true);
  EXPECT_EQ(second.errors, 1);
  EXPECT_EQ(second.Ends(), 1);
  EXPECT_TRUE(second.progress.empty()) << "nothing is read";
  EXPECT_TRUE(FolderFiles().empty());
}

// Every failure ends in one OnError, and a file download leaves the target as it
// was: absent, or the older file.
struct FailCase {
  const char* name;
  const wchar_t* path;
  bool binary;
};

class HTTPGetFails : public HTTPGetTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(HTTPGetFails, WithOneErrorAndNoFileAtTheTarget) {
  const FailCase& c = GetParam();
  Fetch(c.path, false);
  EXPECT_EQ(report.errors, 1) << c.name;
  EXPECT_EQ(report.Ends(), 1) << c.name;

  TReport toFile;
  Watch(*get, toFile);
  get->BinaryData = c.binary;
  get->FileName = (dir.path() / "new.bin").wstring();
  Fetch(c.path, true);
  EXPECT_EQ(toFile.errors, 1) << c.name;
  EXPECT_EQ(toFile.Ends(), 1) << c.name;
  EXPECT_TRUE(FolderFiles().empty()) << c.name;

  TReport over;
  Watch(*get, over);
  qorn::testing::WriteFileBytes(dir / "old.bin", "the older file");
  get->FileName = (dir.path() / "old.bin").wstring();
  Fetch(c.path, true);
  EXPECT_EQ(over.errors, 1) << c.name;
  EXPECT_EQ(qorn::testing::ReadFileBytes(dir / "old.bin"), "the older file") << c.name;
  EXPECT_EQ(FolderFiles(), std::vector<fs::path>{"old.bin"}) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, HTTPGetFails,
                         ::testing::Values(FailCase{"empty body", L"/empty", false},
                                           FailCase{"404 page", L"/missing", false},
                                           FailCase{"cut body", L"/cut", true},
                                           FailCase{"cut body, text", L"/cut", false},
                                           FailCase{"server error", L"/unknown", false}));

// Redirects are followed up to ten; one more, and an address that sends the request
// back to itself, fail as any failed transfer does, after eleven requests.
struct RedirectCase {
  const wchar_t* path;
  bool arrives;
  std::size_t requests;
};

void PrintTo(const RedirectCase& c, std::ostream* out) {
  *out << std::string(c.path, c.path + std::wcslen(c.path));
}

class HTTPGetRedirects : public HTTPGetTest, public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(HTTPGetRedirects, AreFollowedTenTimesAtMost) {
  const RedirectCase& c = GetParam();
  get->TimeLimit = 10000;
  Fetch(c.path, false);
  EXPECT_EQ(report.Ends(), 1);
  if (c.arrives) {
    EXPECT_EQ(report.doneStrings, 1);
    EXPECT_EQ(report.body, "arrived");
  } else {
    EXPECT_EQ(report.errors, 1);
    EXPECT_FALSE(get->Outcome().TimedOut) << "given up only by the time limit";
  }
  const auto requests = server.Requests();
  EXPECT_EQ(requests.size(), c.requests);
  if (!requests.empty() && c.arrives) {
    EXPECT_EQ(requests.back().head.rfind("GET http://qorn.test:80/hop/0 HTTP/1.0", 0), 0u) << requests.back().head;
  }

  TReport toFile;
  Watch(*get, toFile);
  get->FileName = (dir.path() / "redirected.bin").wstring();
  Fetch(c.path, true);
  EXPECT_EQ(toFile.Ends(), 1);
  EXPECT_EQ(toFile.doneFiles, c.arrives ? 1 : 0);
  EXPECT_EQ(fs::exists(dir / "redirected.bin"), c.arrives);
}

INSTANTIATE_TEST_SUITE_P(Cases, HTTPGetRedirects,
                         ::testing::Values(RedirectCase{L"/hop/10", true, 11}, RedirectCase{L"/hop/11", false, 11},
                                           RedirectCase{L"/loop", false, 11}));

// A form sent on by a redirect arrives as a plain request, as browsers send it.
TEST_F(HTTPGetTest, APostRedirectedGoesOnAsAGet) {
  get->PostQuery = L"a=1";
  Fetch(L"/hop/1", false);
  EXPECT_EQ(report.doneStrings, 1);
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].head.rfind("POST ", 0), 0u) << requests[0].head;
  EXPECT_EQ(requests[1].head.rfind("GET http://qorn.test:80/hop/0 ", 0), 0u) << requests[1].head;
}

TEST_F(HTTPGetTest, AUrlWithoutASlashHasNoHostAndFails) {
  get->URL = L"qorn.test";
  get->WaitThread = true;
  get->GetString();
  EXPECT_EQ(report.errors, 1);
  EXPECT_EQ(report.Ends(), 1);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HTTPGetTest, APostSendsItsBodyAsGiven) {
  get->PostQuery = L"a=1&b=two words&c=%41";
  Fetch(L"/echo", false);
  ASSERT_EQ(report.doneStrings, 1);
  EXPECT_EQ(report.body, "a=1&b=two words&c=%41");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].head.rfind("POST ", 0), 0u);
  EXPECT_NE(requests[0].head.find("Content-Type: application/x-www-form-urlencoded"), std::string::npos);
}

TEST_F(HTTPGetTest, AStartDuringATransferDoesNothing) {
  get->URL = L"http://qorn.test/big";
  get->GetString();
  EXPECT_TRUE(get->Busy());
  get->URL = L"http://qorn.test/missing";
  get->GetString();
  get->GetFile();
  ASSERT_TRUE(qorn::testing::WaitFor([&] { return report.Ends() > 0; }, 20s));
  EXPECT_EQ(report.doneStrings, 1);
  EXPECT_EQ(report.body, Big);
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_FALSE(get->Busy());
}

TEST_F(HTTPGetTest, AnAbortIsFinalAndLeavesNoFile) {
  get->FileName = (dir.path() / "slow.bin").wstring();
  get->URL = L"http://qorn.test/slow";
  get->GetFile();
  ASSERT_TRUE(qorn::testing::WaitFor([&] { return report.progress.size() >= 3; }, 20s));
  get->Abort();
  EXPECT_EQ(report.errors, 1) << "the end comes with the abort";
  EXPECT_FALSE(get->Busy());
  EXPECT_TRUE(get->Outcome().Stopped);
  // The worker removes what it wrote once it has seen the stop.
  EXPECT_TRUE(qorn::testing::WaitFor([&] { return FolderFiles().empty(); }, 20s));
  EXPECT_EQ(report.Ends(), 1);
  EXPECT_TRUE(qorn::testing::WaitFor([&] { return server.slowClientGone.load(); }, 20s))
      << "the worker closed its connection";
}

TEST_F(HTTPGetTest, AProcessEndedMidDownloadLeavesNoFile) {
  const fs::path fetch = fs::path(QORN_BINARY_DIR) / "bin" / "https_fetch.exe";
  std::wstring cmd = L"\"" + fetch.wstring() + L"\" file http://qorn.test/slow \"" + (dir.path() / "slow.bin").wstring() +
                     L"\" " + server.Proxy();
  PROCESS_INFORMATION child{};
  ASSERT_TRUE(qorn::testing::StartProgram(cmd, L"", child));
  const bool writing =
      qorn::testing::WaitFor([&] { return server.slowSent >= 3 && !FolderFiles().empty(); }, 20s);
  // As a user ends a program that does not answer.
  TerminateProcess(child.hProcess, 1);
  WaitForSingleObject(child.hProcess, 10000);
  CloseHandle(child.hProcess);
  CloseHandle(child.hThread);
  ASSERT_TRUE(writing) << "the download had begun";
  EXPECT_TRUE(qorn::testing::WaitFor([&] { return FolderFiles().empty(); }, 10s))
      << "the temporary file goes with the process";
}

TEST_F(HTTPGetTest, DestroyingTheComponentMidTransferReachesNoEventLater) {
  get->FileName = (dir.path() / "slow.bin").wstring();
  get->URL = L"http://qorn.test/slow";
  const std::vector<DWORD> threadsBefore = Threads();
  get->GetFile();
  ASSERT_TRUE(qorn::testing::WaitFor([&] { return report.progress.size() >= 2; }, 20s));
  const size_t progressBefore = report.progress.size();
  delete std::exchange(get, nullptr);
  ASSERT_TRUE(qorn::testing::WaitFor([&] { return server.slowClientGone.load(); }, 20s));
  // The worker's end event runs on this thread before the worker's thread ends (and
  // the server's thread for the transfer ends with it): once both are gone, nothing
  // of the transfer can come any more.
  ASSERT_TRUE(qorn::testing::WaitFor([&] { return NoThreadBeyond(threadsBefore); }, 20s))
      << "the worker never ended";
  EXPECT_EQ(report.Ends(), 0);
  EXPECT_LE(report.progress.size(), progressBefore + 1) << "at most a block already on its way";
  EXPECT_TRUE(FolderFiles().empty());
}

TEST_F(HTTPGetTest, ABodyOverItsBoundIsRefusedWithoutReadingOn) {
  // Declared larger: refused before a byte is read, and no file is made.
  get->MaxSize = 69999;
  get->BinaryData = true;
  get->FileName = (dir.path() / "big.bin").wstring();
  Fetch(L"/big", true);
  EXPECT_EQ(report.errors, 1);
  EXPECT_TRUE(report.progress.empty());
  EXPECT_TRUE(HttpBodyTooLarge(get->Outcome()));
  EXPECT_TRUE(FolderFiles().empty());

  // Without a length: reading stops where the body passes the bound.
  TReport endless;
  Watch(*get, endless);
  get->MaxSize = 100000;
  get->BinaryData = false;
  Fetch(L"/endless", false);
  EXPECT_EQ(endless.errors, 1);
  EXPECT_TRUE(HttpBodyTooLarge(get->Outcome()));
  EXPECT_LE(get->Outcome().Received, 100000u + 32769u);
  ASSERT_TRUE(qorn::testing::WaitFor([&] { return server.endlessClientGone.load(); }, 20s));
  EXPECT_LT(server.endlessSent, 1024) << "the client went before the 64 MB were sent";

  // At the bound exactly, it is whole.
  TReport whole;
  Watch(*get, whole);
  get->MaxSize = 70000;
  Fetch(L"/big", false);
  EXPECT_EQ(whole.doneStrings, 1);
  EXPECT_EQ(whole.body, Big);
}

TEST_F(HTTPGetTest, ASilentServerIsGivenUpAtTheTimeLimitAndTheWaitEnds) {
  TManualClock clock;
  TClockOverride useClock(clock);
  get->TimeLimit = 5000;
  get->URL = L"http://qorn.test/silent";
  get->WaitThread = true;
  bool returned = false;
  // A waiting caller returns with the end, too: the limit comes while it waits.
  std::thread user([&] {
    if (qorn::testing::WaitFor([&] { return server.silentAsked > 0; }, 20s)) {
      std::this_thread::sleep_for(100ms);
      clock.Advance(4999);
      std::this_thread::sleep_for(300ms);
      EXPECT_EQ(report.Ends(), 0) << "not before its limit";
      clock.Advance(1);
    }
  });
  get->GetString();
  returned = true;
  user.join();
  EXPECT_TRUE(returned);
  EXPECT_EQ(report.errors, 1);
  EXPECT_EQ(report.Ends(), 1);
  EXPECT_TRUE(get->Outcome().TimedOut);
  EXPECT_FALSE(get->Busy());
}

TEST_F(HTTPGetTest, NothingGoesIntoTheInternetCacheUnlessAskedFor) {
  const wchar_t* url = L"http://qorn.test/big";
  for (const bool useCache : {false, true}) {
    SCOPED_TRACE(useCache ? "UseCache" : "no cache");
    DeleteUrlCacheEntryW(url);
    TReport r;
    Watch(*get, r);
    get->UseCache = useCache;
    Fetch(L"/big", false);
    ASSERT_EQ(r.doneStrings, 1);
    DWORD size = 0;
    GetUrlCacheEntryInfoW(url, nullptr, &size);
    const bool cached = GetLastError() != ERROR_FILE_NOT_FOUND;
    EXPECT_EQ(cached, useCache);
  }
  DeleteUrlCacheEntryW(url);
}

TEST_F(HTTPGetTest, WaitingSleepsInsteadOfSpinning) {
  // While the GUI thread waits for a slow body, it uses little processor time.
  get->URL = L"http://qorn.test/slow";
  get->OnProgress = [&](TObject*, int, int readed) {
    if (readed >= 50000) get->Abort();
  };
  FILETIME c, e, k0, u0, k1, u1;
  GetThreadTimes(GetCurrentThread(), &c, &e, &k0, &u0);
  const auto start = std::chrono::steady_clock::now();
  get->WaitThread = true;
  get->GetString();
  const auto wall = std::chrono::steady_clock::now() - start;
  GetThreadTimes(GetCurrentThread(), &c, &e, &k1, &u1);
  auto ticks = [](FILETIME f) { return (ULONGLONG(f.dwHighDateTime) << 32) | f.dwLowDateTime; };
  const double cpuMs = (ticks(k1) - ticks(k0) + ticks(u1) - ticks(u0)) / 10000.0;
  const double wallMs = std::chrono::duration<double, std::milli>(wall).count();
  EXPECT_EQ(report.errors, 1);
  ASSERT_GT(wallMs, 500.0) << "50 trickled pieces take a second";
  EXPECT_LT(cpuMs, wallMs / 2) << "cpu " << cpuMs << " ms in " << wallMs << " ms";
}

}  // namespace
