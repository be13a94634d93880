/*
 * Builds the per-test world behind Sandbox: a temporary folder tree and a list of RegistrySnapshot
 * objects, one for each registry place the programs read. The constructor snapshots the locale and
 * display-scale values and every product key, then deletes the product keys, so each test starts
 * with none of them. The setters then write only what a test asks for, and all of them write to
 * snapshotted places. Destroying the Sandbox destroys the snapshots, which put each place back,
 * and then removes the folder tree.
 */
#include "Sandbox.h"

#include <stdexcept>

#include "DiskFiles.h"

namespace ui {

// This is the same path as the third entry of kProductKeys, so whatever SetAddonKey writes is
// snapshotted and put back along with the product keys.
const wchar_t* const kAddonKey = L"Software\\Mirtaval\\ZPN\\Dovrel4";

namespace {

const wchar_t* const kLocaleKey = L"Control Panel\\International";
const wchar_t* const kLocaleValue = L"Locale";
// The display scale a program started afterwards sees (Wine reads it at a
// process's start).
const wchar_t* const kDesktopKey = L"Control Panel\\Desktop";
const wchar_t* const kLogPixelsValue = L"LogPixels";

// HKLM keys the programs read; tests start with none of them.
const wchar_t* const kProductKeys[] = {
    L"Software\\Microsoft\\Microsoft Games\\Flight Simulator\\8.0",
    L"Software\\Microsoft\\Microsoft Games\\Flight Simulator\\9.0",
    L"Software\\Mirtaval\\ZPN\\Dovrel4",
    L"Software\\Mirtaval\\ZPN\\Dovrel3",
    L"Software\\Just Flight\\Just Flight Traffic 2005 v1.00",
};

// Every write below goes through this check, so a failed registry call stops the test with the
// call's name and status code.
void Check(LSTATUS status, const char* what) {
  if (status != ERROR_SUCCESS)
    throw std::runtime_error(std::string(what) + " failed, error " + std::to_string(status));
}

bool KeyExists(HKEY root, const std::wstring& path) {
  HKEY key;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

struct Value {
  std::wstring name;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

// Asks for the size first, then reads into a buffer of that size. A missing value gives nullopt,
// while a failure on the second read throws. The buffer is trimmed to the size the second call
// reports.
std::optional<Value> ReadValue(HKEY key, const wchar_t* name) {
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
    return std::nullopt;
  Value v{name, type, std::vector<BYTE>(size)};
  Check(RegQueryValueExW(key, name, nullptr, &type, v.data.data(), &size), "RegQueryValueExW");
  v.data.resize(size);
  return v;
}

void WriteValue(HKEY key, const Value& v) {
  Check(RegSetValueExW(key, v.name.c_str(), 0, v.type, v.data.data(),
                       static_cast<DWORD>(v.data.size())),
        "RegSetValueExW");
}

// Stores the text as UTF-16 bytes including the terminating zero: "abc" gives (3 + 1) * 2 = 8
// bytes. The type lets a test store the same bytes under a type other than REG_SZ.
Value TextValue(const wchar_t* name, const std::wstring& text, DWORD type = REG_SZ) {
  const auto* bytes = reinterpret_cast<const BYTE*>(text.c_str());
  return {name, type, std::vector<BYTE>(bytes, bytes + (text.size() + 1) * sizeof(wchar_t))};
}

// Opens (creating if needed) a key for writing.
class WritableKey {
 public:
  // RegCreateKeyExW opens an existing key or creates it along with any missing parents, so a
  // setter never needs the key beforehand.
  WritableKey(HKEY root, const std::wstring& path) {
    Check(RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                          nullptr),
          "RegCreateKeyExW");
  }
  ~WritableKey() { RegCloseKey(key_); }
  HKEY get() const { return key_; }

 private:
  HKEY key_{};
};

// An absent key is not an error, so this can run on keys that may or may not be there.
// RegDeleteKeyW then removes the key itself if it is still present, and its result is ignored.
void DeleteTree(HKEY root, const std::wstring& path) {
  const LSTATUS s = RegDeleteTreeW(root, path.c_str());
  if (s != ERROR_SUCCESS && s != ERROR_FILE_NOT_FOUND) Check(s, "RegDeleteTreeW");
  RegDeleteKeyW(root, path.c_str());
}

}  // namespace

// Remembers one registry place (a whole key with its values, or a single
// value) and puts it back on destruction. Keys the programs read have no
// subkeys, so values are all there is to keep. Parent keys that the test
// creates on the way are removed again.
class RegistrySnapshot {
 public:
  // Whole key.
  RegistrySnapshot(HKEY root, std::wstring path) : root_(root), path_(std::move(path)) {
    existed_ = KeyExists(root_, path_);
    if (existed_) {
      HKEY key;
      Check(RegOpenKeyExW(root_, path_.c_str(), 0, KEY_READ, &key), "RegOpenKeyExW");
      // Enumerates by index until RegEnumValueW fails, which includes running past the last value.
      // nameLen is reset on each round because the call overwrites it.
      for (DWORD i = 0;; ++i) {
        wchar_t name[16384];
        DWORD nameLen = 16384;
        if (RegEnumValueW(key, i, name, &nameLen, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
          break;
        if (auto v = ReadValue(key, name)) values_.push_back(*v);
      }
      RegCloseKey(key);
    }
    // The topmost ancestor that does not exist yet goes again at restore.
    for (size_t pos = path_.find(L'\\'); pos != std::wstring::npos;
         pos = path_.find(L'\\', pos + 1)) {
      // Prefixes are tried shortest first. For "A\B\C\D" with A\B present and A\B\C absent, A\B\C
      // is recorded, and deleting it at restore removes everything beneath it. If the key itself
      // existed, all of its ancestors did too, and nothing is recorded.
      const std::wstring ancestor = path_.substr(0, pos);
      if (!KeyExists(root_, ancestor)) {
        createdAncestor_ = ancestor;
        break;
      }
    }
  }

  // A single value of an existing key.
  RegistrySnapshot(HKEY root, std::wstring path, std::wstring valueName)
      : root_(root), path_(std::move(path)), valueName_(std::move(valueName)) {
    WritableKey key(root_, path_);
    if (auto v = ReadValue(key.get(), valueName_->c_str())) values_.push_back(*v);
  }

  ~RegistrySnapshot() {
    try {
      // A single-value snapshot restores only that value, writing back its old bytes or deleting
      // it if it was absent; it returns before the whole-key path.
      if (valueName_) {
        WritableKey key(root_, path_);
        if (values_.empty())
          RegDeleteValueW(key.get(), valueName_->c_str());
        else
          WriteValue(key.get(), values_.front());
        return;
      }
      // Deletes first and then recreates the key with the recorded values, so values a test added
      // never survive.
      DeleteTree(root_, path_);
      if (!createdAncestor_.empty()) DeleteTree(root_, createdAncestor_);
      if (existed_) {
        WritableKey key(root_, path_);
        for (const auto& v : values_) WriteValue(key.get(), v);
      }
    } catch (...) {
      // A destructor must not throw; the next Sandbox starts from a clean slate anyway.
    }
  }

 private:
  HKEY root_;
  std::wstring path_;
  std::optional<std::wstring> valueName_;
  bool existed_ = false;
  std::vector<Value> values_;
  std::wstring createdAncestor_;
};

// Locale and display scale are kept as single values, which leaves the rest of those user keys
// alone. Each product key is snapshotted whole before it is deleted, so the deletion itself is
// undone at destruction.
Sandbox::Sandbox() {
  snapshots_.push_back(std::make_unique<RegistrySnapshot>(HKEY_CURRENT_USER, kLocaleKey,
                                                          kLocaleValue));
  // Put back by the destructor, which also runs when a test fails or throws.
  snapshots_.push_back(std::make_unique<RegistrySnapshot>(HKEY_CURRENT_USER, kDesktopKey, kLogPixelsValue));
  for (const wchar_t* key : kProductKeys) {
    snapshots_.push_back(std::make_unique<RegistrySnapshot>(HKEY_LOCAL_MACHINE, key));
    DeleteTree(HKEY_LOCAL_MACHINE, key);
  }

  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  // The process id plus a counter shared by all Sandboxes keeps parallel test processes and
  // successive sandboxes apart; for example, "tessmo-ui-1234-3" is the third sandbox of process
  // 1234. DeleteFolderTree clears a leftover folder of that name.
  static unsigned counter = 0;
  root_ = std::wstring(temp) + L"tessmo-ui-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
          std::to_wstring(++counter);
  DeleteFolderTree(root_);
  simulatorFolder_ = root_ + L"\\Flight Simulator";
  addonFolder_ = root_ + L"\\Harvolen4";
  // CreateDirectoryW creates no parents and fails on an existing folder, so the root must come
  // first.
  for (const auto& folder : {root_, simulatorFolder_, addonFolder_})
    if (!CreateDirectoryW(folder.c_str(), nullptr))
      throw std::runtime_error("cannot create the sandbox folder " + std::to_string(GetLastError()));
}

Sandbox::~Sandbox() {
  snapshots_.clear();
  DeleteFolderTree(root_);
}

const std::wstring& Sandbox::ProgramFolder() {
  if (programFolder_.empty()) {
    const std::wstring folder = root_ + L"\\Program";
    if (!CreateDirectoryW(folder.c_str(), nullptr))
      throw std::runtime_error("cannot create the program folder " + std::to_string(GetLastError()));
    programFolder_ = folder;
  }
  return programFolder_;
}

std::wstring Sandbox::CopyProgram(Edition edition) {
  const std::wstring& exe = ProgramPath(edition);
  // find_last_of finds the last separator and substr keeps it, so the result is the folder plus
  // "\name.exe". A path with no separator makes substr throw std::out_of_range.
  const std::wstring copy = ProgramFolder() + exe.substr(exe.find_last_of(L"\\/"));
  if (!CopyFileW(exe.c_str(), copy.c_str(), FALSE))
    throw std::runtime_error("cannot copy the program " + std::to_string(GetLastError()));
  return copy;
}

void Sandbox::SetLocale(const std::wstring& text) {
  WritableKey key(HKEY_CURRENT_USER, kLocaleKey);
  WriteValue(key.get(), TextValue(kLocaleValue, text));
}

void Sandbox::SetLocaleDword(DWORD value) {
  WritableKey key(HKEY_CURRENT_USER, kLocaleKey);
  Check(RegSetValueExW(key.get(), kLocaleValue, 0, REG_DWORD, reinterpret_cast<BYTE*>(&value),
                       sizeof value),
        "RegSetValueExW");
}

void Sandbox::RemoveLocale() {
  WritableKey key(HKEY_CURRENT_USER, kLocaleKey);
  RegDeleteValueW(key.get(), kLocaleValue);
}

void Sandbox::UseDpi(int dpi) {
  WritableKey key(HKEY_CURRENT_USER, kDesktopKey);
  const DWORD value = static_cast<DWORD>(dpi);
  Check(RegSetValueExW(key.get(), kLogPixelsValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value),
        "RegSetValueExW");
}

void Sandbox::UseLanguage(Language language) {
  SetLocale(language == Language::Japanese ? L"00000411" : L"00000409");
}

const wchar_t* SimulatorKey(Edition edition) {
  return edition == Edition::Fs2002 ? kProductKeys[0] : kProductKeys[1];
}

// The key is created even when exePath is nullopt, which is how a test gets the key without its
// value.
void Sandbox::SetSimulatorKey(Edition edition, const std::optional<std::wstring>& exePath,
                              DWORD type) {
  WritableKey key(HKEY_LOCAL_MACHINE, SimulatorKey(edition));
  if (exePath) WriteValue(key.get(), TextValue(L"EXE Path", *exePath, type));
}

void Sandbox::SetAddonKey(const std::optional<std::wstring>& path, DWORD type) {
  WritableKey key(HKEY_LOCAL_MACHINE, kAddonKey);
  if (path) WriteValue(key.get(), TextValue(L"Path", *path, type));
}

void Sandbox::RemoveAddonKey() { DeleteTree(HKEY_LOCAL_MACHINE, kAddonKey); }

// The temporary WritableKey creates the key and closes it at once, leaving an empty key whose
// presence is all that is set up.
void Sandbox::SetPreviousProductKey() { WritableKey key(HKEY_LOCAL_MACHINE, kProductKeys[3]); }
void Sandbox::SetTrafficKey() { WritableKey key(HKEY_LOCAL_MACHINE, kProductKeys[4]); }

void Sandbox::InstallBoth(Edition edition, Language language) {
  UseLanguage(language);
  SetAddonKey(AddonFolder());
  SetSimulatorKey(edition, SimulatorFolder() + L"\\");
}

}  // namespace ui
