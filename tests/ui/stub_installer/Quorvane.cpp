// A stand-in for the vendor's facility-data installer, built for the
// end-to-end tests. It appends how it was started to Quorvane.log beside
// itself and exits at once. One record per start, UTF-8, three lines:
//   args <its command line after its own name>
//   cwd <its working folder>
//   end
#include <windows.h>

#include <string>

namespace {

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                    nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring OwnFolder() {
  wchar_t path[32768];
  const DWORD length = GetModuleFileNameW(nullptr, path, 32768);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L'\\'));
}

std::wstring WorkingFolder() {
  wchar_t path[32768];
  const DWORD length = GetCurrentDirectoryW(32768, path);
  return std::wstring(path, length);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR arguments, int) {
  const std::string record =
      "args " + Utf8(arguments) + "\r\ncwd " + Utf8(WorkingFolder()) + "\r\nend\r\n";
  // Appended in one write, so that a reader never sees half a record.
  HANDLE log = CreateFileW((OwnFolder() + L"\\Quorvane.log").c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (log == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  const BOOL ok = WriteFile(log, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
  CloseHandle(log);
  return ok && written == record.size() ? 0 : 1;
}
