/*
 * Holds the process-wide lead bytes as one bit per byte value. A call to set them clears the set
 * first, and a test reads the byte as unsigned.
 */
#include "AnsiCodePage.h"

#include <bitset>

namespace {
std::bitset<256> leadBytes;
}  // namespace

void SetAnsiLeadBytes(const LeadByteRange* ranges, std::size_t count) {
  leadBytes.reset();
  // The counter is unsigned, not a byte, so a range ending at 255 stops at 256 instead of wrapping
  // around forever.
  for (std::size_t i = 0; i < count; ++i)
    for (unsigned value = ranges[i].first; value <= ranges[i].last; ++value) leadBytes.set(value);
}

void SetAnsiLeadBytes(std::initializer_list<LeadByteRange> ranges) {
  SetAnsiLeadBytes(ranges.begin(), ranges.size());
}

bool IsAnsiLeadByte(char c) { return leadBytes.test(static_cast<unsigned char>(c)); }
