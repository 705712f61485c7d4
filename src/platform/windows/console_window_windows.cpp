// The windowed edition's text window on Win32. The screen's bytes are
// drawn as code page 437, the DOS character set, whatever the system's own
// code pages are.
#include "platform/console_window.h"

#include <string>

#include "platform/screen_buffer.h"
#include "platform/windows/windows_internal.h"

namespace tav {
namespace {

constexpr wchar_t kFrameClass[] = L"TavWindow";
constexpr wchar_t kScreenClass[] = L"TavScreen";
constexpr UINT kDosCodePage = 437;

struct WindowState {
  HWND Frame = nullptr;
  HWND Screen = nullptr;
  HFONT Font = nullptr;
  int CellWidth = 8;
  int CellHeight = 12;
  int ClosedExit = 0;
  bool Closed = false;
  bool HasFocus = false;
  ScreenBuffer Text;
  // Line input: active while reading, the typed characters, finished by Enter.
  bool Reading = false;
  bool LineDone = false;
  std::size_t Maximum = 0;
  std::string Line;
};

WindowState window;

std::wstring DosToWide(std::string_view text) {
  std::wstring wide(text.size(), L' ');
  if (text.empty()) return wide;
  int n = MultiByteToWideChar(kDosCodePage, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                              static_cast<int>(wide.size()));
  wide.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return wide;
}

char WideToDos(wchar_t c) {
  char dos = '?';
  WideCharToMultiByte(kDosCodePage, 0, &c, 1, &dos, 1, nullptr, nullptr);
  return dos;
}

// The caret is a line under the cursor's cell, as on a DOS screen.
void PlaceCaret() {
  if (window.HasFocus)
    SetCaretPos(window.Text.Column * window.CellWidth, (window.Text.Row + 1) * window.CellHeight - 2);
}

void Repaint() {
  if (window.Screen == nullptr) return;
  InvalidateRect(window.Screen, nullptr, FALSE);
  PlaceCaret();
}

void Paint(HWND hwnd) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd, &paint);
  HGDIOBJ old = SelectObject(dc, window.Font);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  RECT client;
  GetClientRect(hwnd, &client);
  for (int row = 0; row < ScreenBuffer::kRows; ++row) {
    std::wstring line = DosToWide(std::string_view(window.Text.Cells[row], ScreenBuffer::kColumns));
    TextOutW(dc, 0, row * window.CellHeight, line.data(), static_cast<int>(line.size()));
  }
  // What lies beyond the 80 by 25 cells.
  HBRUSH background = GetSysColorBrush(COLOR_WINDOW);
  RECT right{ScreenBuffer::kColumns * window.CellWidth, 0, client.right, client.bottom};
  RECT below{0, ScreenBuffer::kRows * window.CellHeight, client.right, client.bottom};
  FillRect(dc, &right, background);
  FillRect(dc, &below, background);
  SelectObject(dc, old);
  EndPaint(hwnd, &paint);
}

void TypeCharacter(wchar_t c) {
  if (!window.Reading) return;
  if (c == L'\r') {
    PutScreenText(window.Text, "\r\n");
    window.LineDone = true;
  } else if (c == L'\b') {
    if (!window.Line.empty()) {
      window.Line.pop_back();
      RubOutScreenCharacter(window.Text);
    }
  } else if (c >= L' ' && window.Line.size() < window.Maximum) {
    char dos = WideToDos(c);
    window.Line += dos;
    PutScreenText(window.Text, std::string_view(&dos, 1));
  }
  Repaint();
}

LRESULT CALLBACK ScreenProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;  // the painting covers everything
    case WM_CHAR: TypeCharacter(static_cast<wchar_t>(wParam)); return 0;
    case WM_SETFOCUS:
      CreateCaret(hwnd, nullptr, window.CellWidth, 2);
      window.HasFocus = true;
      PlaceCaret();
      ShowCaret(hwnd);
      return 0;
    case WM_KILLFOCUS:
      window.HasFocus = false;
      DestroyCaret();
      return 0;
    case WM_LBUTTONDOWN: SetFocus(hwnd); return 0;
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(DosToWide(ScreenText(window.Text)).size());
    case WM_GETTEXT: {
      if (wParam == 0) return 0;
      std::wstring text = DosToWide(ScreenText(window.Text));
      std::size_t n = std::min<std::size_t>(text.size(), wParam - 1);
      wchar_t* out = reinterpret_cast<wchar_t*>(lParam);
      text.copy(out, n);
      out[n] = L'\0';
      return static_cast<LRESULT>(n);
    }
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

