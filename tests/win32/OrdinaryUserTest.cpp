// Windows refuses to overwrite or delete a read-only file, even for an
// administrator. Wine run as root does not refuse (root writes through the
// missing write permission), and then every test of read-only handling
// passes whether or not the programs are right: this proves that the tests
// run Wine as an ordinary user.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ScratchFolder.h"

namespace {

struct RefusedCall {
  const char* name;
  // Tries the call on the read-only file; returns whether it succeeded.
  std::function<bool(const std::string& readOnly, const std::string& other)> attempt;
};

std::ostream& operator<<(std::ostream& out, const RefusedCall& c) { return out << c.name; }

bool MakeFile(const std::string& path, const char* content) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, content, static_cast<DWORD>(strlen(content)), &written, nullptr);
  CloseHandle(file);
  return ok;
}

std::string Content(const std::string& path) {
  std::string bytes;
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<cannot be read>";
  char buffer[64];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

class ReadOnlyFile : public ::testing::TestWithParam<RefusedCall> {};

TEST_P(ReadOnlyFile, IsRefusedWithAccessDenied) {
  ScratchFolder folder("ordinary-user");
  const std::string readOnly = folder.path() + "\\read-only.txt";
  const std::string other = folder.path() + "\\other.txt";
  ASSERT_TRUE(MakeFile(readOnly, "old"));
  ASSERT_TRUE(MakeFile(other, "new"));
  ASSERT_TRUE(SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));

  SetLastError(ERROR_SUCCESS);
  const bool succeeded = GetParam().attempt(readOnly, other);
  const DWORD error = GetLastError();
  EXPECT_FALSE(succeeded) << "a read-only file was changed: Wine runs as root";
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(Content(readOnly), "old");
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ReadOnlyFile,
    ::testing::Values(
        RefusedCall{"CreateAlways",
                    [](const std::string& readOnly, const std::string&) {
                      const HANDLE file = CreateFileA(readOnly.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                                      FILE_ATTRIBUTE_NORMAL, nullptr);
                      if (file == INVALID_HANDLE_VALUE) return false;
                      CloseHandle(file);
                      return true;
                    }},
        RefusedCall{"OpenForWriting",
                    [](const std::string& readOnly, const std::string&) {
                      const HANDLE file =
                          CreateFileA(readOnly.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
                      if (file == INVALID_HANDLE_VALUE) return false;
                      CloseHandle(file);
                      return true;
                    }},
        RefusedCall{"Delete",
                    [](const std::string& readOnly, const std::string&) {
                      return DeleteFileA(readOnly.c_str()) != FALSE;
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
