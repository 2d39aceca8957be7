#include "actions/windows/WindowsAction.h"

#include "actions/ActionServices.h"
#include "actions/TargetWindow.h"
#include "services/WindowToTray.h"
#include "vcl/Trace.h"

#include <shldisp.h>

namespace {

constexpr UINT ZOrderFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS;

void postSysCommand(HWND wnd, WPARAM command) { PostMessageW(wnd, WM_SYSCOMMAND, command, 0); }

bool hasExStyle(HWND wnd, LONG_PTR style) { return (GetWindowLongPtrW(wnd, GWL_EXSTYLE) & style) != 0; }

// The alpha a layered window shows; 255 when it has none or it cannot be read.
int currentAlpha(HWND wnd) {
  BYTE alpha = 255;
  DWORD flags = 0;
  if (!hasExStyle(wnd, WS_EX_LAYERED) || !GetLayeredWindowAttributes(wnd, nullptr, &alpha, &flags) ||
      !(flags & LWA_ALPHA))
    return 255;
  return alpha;
}

void changeTransparency(HWND wnd, const TWindowsParams& p) {
  const bool layered = hasExStyle(wnd, WS_EX_LAYERED);
  const TTransparencyStep step = TransparencyStep(p.Variant, p.Opacity, layered, currentAlpha(wnd));
  using S = TTransparencyStep::TStyle;
  if (step.Style == S::Keep && !step.Alpha) return;
  // A style change sends to the window's program and waits for it.
  if (!WindowResponds(wnd)) return;
  const LONG_PTR style = GetWindowLongPtrW(wnd, GWL_EXSTYLE);
  if (step.Style == S::Add && !layered) SetWindowLongPtrW(wnd, GWL_EXSTYLE, style | WS_EX_LAYERED);
  if (step.Style == S::Remove) SetWindowLongPtrW(wnd, GWL_EXSTYLE, style & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
  if (step.Alpha) SetLayeredWindowAttributes(wnd, 0, static_cast<BYTE>(*step.Alpha), LWA_ALPHA);
}

void placeZ(HWND wnd, std::optional<TZPlace> place) {
  if (place) SetWindowPos(wnd, *place == TZPlace::Topmost ? HWND_TOPMOST : HWND_BOTTOM, 0, 0, 0, 0, ZOrderFlags);
}

class TShellDispatchWindows : public IWindowShell {
 public:
  void Arrange(TArrangement how) override {
    call([how](IShellDispatch* shell) {
      switch (how) {
        case TArrangement::TileVertically: return shell->TileVertically();
        case TArrangement::TileHorizontally: return shell->TileHorizontally();
        case TArrangement::Cascade: return shell->CascadeWindows();
      }
      return E_INVALIDARG;
    });
  }
  void MinimizeAll() override {
    call([](IShellDispatch* shell) { return shell->MinimizeAll(); });
  }
  void UndoMinimizeAll() override {
    call([](IShellDispatch* shell) { return shell->UndoMinimizeALL(); });
  }

 private:
  template <typename F>
  static void call(F&& f) {
    IShellDispatch* shell = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_Shell, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IShellDispatch,
                                  reinterpret_cast<void**>(&shell));
    if (SUCCEEDED(hr)) {
      hr = f(shell);
      shell->Release();
    }
    if (FAILED(hr)) Trace(L"shell window command failed: 0x" + std::to_wstring(static_cast<unsigned long>(hr)));
  }
};

}  // namespace

IWindowShell& SystemWindowShell() {
  static TShellDispatchWindows shell;
  return shell;
}

void TWindowsExecutor::tray(HWND target, const TWindowsParams& p) {
  if (p.Variant == 0) {
    trayer_.Add(target);
    return;
  }
  if (p.Variant != 1) return;
  if (!p.NamesTarget()) {
    // The window hidden from the front by the press before comes back, wherever the
    // front is now; one closed or shown again another way meanwhile is forgotten.
    if (remembered_ && (!IsWindow(remembered_) || !trayer_.IsTrayed(remembered_))) remembered_ = nullptr;
    if (remembered_) {
      target = remembered_;
      remembered_ = nullptr;
    } else {
      remembered_ = target;
    }
  }
  if (trayer_.IsTrayed(target))
    trayer_.Remove(target);
  else
    trayer_.Add(target);
}

void TWindowsExecutor::Execute(int subCode, int, TActionContext& context) {
  const auto code = static_cast<TWindowsCode>(subCode);
  const TWindowsParams p = ReadWindowsParams(context.Params);
  if (code == TWindowsCode::Arrange) {
    if (const auto how = ArrangementOf(p.Variant)) shell_.Arrange(*how);
    return;
  }
  if (code == TWindowsCode::MinimizeAll) {
    allMinimized_ ? shell_.UndoMinimizeAll() : shell_.MinimizeAll();
    allMinimized_ = !allMinimized_;
    return;
  }
  HWND target = FindTargetWindow(p.TargetClass, p.TargetTitle);
  // Code 80 variant 1 may restore a remembered window with nothing in front.
  if (!target && !(code == TWindowsCode::Tray && !p.NamesTarget() && remembered_)) return;
  switch (code) {
    case TWindowsCode::Tray:
      // The taskbar is never hidden: nothing would bring it back.
      if (target && WindowClassName(target) == L"Shell_TrayWnd") return;
      return tray(target, p);
    case TWindowsCode::MinMax:
      if (const auto c = MinMaxCommand(p.Variant, IsZoomed(target), IsIconic(target)))
        postSysCommand(target, *c == TShowCommand::Maximize ? SC_MAXIMIZE
                               : *c == TShowCommand::Minimize ? SC_MINIMIZE
                                                               : SC_RESTORE);
      return;
    case TWindowsCode::Close:
      return postSysCommand(target, SC_CLOSE);
    case TWindowsCode::ToBottom:
      return placeZ(target, TZPlace::Bottom);
    case TWindowsCode::Lock:
      // EnableWindow sends WM_ENABLE to the window's program and waits for it.
      if (WindowResponds(target)) EnableWindow(target, !IsWindowEnabled(target));
      return;
    case TWindowsCode::OnTop:
      return placeZ(target, OnTopPlace(p.Variant, hasExStyle(target, WS_EX_TOPMOST)));
    case TWindowsCode::Transparency:
      return changeTransparency(target, p);
    default:
      return;
  }
}

std::unique_ptr<IActionExecutor> MakeWindowsExecutor(const TActionServices&) {
  return std::make_unique<TWindowsExecutor>(SystemWindowShell(), WindowTrayer());
}