LRESULT CALLBACK FrameProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (window.Screen) MoveWindow(window.Screen, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    case WM_SETFOCUS:
      if (window.Screen) SetFocus(window.Screen);
      return 0;
    case WM_DESTROY:
      window.Closed = true;
      window.Frame = nullptr;
      window.Screen = nullptr;
      return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

// The window's messages: a window closed while the program works ends it.
void EndIfClosed() {
  if (window.Closed) ExitProcess(static_cast<UINT>(window.ClosedExit));
}

void HandlePendingMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    EndIfClosed();
  }
  EndIfClosed();
}

void HandleNextMessage() {
  MSG msg;
  if (GetMessageW(&msg, nullptr, 0, 0) <= 0) ExitProcess(static_cast<UINT>(window.ClosedExit));
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
  EndIfClosed();
}

bool RegisterClasses(HINSTANCE instance) {
  WNDCLASSW frame{};
  frame.lpfnWndProc = FrameProcedure;
  frame.hInstance = instance;
  frame.hCursor = LoadCursor(nullptr, IDC_ARROW);
  frame.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  frame.lpszClassName = kFrameClass;
  WNDCLASSW screen{};
  screen.lpfnWndProc = ScreenProcedure;
  screen.hInstance = instance;
  screen.hCursor = LoadCursor(nullptr, IDC_IBEAM);
  screen.lpszClassName = kScreenClass;
  return RegisterClassW(&frame) != 0 && RegisterClassW(&screen) != 0;
}

std::wstring Wide(std::string_view text) {
  std::wstring wide(text.size(), L' ');
  int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                              static_cast<int>(wide.size()));
  wide.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return wide;
}

}  // namespace

bool OpenConsoleWindow(std::string_view title, int closedExit) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!RegisterClasses(instance)) return false;
  window.ClosedExit = closedExit;
  window.Font = static_cast<HFONT>(GetStockObject(OEM_FIXED_FONT));
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, window.Font);
  TEXTMETRICW metrics;
  if (GetTextMetricsW(dc, &metrics)) {
    window.CellWidth = metrics.tmAveCharWidth;
    window.CellHeight = metrics.tmHeight;
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  ClearScreenBuffer(window.Text);
  window.Frame = CreateWindowW(kFrameClass, Wide(title).c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  if (window.Frame == nullptr) return false;
  RECT client;
  GetClientRect(window.Frame, &client);
  window.Screen = CreateWindowW(kScreenClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom,
                                window.Frame, nullptr, instance, nullptr);
  ShowWindow(window.Frame, SW_SHOWNORMAL);
  UpdateWindow(window.Frame);
  SetFocus(window.Screen);
  HandlePendingMessages();
  return window.Screen != nullptr;
}

void SetConsoleWindowTitle(std::string_view title) {
  if (window.Frame) SetWindowTextW(window.Frame, Wide(title).c_str());
}

void WriteConsoleWindow(std::string_view text) {
  PutScreenText(window.Text, text);
  Repaint();
  HandlePendingMessages();
}

std::string ReadConsoleWindowLine(std::size_t maximum) {
  window.Line.clear();
  window.Maximum = maximum;
  window.LineDone = false;
  window.Reading = true;
  while (!window.LineDone) HandleNextMessage();
  window.Reading = false;
  return window.Line;
}

void CloseConsoleWindow() {
  if (window.Frame == nullptr) return;
  HWND frame = window.Frame;
  window.ClosedExit = 0;
  DestroyWindow(frame);
  window.Closed = false;
}

bool AskOkCancel(std::string_view caption, std::string_view text) {
  return MessageBoxA(GetActiveWindow(), std::string(text).c_str(), std::string(caption).c_str(),
                     MB_OKCANCEL | MB_ICONINFORMATION) == IDOK;
}

void ShowMessage(std::string_view caption, std::string_view text) {
  MessageBoxA(GetActiveWindow(), std::string(text).c_str(), std::string(caption).c_str(), MB_OK | MB_ICONINFORMATION);
}

}  // namespace tav
