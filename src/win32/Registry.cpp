#include "Registry.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "toolkit/Utf.h"

namespace {

const char* const FSKeyTable[] = {
    "Software\\Microsoft\\Microsoft Games\\Flight Simulator\\9.0",
    "Software\\Microsoft\\Microsoft Games\\Flight Simulator\\8.0",
};
const char* const kAddonKey = "Software\\Mirtaval\\ZPN\\Dovrel4";
const char* const kPreviousProductKey = "Software\\Mirtaval\\ZPN\\Dovrel3";
const char* const kTrafficKey = "Software\\Just Flight\\Just Flight Traffic 2005 v1.00";
const char* const kInternationalKey = "Control Panel\\International";

// A key opened read-only, closed when it goes out of scope.
class ReadOnlyKey {
 public:
  ReadOnlyKey(HKEY root, const char* path) {
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &key_) != ERROR_SUCCESS) key_ = nullptr;
  }
  ~ReadOnlyKey() {
    if (key_) RegCloseKey(key_);
  }
  ReadOnlyKey(const ReadOnlyKey&) = delete;
  ReadOnlyKey& operator=(const ReadOnlyKey&) = delete;

  bool IsOpen() const { return key_ != nullptr; }

  // A missing value reads as the empty text, like one of size 0. Read as
  // UTF-16, the registry's own form: the ANSI read would put "?" in place of a
  // character the code page cannot hold, and nobody could tell.
  std::wstring ReadText(const wchar_t* name) const {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key_, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
    std::vector<BYTE> data(size);
    LONG result = ERROR_MORE_DATA;
    while (result == ERROR_MORE_DATA) {
      // The value may grow between the two queries; take it at its new size.
      data.resize(size);
      result = RegQueryValueExW(key_, name, nullptr, &type, data.empty() ? nullptr : data.data(), &size);
    }
    if (result != ERROR_SUCCESS) return {};
    std::wstring text(size / sizeof(wchar_t), L'\0');
    if (!text.empty()) std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
    return RegistryValueText(type, text, NarrowAnsi(name));
  }

 private:
  HKEY key_ = nullptr;
};

bool ReadPath(const char* keyPath, const wchar_t* valueName, std::wstring& path) {
  ReadOnlyKey key(HKEY_LOCAL_MACHINE, keyPath);
  if (!key.IsOpen()) return false;
  path = key.ReadText(valueName);
  return true;
}

bool KeyExists(const char* keyPath) { return ReadOnlyKey(HKEY_LOCAL_MACHINE, keyPath).IsOpen(); }

}  // namespace

bool IsJapaneseLocale() {
  ReadOnlyKey key(HKEY_CURRENT_USER, kInternationalKey);
  if (!key.IsOpen()) return false;
  // Only an exact byte form can equal the setting: no look-alike digits.
  std::string locale;
  return NarrowAnsiExactly(key.ReadText(L"Locale"), locale) && IsJapaneseLocaleText(locale);
}

bool GetFSPath(std::wstring& path, int row) { return ReadPath(FSKeyTable[row], L"EXE Path", path); }

bool GetAddonPath(std::wstring& path) { return ReadPath(kAddonKey, L"Path", path); }

bool IsPreviousProductInstalled() { return KeyExists(kPreviousProductKey); }

bool IsTrafficInstalled() { return KeyExists(kTrafficKey); }
