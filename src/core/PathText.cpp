#include "PathText.h"

namespace {
constexpr char kBackslash = '\\';

void StripTrailingBackslashes(std::string& text) {
  while (!text.empty() && text.back() == kBackslash) text.pop_back();
}
}  // namespace

std::string CopyPathTrim(std::string_view source) {
  std::string copy(source);
  if (copy.size() > 3) StripTrailingBackslashes(copy);
  return copy;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path;
  path.reserve(folder.size() + 1 + name.size());
  path.append(folder).append(1, kBackslash).append(name);
  return path;
}

std::string SwapExtension(std::string_view path, std::string_view ending) {
  std::string swapped(path.substr(0, path.size() < 4 ? 0 : path.size() - 4));
  swapped.append(ending);
  return swapped;
}

void TrimPathSeparators(std::string& text) { StripTrailingBackslashes(text); }

std::string FolderOfModulePath(std::string_view modulePath) {
  const auto cut = modulePath.rfind(kBackslash);
  if (cut == std::string_view::npos) return std::string(modulePath);
  return std::string(modulePath.substr(0, cut));
}

std::string TemporaryPathOf(std::string_view path) {
  std::string temporary(path);
  const auto dot = temporary.rfind('.');
  if (dot == std::string::npos || temporary.find(kBackslash, dot) != std::string::npos) return temporary + "~";
  for (auto i = dot + 1; i < temporary.size(); ++i) temporary[i] = '~';
  return temporary;
}
