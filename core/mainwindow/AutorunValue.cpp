#include "core/mainwindow/AutorunValue.h"

std::wstring AutorunCommand(const std::wstring& path) { return L"\"" + path + L"\""; }

std::wstring AutorunSchedulerError(int number) {
  return L"Error #" + std::to_wstring(number) + L": Scheduler service is not running or can't be opened.\n\r" +
         L"Please, use normal autorun method.";
}
