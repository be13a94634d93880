#pragma once
// Conversions at the Windows edge. Literals are UTF-8; paths are ANSI (the
// system code page) because scenery.cfg and the ANSI file functions use it;
// windows get UTF-16.
#include <string>
#include <string_view>

#include "Texts.h"

std::wstring WidenUtf8(Utf8Text utf8);
std::wstring WidenAnsi(std::string_view ansi);
std::string NarrowAnsi(std::wstring_view wide);
// The same, but only when every character has its own byte form in the
// code page: false for a text that would come out with "?" or a look-alike
// in place of a character, which as a path would name another file.
bool NarrowAnsiExactly(std::wstring_view wide, std::string& ansi);
