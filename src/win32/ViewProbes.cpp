#include "ViewProbes.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "SystemLibrary.h"
#include "toolkit/Utf.h"

namespace {

// Folder ids of SHGetFolderPathW; XP knows all of them.
constexpr int kProgramFiles = 0x0026;     // CSIDL_PROGRAM_FILES: "(x86)" for a 32-bit program on 64-bit Windows
constexpr int kProgramFilesX86 = 0x002a;  // CSIDL_PROGRAM_FILESX86
constexpr int kWindows = 0x0024;          // CSIDL_WINDOWS
constexpr int kCommonAppData = 0x0023;    // CSIDL_COMMON_APPDATA: ProgramData
constexpr int kLocalAppData = 0x001c;     // CSIDL_LOCAL_APPDATA

const wchar_t kLayersKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers";

// One piece of this process's token; false when Windows does not know it (XP).
template <typename Value>
bool TokenValue(HANDLE token, TOKEN_INFORMATION_CLASS kind, Value& value) {
  DWORD size = 0;
  return GetTokenInformation(token, kind, &value, sizeof value, &size) && size == sizeof value;
}

// A folder as an ANSI text without a trailing backslash; false when there is
// none or it has a character the code page cannot hold exactly.
bool AnsiFolder(std::wstring wide, std::string& folder) {
  while (wide.size() > 3 && wide.back() == L'\\') wide.pop_back();
  return !wide.empty() && NarrowAnsiExactly(wide, folder);
}

bool KnownFolder(int id, std::string& folder) {
  using GetFolderPath = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);
  static const auto getFolderPath = SystemFunctionAs<GetFolderPath>(L"shell32.dll", "SHGetFolderPathW");
  wchar_t buffer[MAX_PATH] = {};
  if (!getFolderPath || getFolderPath(nullptr, id, nullptr, 0, buffer) != S_OK) return false;
  return AnsiFolder(buffer, folder);
}

// A text value in the registry's 64-bit view (32-bit Windows has only the
// one view and ignores the flag); false when it is not set or is no text.
bool ReadText64(HKEY root, const wchar_t* keyPath, const std::wstring& name, std::wstring& text) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, keyPath, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) return false;
  DWORD type = 0, size = 0;
  LONG result = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size);
  std::vector<BYTE> data;
  // The value may grow between two queries; it is taken at its new size.
  while (result == ERROR_SUCCESS && data.size() != size) {
    data.resize(size);
    result = RegQueryValueExW(key, name.c_str(), nullptr, &type, data.empty() ? nullptr : data.data(), &size);
    if (result == ERROR_MORE_DATA) result = ERROR_SUCCESS;
  }
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  text.assign(size / sizeof(wchar_t), L'\0');
  if (!text.empty()) std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return true;
}

// A 32-bit program is told "Program Files (x86)" for both Program Files
// folders; the 64-bit one is named in the 64-bit view of the registry.
bool NativeProgramFiles(std::string& folder) {
  std::wstring text;
  return ReadText64(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion", L"ProgramFilesDir", text) &&
         AnsiFolder(text, folder);
}

}  // namespace

TokenState ThisProcessToken() {
  TokenState state;
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return state;
  TOKEN_ELEVATION elevation{};
  TOKEN_ELEVATION_TYPE type{};
  DWORD virtualization = 0;
  // Elevated with a split token: the user's other programs start limited.
  // Without one (UAC off, the built-in Administrator) nothing is virtualized
  // and every program sees the real files.
  state.elevated = TokenValue(token, TokenElevation, elevation) && elevation.TokenIsElevated &&
                   TokenValue(token, TokenElevationType, type) && type == TokenElevationTypeFull;
  state.virtualized = TokenValue(token, TokenVirtualizationEnabled, virtualization) && virtualization != 0;
  CloseHandle(token);
  return state;
}

VirtualizedFolders VirtualizedFoldersOfThisUser() {
  VirtualizedFolders folders;
  std::string folder;
  for (const int id : {kProgramFiles, kProgramFilesX86, kWindows, kCommonAppData}) {
    if (KnownFolder(id, folder)) folders.roots.push_back(folder);
  }
  if (NativeProgramFiles(folder)) folders.roots.push_back(folder);
  if (KnownFolder(kLocalAppData, folder)) folders.virtualStore = folder + "\\VirtualStore";
  return folders;
}

std::vector<std::string> CompatibilityLayersOf(const std::string& program) {
  std::vector<std::string> layers;
  const std::wstring name = WidenAnsi(program);
  std::wstring text;
  // Set with the shell's Compatibility tab, per user or for all users. The
  // words are plain ASCII; anything else in the text is no word looked for.
  for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    if (ReadText64(root, kLayersKey, name, text)) layers.push_back(NarrowAnsi(text));
  }
  return layers;
}

TViewProbes WindowsViewProbes() { return {ThisProcessToken, VirtualizedFoldersOfThisUser, CompatibilityLayersOf}; }
