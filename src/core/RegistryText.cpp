/*
 * Turns raw registry data into text for narrow and UTF-16 reads through one template, which checks
 * the type before cutting at the first NUL.
 */
#include "RegistryText.h"

namespace {
template <class Char>
std::basic_string<Char> ValueText(std::uint32_t type, std::basic_string_view<Char> data, std::string_view valueName) {
  if (data.empty()) return {};
  if (type != kRegSz && type != kRegExpandSz)
    throw ERegistryException("Invalid data type for '" + std::string(valueName) + "'");
  // With no NUL present, find gives npos and substr keeps the whole data.
  return std::basic_string<Char>(data.substr(0, data.find(Char(0))));
}
}  // namespace

std::string RegistryValueText(std::uint32_t type, std::string_view data, std::string_view valueName) {
  return ValueText(type, data, valueName);
}

std::wstring RegistryValueText(std::uint32_t type, std::wstring_view data, std::string_view valueName) {
  return ValueText(type, data, valueName);
}

bool IsJapaneseLocaleText(std::string_view locale) { return locale == "00000411"; }
