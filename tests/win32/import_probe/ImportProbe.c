/* A tiny Windows program that imports one function of a later Windows than
   XP when built with one of the PROBE_ definitions, and only XP's without. */
#include <windows.h>
#include <string.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR command, int show) {
  char buffer[16];
  (void)instance, (void)previous, (void)show;
  /* A local array makes the compiler put a stack canary here, as in the programs. */
  memset(buffer, command ? 'x' : 'y', sizeof buffer);
#if defined(PROBE_TICK_COUNT_64)
  return (int)GetTickCount64() + buffer[0];
#elif defined(PROBE_DPI_AWARE)
  return SetProcessDPIAware() + buffer[0];
#elif defined(PROBE_SECURE_CRT)
  return strcpy_s(buffer, sizeof buffer, "ab") + buffer[0];
#else
  return (int)GetTickCount() + buffer[0];
#endif
}
