#include "Registry.h"

#include <windows.h>

#include <vector>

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

  // A missing value reads as the empty text, like one of size 0.
  std::string ReadText(const char* name) const {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key_, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
    std::vector<BYTE> data(size);
    LONG result = ERROR_MORE_DATA;
    while (result == ERROR_MORE_DATA) {
      // The value may grow between the two queries; take it at its new size.
      data.resize(size);
      result = RegQueryValueExA(key_, name, nullptr, &type, data.empty() ? nullptr : data.data(), &size);
    }
    if (result != ERROR_SUCCESS) return {};
    return RegistryValueText(type, std::string_view(reinterpret_cast<const char*>(data.data()), size), name);
  }

 private:
  HKEY key_ = nullptr;
};

bool ReadPath(const char* keyPath, const char* valueName, std::string& path) {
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
  return IsJapaneseLocaleText(key.ReadText("Locale"));
}

bool GetFSPath(std::string& path, int row) { return ReadPath(FSKeyTable[row], "EXE Path", path); }

bool GetAddonPath(std::string& path) { return ReadPath(kAddonKey, "Path", path); }

bool IsPreviousProductInstalled() { return KeyExists(kPreviousProductKey); }

bool IsTrafficInstalled() { return KeyExists(kTrafficKey); }
