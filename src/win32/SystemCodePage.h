#pragma once
// Tells the portable core which bytes begin a double-byte character in the
// system's ANSI code page, the code page of every path text. Called first
// thing at start-up, before any path is read.
void UseSystemCodePage();
