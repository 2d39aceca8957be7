// THTTPGet over https, for services/tests/https_get.win.sh:
//   https_fetch.exe trust ca.der     the certificate joins the machine's trusted roots
//   https_fetch.exe untrust ca.der   and leaves them again
//   https_fetch.exe get URL          prints "ok <body>" or "error", exits 0 or 1
//   https_fetch.exe file URL FILE PROXY   the body into FILE through the proxy "host:port"
//                                    (services/tests/http_get.win.cpp ends it mid-transfer)
// The trusted roots are read once per process: the script trusts first, then fetches.
#include "services/HTTPGet.h"
#include "vcl/Win.h"

#include <wincrypt.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::wstring Wide(const char* s) {
  std::wstring out;
  for (; *s; ++s) out += static_cast<wchar_t>(static_cast<unsigned char>(*s));
  return out;
}

std::vector<unsigned char> ReadAll(const char* file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Trust(const char* file, bool add) {
  const std::vector<unsigned char> der = ReadAll(file);
  if (der.empty()) return std::printf("no certificate in %s\n", file), 2;
  HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
  if (!store) return std::printf("no Root store: %lu\n", GetLastError()), 2;
  PCCERT_CONTEXT cert = nullptr;
  BOOL done = CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, der.data(), static_cast<DWORD>(der.size()),
                                               CERT_STORE_ADD_REPLACE_EXISTING, &cert);
  if (done && !add) {
    done = CertDeleteCertificateFromStore(cert);  // frees the context
    cert = nullptr;
  }
  if (cert) CertFreeCertificateContext(cert);
  CertCloseStore(store, 0);
  if (!done) return std::printf("%s failed: %lu\n", add ? "trust" : "untrust", GetLastError()), 2;
  std::printf("ok\n");
  return 0;
}

int Get(const char* url) {
  THTTPGet get(nullptr);
  get.Agent = L"Qorn";
  get.WaitThread = true;
  get.URL = Wide(url);
  std::string body;
  bool failed = false;
  get.OnDoneString = [&](TObject*, const std::string& result) { body = result; };
  get.OnError = [&](TObject*) { failed = true; };
  get.GetString();
  if (failed) return std::printf("error\n"), 1;
  std::printf("ok %s\n", body.c_str());
  return 0;
}

int GetFile(const char* url, const char* file, const char* proxy) {
  THTTPGet get(nullptr);
  get.WaitThread = true;
  get.URL = Wide(url);
  get.FileName = Wide(file);
  get.Proxy = Wide(proxy);
  bool failed = false;
  get.OnError = [&](TObject*) { failed = true; };
  get.GetFile();
  std::printf(failed ? "error\n" : "ok\n");
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  const std::string verb = argc > 2 ? argv[1] : "";
  if (verb == "trust" || verb == "untrust") return Trust(argv[2], verb == "trust");
  if (verb == "get") return Get(argv[2]);
  if (verb == "file" && argc == 5) return GetFile(argv[2], argv[3], argv[4]);
  std::printf("usage: https_fetch trust|untrust CA.der | get URL\n");
  return 2;
}
