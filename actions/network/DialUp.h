// The dial-up (remote access) entries and connections of the machine, through the
// remote-access library loaded by name on first need ("rasapi32.dll" unless a test
// names its stand-in), looked for again while it is missing. Without the library
// there are no entries and no connections, and nothing is dialled.
//
// Every call may wait on the system (a dial takes seconds): the network action
// makes them on a thread of its own, never on the key road.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TDialConnection {
  std::uintptr_t Handle = 0;
  std::string Entry;
};

class IDialUp {
 public:
  virtual ~IDialUp() = default;
  // The phone-book entries by name, in order.
  virtual std::vector<std::string> Entries() = 0;
  // Every active connection.
  virtual std::vector<TDialConnection> Active() = 0;
  // Dials the entry with its saved parameters and waits for the end of the dial;
  // false when the entry is unknown or the dial failed (a half-made connection is
  // hung up then, so its port is free again).
  virtual bool Dial(const std::string& entry) = 0;
  virtual void HangUp(std::uintptr_t handle) = 0;
};

std::unique_ptr<IDialUp> MakeRasDialUp(const std::wstring& library = L"rasapi32.dll");
