#pragma once
// Where the program lets Windows look for the DLLs that it, or a system
// component on its behalf, loads by bare name once running (uxtheme, dwmapi,
// propsys, version, ...). By default the program's own folder comes first and
// the current folder is searched too: a DLL of such a name planted beside a
// program unpacked from a download would run inside it.

// Takes the program's folder and the current folder out of that search: only
// the system folder is searched where SetDefaultDllDirectories exists
// (Windows 8, and Vista and 7 with KB2533623); elsewhere SetDllDirectoryW("")
// leaves out the current folder (XP SP1 and later). Both are looked up in
// kernel32 when called, not imported, so XP still starts the programs.
void LimitDllSearchToSystemFolder();
