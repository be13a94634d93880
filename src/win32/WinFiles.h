#pragma once
// The file seam on the ANSI Windows file functions: paths are texts in the
// system code page, exactly as scenery.cfg and the folder field hold them.
#include "FileSeam.h"

class TWinFiles : public IFiles {
 public:
  bool Exists(const std::string& path) override;
  bool IsReadOnly(const std::string& path) override;
  bool SetArchiveOnly(const std::string& path) override;
  bool Copy(const std::string& from, const std::string& to) override;
  ReadResult Read(const std::string& path, std::string& bytes) override;
  bool Replace(const std::string& path, std::string_view bytes) override;
  MatchResult AnyMatch(const std::string& pattern) override;
  bool Remove(const std::string& path) override;
};
