#include "SystemCodePage.h"

#include <windows.h>

#include <vector>

#include "AnsiCodePage.h"

void UseSystemCodePage() {
  CPINFO info{};
  std::vector<LeadByteRange> ranges;
  // Pairs of first and last lead byte, ended by a pair of zeros; a
  // single-byte code page has none. Should the call fail, every byte is
  // taken alone, as before.
  if (GetCPInfo(CP_ACP, &info))
    for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2)
      ranges.push_back({info.LeadByte[i], info.LeadByte[i + 1]});
  SetAnsiLeadBytes(ranges.data(), ranges.size());
}
