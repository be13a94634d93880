#include "RegistryText.h"

std::string RegistryValueText(std::uint32_t type, std::string_view data, std::string_view valueName) {
  if (data.empty()) return {};
  if (type != kRegSz && type != kRegExpandSz)
    throw ERegistryException("Invalid data type for '" + std::string(valueName) + "'");
  return std::string(data.substr(0, data.find('\0')));
}

bool IsJapaneseLocaleText(std::string_view locale) { return locale == "00000411"; }
