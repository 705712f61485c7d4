// Reads the text of a running tavwin from outside, as a screen reader
// would: the TavScreen child of the window with the given title answers
// WM_GETTEXT. Built for the tests only.
//
//   screen_probe TITLE                    prints the screen's text
//   screen_probe TITLE TEXT [SECONDS]     waits until the screen holds TEXT
//                                         (60 seconds unless told), prints
//                                         the screen, exit 1 on time-out
//   screen_probe -box TITLE               prints the text of the message box
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::wstring Wide(const char* text) {
  int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring wide(n > 0 ? n - 1 : 0, L' ');
  if (n > 1) MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), n);
  return wide;
}

std::string Utf8(const std::wstring& text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n : 0, ' ');
  if (n > 0)
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

bool ScreenText(const std::wstring& title, std::wstring& text) {
  HWND frame = FindWindowW(nullptr, title.c_str());
  HWND screen = frame ? FindWindowExW(frame, nullptr, L"TavScreen", nullptr) : nullptr;
  if (!screen) return false;
  LRESULT length = SendMessageW(screen, WM_GETTEXTLENGTH, 0, 0);
  text.assign(static_cast<std::size_t>(length) + 1, L'\0');
  LRESULT got = SendMessageW(screen, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(got));
  return true;
}

BOOL CALLBACK CollectStatic(HWND child, LPARAM into) {
  wchar_t name[32];
  if (GetClassNameW(child, name, 32) && lstrcmpiW(name, L"Static") == 0) {
    wchar_t text[1024];
    if (GetWindowTextW(child, text, 1024) > 0) *reinterpret_cast<std::wstring*>(into) += text;
  }
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (std::string(argv[1]) == "-box" && argc > 2) {
    HWND box = FindWindowW(nullptr, Wide(argv[2]).c_str());
    if (!box) return 1;
    std::wstring text;
    EnumChildWindows(box, CollectStatic, reinterpret_cast<LPARAM>(&text));
    std::fputs(Utf8(text).c_str(), stdout);
    return 0;
  }
  std::wstring title = Wide(argv[1]);
  std::wstring wanted = argc > 2 ? Wide(argv[2]) : std::wstring();
  DWORD limit = (argc > 3 ? std::atoi(argv[3]) : 60) * 1000;
  DWORD start = GetTickCount();
  std::wstring text;
  for (;;) {
    bool found = ScreenText(title, text);
    if (found && (argc <= 2 || text.find(wanted) != std::wstring::npos)) break;
    if (GetTickCount() - start > limit) {
      std::fputs(Utf8(text).c_str(), stdout);
      return 1;
    }
    // The screen changes when tavwin writes; it is asked again shortly.
    Sleep(50);
  }
  std::fputs(Utf8(text).c_str(), stdout);
  return 0;
}
