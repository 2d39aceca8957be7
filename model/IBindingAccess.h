// What an action settings page may do with the binding selected in the key list:
// read and change its action code and its parameter string, nothing more. The key
// list's own implementation (core/keys/BindingAccess.h) also keeps the live table
// and the profile's modified flag right; a page never sees those.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class IBindingAccess {
 public:
  virtual ~IBindingAccess() = default;
  // The selected binding's action code; 0 when the list is empty or nothing is selected.
  virtual std::uint8_t ActionCode() = 0;
  // The selected binding's parameter string; empty when nothing is selected.
  virtual std::string Params() = 0;
  // Store into the selected binding; nothing happens when none is selected.
  virtual void SetActionCode(std::uint8_t code) = 0;
  // Params is cut to 255 characters.
  virtual void SetParams(std::string_view params) = 0;
};
