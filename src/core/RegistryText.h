#pragma once
// The rules by which the tool reads registry values as texts, apart from the
// registry itself so that they can be checked anywhere.
#include <cstdint>
#include <string>
#include <string_view>

#include "ToolError.h"

// A registry value of a type the tool cannot read as text. It is not caught by
// the lookups: at start-up it reaches the application's last-resort report,
// which shows its message.
class ERegistryException : public EToolError {
 public:
  using EToolError::EToolError;
};

// Registry value types, as winnt.h numbers them.
constexpr std::uint32_t kRegSz = 1;
constexpr std::uint32_t kRegExpandSz = 2;

// The text of a value read with its type and raw bytes. An empty value is the
// empty text whatever its type; REG_SZ and REG_EXPAND_SZ give their characters
// up to the first NUL (environment references stay unexpanded); any other type
// raises ERegistryException naming the value.
std::string RegistryValueText(std::uint32_t type, std::string_view data, std::string_view valueName);
// The same for a value read as UTF-16 text.
std::wstring RegistryValueText(std::uint32_t type, std::wstring_view data, std::string_view valueName);

// The user's locale setting that selects the Japanese texts: exactly "00000411",
// no trimming, no case folding, no numeric reading.
bool IsJapaneseLocaleText(std::string_view locale);
