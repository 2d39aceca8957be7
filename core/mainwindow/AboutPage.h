// The texts of the about page and the donation window, and the feedback mail link,
// built without Windows; the page itself is TAboutFrame (AboutFrame.h).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/myUtils.h"

inline constexpr const wchar_t* MainVersionText = L"Qorn v1.3.5";
inline constexpr const wchar_t* AboutVersionText = L"Qorn v1.3.5 Public Edition";
inline constexpr const wchar_t* BuildDateText = L"23.11.2015";

// Where users reach the project. Qorn publishes neither a web site nor a feedback
// address yet: both links stay hidden until these are filled in.
struct TAboutContacts {
  std::wstring WebAddress;   // "https://..."
  std::wstring MailName;     // shown before the address in the mail link
  std::wstring MailAddress;  // "name@host"
};
inline const TAboutContacts QornContacts{};

// How users can donate: the account of the first payment system with one wallet
// per currency (US dollar, euro, Russian rouble, Ukrainian hryvnia), and the
// account number of the second (Russian roubles). Nothing is published yet: the
// donation window says so instead of listing details.
struct TDonationDetails {
  std::wstring AccountId;
  std::wstring WalletUsd, WalletEur, WalletRub, WalletUah;
  std::wstring AccountNumberRub;
};
inline const TDonationDetails QornDonation{};

enum class TPaymentSystem { First, Second };
// The memo's lines for a payment system, Russian or English; none when nothing of it is published.
std::vector<std::wstring> DonationLines(const TDonationDetails& details, TPaymentSystem system, bool russian);

// The text as a URL's query value: UTF-8, every byte but letters, digits and
// "-._~:,()/" as %XX, so "&", "#", "?", "=" and "+" cannot end or bend the value.
std::wstring PercentEncode(std::wstring_view text);

// The system description a feedback mail starts with, encoded for the mail link:
// the program's version, the Windows name and version ("x64" on 64-bit Windows), and whether
// the program runs under WOW64 (1, 0, or -1 unknown), each on a line of its own.
std::wstring BuildFeedbackBody(std::wstring_view version, const TWinVersionInfo& windows, bool x64Windows, int wow64);

// "mailto:" with the name and address, the subject (`subjectStart` and the
// version) and the body; empty when no address is published.
std::wstring FeedbackMailLink(const TAboutContacts& contacts, std::wstring_view subjectStart, std::wstring_view version,
                              std::wstring_view encodedBody);

// The thanks text of the about page, Russian or English.
std::wstring AboutText(bool russian);
