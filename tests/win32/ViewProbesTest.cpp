// What the probes read from Windows: the simulator's compatibility flags in
// the 64-bit view, per user and for the machine; the folders Windows
// virtualizes, both Program Files folders among them although a 32-bit
// program is told "(x86)" for each.
#include "ViewProbes.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "AsciiCase.h"

namespace {

const wchar_t kLayersKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers";

// A value under Layers for one program, removed again afterwards.
class LayersValue {
 public:
  LayersValue(HKEY root, const std::wstring& program, DWORD type, const void* data, DWORD size)
      : root_(root), program_(program) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(root, kLayersKey, 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, program.c_str(), 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  ~LayersValue() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root_, kLayersKey, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) return;
    RegDeleteValueW(key, program_.c_str());
    RegCloseKey(key);
  }
  LayersValue(const LayersValue&) = delete;
  LayersValue& operator=(const LayersValue&) = delete;

 private:
  HKEY root_;
  std::wstring program_;
};

TEST(ViewProbes, ReadsTheFlagsPerUserAndForTheMachine) {
  const std::string program =
      "C:\\Program Files (x86)\\Tessmo Probe " + std::to_string(GetCurrentProcessId()) + "\\fs9.exe";
  const std::wstring wide(program.begin(), program.end());
  const wchar_t perUser[] = L"~ RUNASADMIN";
  const wchar_t forMachine[] = L"~ WINXPSP3";
  const DWORD number = 2;
  {
    LayersValue user(HKEY_CURRENT_USER, wide, REG_SZ, perUser, sizeof perUser);
    LayersValue machine(HKEY_LOCAL_MACHINE, wide, REG_SZ, forMachine, sizeof forMachine);
    EXPECT_EQ(CompatibilityLayersOf(program), (std::vector<std::string>{"~ RUNASADMIN", "~ WINXPSP3"}));
    // Value names compare without regard to case, as the registry does.
    std::string otherCase = program;
    for (char& c : otherCase) c = FoldAscii(c);
    EXPECT_EQ(CompatibilityLayersOf(otherCase).size(), 2u);
    EXPECT_TRUE(CompatibilityLayersOf(program + "x").empty());
  }
  {
    // Not a text: no layers to read.
    LayersValue user(HKEY_CURRENT_USER, wide, REG_DWORD, &number, sizeof number);
    EXPECT_TRUE(CompatibilityLayersOf(program).empty());
  }
  EXPECT_TRUE(CompatibilityLayersOf(program).empty());
}

TEST(ViewProbes, FindsBothProgramFilesAndTheUsersVirtualStore) {
  const VirtualizedFolders folders = VirtualizedFoldersOfThisUser();
  auto has = [&](const std::string& root) {
    for (const auto& r : folders.roots)
      if (EqualIgnoringAsciiCase(r, root)) return true;
    return false;
  };
  EXPECT_TRUE(has("C:\\Program Files")) << "the 64-bit folder, which a 32-bit program is not told by its id";
  EXPECT_TRUE(has("C:\\Program Files (x86)"));
  EXPECT_TRUE(has("C:\\windows"));
  EXPECT_TRUE(has("C:\\ProgramData"));
  char localAppData[MAX_PATH] = {};
  ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, localAppData), S_OK);
  EXPECT_EQ(folders.virtualStore, std::string(localAppData) + "\\VirtualStore");
}

}  // namespace
