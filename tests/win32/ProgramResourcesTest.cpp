// What keeps the programs seeing the simulator's own files (see the comments
// in src/win32/resources): Windows takes a legacy program whose file name or
// version texts hold "setup", "install" or "update" for an installer and
// elevates it, and an elevated program, like one whose manifest asks for an
// execution level, is not virtualized. Checked on the built programs, given
// on the command line. Also the manifest's list of the Windows versions the
// programs were made for, without which Windows runs them as for Vista.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::wstring> programs;

// A Unix path (as CMake gives it) as Wine's drive Z: shows it.
std::wstring WindowsPath(std::wstring path) {
  if (!path.empty() && path[0] == L'/') path = L"Z:" + path;
  std::replace(path.begin(), path.end(), L'/', L'\\');
  return path;
}

// The raw bytes of one resource of the program; empty when it has none.
std::string ResourceBytes(const std::wstring& program, const wchar_t* type, const wchar_t* name) {
  HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) {
    ADD_FAILURE() << "cannot load the resources of the program, error " << GetLastError();
    return {};
  }
  std::string bytes;
  if (HRSRC found = FindResourceW(module, name, type))
    if (HGLOBAL loaded = LoadResource(module, found))
      bytes.assign(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, found));
  FreeLibrary(module);
  return bytes;
}

// The version resource is a tree of UTF-16 keys and texts between binary
// fields; read as UTF-16 and folded to lower case, every text is in it.
std::wstring FoldedUtf16(const std::string& bytes) {
  std::wstring text(bytes.size() / 2, L'\0');
  std::copy(bytes.data(), bytes.data() + text.size() * 2, reinterpret_cast<char*>(text.data()));
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

// The manifest without its comments, folded to lower case: its own comment
// names what it leaves out.
std::string ManifestWithoutComments(std::string text) {
  for (std::size_t open; (open = text.find("<!--")) != std::string::npos;) {
    const std::size_t close = text.find("-->", open);
    text.erase(open, close == std::string::npos ? std::string::npos : close + 3 - open);
  }
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

const wchar_t* const kInstallerWords[] = {L"setup", L"install", L"update"};

class ProgramResources : public ::testing::TestWithParam<std::wstring> {};

TEST_P(ProgramResources, NoInstallerWordInTheFileNameOrTheVersionTexts) {
  const std::wstring program = GetParam();
  std::wstring name = program.substr(program.find_last_of(L'\\') + 1);
  for (wchar_t& c : name) c = static_cast<wchar_t>(std::towlower(c));
  const std::wstring version = FoldedUtf16(ResourceBytes(program, RT_VERSION, MAKEINTRESOURCEW(VS_VERSION_INFO)));
  // Read as it should be: the texts are there.
  ASSERT_NE(version.find(L"originalfilename"), std::wstring::npos) << "no version texts found";
  ASSERT_NE(version.find(name), std::wstring::npos) << "the version texts do not name the program";
  for (const wchar_t* word : kInstallerWords) {
    EXPECT_EQ(name.find(word), std::wstring::npos) << "the file name holds an installer word";
    EXPECT_EQ(version.find(word), std::wstring::npos) << "the version texts hold an installer word";
  }
}

TEST_P(ProgramResources, TheManifestAsksForNoExecutionLevel) {
  const std::string manifest =
      ManifestWithoutComments(ResourceBytes(GetParam(), RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID));
  ASSERT_NE(manifest.find("<assembly"), std::string::npos) << "no manifest found";
  EXPECT_EQ(manifest.find("requestedexecutionlevel"), std::string::npos);
  EXPECT_EQ(manifest.find("trustinfo"), std::string::npos);
}

// The Id of every supportedOS element inside the compatibility section.
std::set<std::string> SupportedOsIds(const std::string& manifest) {
  std::set<std::string> ids;
  const std::size_t begin = manifest.find("<compatibility xmlns=\"urn:schemas-microsoft-com:compatibility.v1\">");
  const std::size_t end = manifest.find("</compatibility>");
  if (begin == std::string::npos || end == std::string::npos || end < begin) return ids;
  const std::string section = manifest.substr(begin, end - begin);
  const std::string element = "<supportedos id=\"";
  for (std::size_t at = section.find(element); at != std::string::npos; at = section.find(element, at + 1)) {
    const std::size_t open = at + element.size();
    ids.insert(section.substr(open, section.find('"', open) - open));
  }
  return ids;
}

TEST_P(ProgramResources, TheManifestNamesEveryWindowsFromVistaOn) {
  const std::string manifest =
      ManifestWithoutComments(ResourceBytes(GetParam(), RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID));
  ASSERT_NE(manifest.find("<assembly"), std::string::npos) << "no manifest found";
  // Microsoft's identifiers of each version; a mistyped one names no Windows.
  const std::set<std::string> expected = {
      "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  // Vista
      "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
      "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
      "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
      "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
  };
  EXPECT_EQ(SupportedOsIds(manifest), expected);
  EXPECT_NE(manifest.find("<application>", manifest.find("<compatibility")), std::string::npos)
      << "supportedOS belongs in the compatibility section's application element";
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramResources, ::testing::ValuesIn(programs),
                         [](const auto& info) { return "program" + std::to_string(info.index); });

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // Before the suites are instantiated, which happens in InitGoogleTest.
  for (int i = 1; i < argc; ++i)
    if (std::wstring(argv[i]).rfind(L"--", 0) != 0) programs.push_back(WindowsPath(argv[i]));
  ::testing::InitGoogleTest(&argc, argv);
  if (programs.empty()) {
    fprintf(stderr, "usage: program_resources_tests PROGRAM.exe...\n");
    return 2;
  }
  return RUN_ALL_TESTS();
}
