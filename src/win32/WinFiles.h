#pragma once
// The file seam on the ANSI Windows file functions: paths are texts in the
// system code page, exactly as scenery.cfg and the folder field hold them.
#include <windows.h>

#include "FileSeam.h"

// The Windows calls behind TWinFiles, one pointer each. The programs use the
// system's own; a test puts in calls that fail the way a full disk, a denied
// access or another program's lock make them fail.
struct TWinFileCalls {
  decltype(&GetFileAttributesA) getFileAttributes = GetFileAttributesA;
  decltype(&GetFileAttributesExA) getFileAttributesEx = GetFileAttributesExA;
  decltype(&SetFileAttributesA) setFileAttributes = SetFileAttributesA;
  decltype(&CreateFileA) createFile = CreateFileA;
  decltype(&GetFileSizeEx) getFileSizeEx = GetFileSizeEx;
  decltype(&ReadFile) readFile = ReadFile;
  decltype(&WriteFile) writeFile = WriteFile;
  decltype(&SetEndOfFile) setEndOfFile = SetEndOfFile;
  decltype(&SetFileTime) setFileTime = SetFileTime;
  decltype(&FlushFileBuffers) flushFileBuffers = FlushFileBuffers;
  decltype(&CloseHandle) closeHandle = CloseHandle;
  decltype(&MoveFileExA) moveFileEx = MoveFileExA;
  decltype(&DeleteFileA) deleteFile = DeleteFileA;
  decltype(&FindFirstFileA) findFirstFile = FindFirstFileA;
  decltype(&FindNextFileA) findNextFile = FindNextFileA;
  decltype(&SetFilePointerEx) setFilePointerEx = SetFilePointerEx;
  // The wait between two tries of a step another program holds up.
  decltype(&Sleep) sleep = Sleep;
  // GetFinalPathNameByHandleW, looked up where the system has it (Vista on);
  // none on XP, which has neither links to files nor a VirtualStore.
  using FinalPathFunction = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);
  FinalPathFunction finalPathNameByHandle = SystemFinalPathFunction();

  static FinalPathFunction SystemFinalPathFunction();
};

class TWinFiles : public IFiles {
 public:
  explicit TWinFiles(const TWinFileCalls& calls = {}) : calls_(calls) {}

  bool Exists(const std::string& path) override;
  bool IsReadOnly(const std::string& path) override;
  bool SetArchiveOnly(const std::string& path) override;
  bool Copy(const std::string& from, const std::string& to) override;
  bool CopyHeld(const std::string& from, std::string_view bytes, const std::string& to) override;
  ReadResult Read(const std::string& path, std::string& bytes, std::uint64_t limit, std::uint64_t& size) override;
  // Compares chunk by chunk as it reads.
  bool Holds(const std::string& path, std::string_view bytes) override;
  bool Replace(const std::string& path, std::string_view bytes) override;
  // Writes each piece to the temporary file as it comes.
  ReplaceResult ReplaceInPieces(const std::string& path,
                                const std::function<bool(const PutPiece&)>& content) override;
  MatchResult AnyMatch(const std::string& pattern) override;
  bool Remove(const std::string& path) override;
  bool CanRead(const std::string& path) override;
  Presence Look(const std::string& path) override;

 private:
  TWinFileCalls calls_;
};
