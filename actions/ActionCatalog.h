// The action types of the program, one row each (ActionCatalog.cpp): the codes a
// type owns and how the dispatcher turns them into its executor's sub-codes, the
// codes that show no notice, its page in the main window and its item in the group
// bar, and the makers of its settings page and its executor. The dispatcher, the
// page factory, the key list's pictures and the install of the executors all read
// this table; nothing else names an action type. A new action type is its own
// folder (actions/<type>/), one row here, and its texts in the language files.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "actions/ActionExecutors.h"

class TActionFrame;
class TComponent;
struct TActionServices;

// First..Last inclusive; a range with Last < First holds nothing.
struct TCodeRange {
  int First = 1;
  int Last = 0;
  constexpr bool Holds(int code) const { return code >= First && code <= Last; }
};

using TFrameMaker = TActionFrame* (*)(TComponent* owner);
using TExecutorMaker = std::unique_ptr<IActionExecutor> (*)(const TActionServices& services);

struct TActionType {
  TActionFamily Family;
  TCodeRange Codes;       // the codes of the type, all of them set on its page
  int Base;               // the executor's sub-code is code - Base (0: the full code)
  TCodeRange Silent;      // codes whose executors show their own display or none
  std::uint8_t PageCode;  // CurrentPage while its page is open
  int Group;              // its group in the group bar: 0 multimedia, 1 actions, 2 keyboard
  int Item;               // its item in that group
  int GroupNumber;        // its caption is the language key "Groups.Group" + GroupNumber
  const wchar_t* Caption;  // as designed: shown where the language file has no caption for it
  // Its picture in the group bar and before its bindings: the form resource
  // "<Type>Picture" (a TPngImageCollection of one picture) in the type's folder.
  const wchar_t* Picture;
  // Both null only in the native build, which has no windows and runs no action.
  TFrameMaker MakeFrame;
  TExecutorMaker MakeExecutor;
};

std::span<const TActionType> ActionCatalog();

// The type that owns a code, a page code or an item of the group bar; null for none.
const TActionType* ActionTypeOfCode(int code);
const TActionType* ActionTypeOfPage(int pageCode);
const TActionType* ActionTypeOfGroupItem(int group, int item);
const TActionType& ActionTypeOf(TActionFamily family);

// "Groups.Group10" ...: the caption of a type's page and group-bar item.
std::string GroupCaptionKey(const TActionType& type);

// Where the dispatcher sends a code: nothing for codes of no type.
struct TDispatchTarget {
  TActionFamily Family;
  int SubCode;
};
std::optional<TDispatchTarget> DispatchTargetOf(int code);

// Codes whose executors show their own display or none: the dispatcher shows no notice.
bool IsSilentCode(int code);

// The index of the picture drawn before a binding of this code among the action
// pictures (the "no action" picture, then each type's in the order of the
// catalogue); the "no action" picture for codes of no type.
int CategoryPictureOf(int code);
inline constexpr int NoActionPicture = 0;
inline constexpr int CategoryPictureCount = ActionFamilyCount + 1;
