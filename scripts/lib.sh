# shellcheck shell=bash
# Pieces shared by scripts/test, scripts/demo and scripts/wine-env. Source it;
# it sets TESSMO_ROOT from its own location, so callers may run from anywhere.

TESSMO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TESSMO_BUILD=$TESSMO_ROOT/build
TESSMO_WIN32_BUILD=$TESSMO_BUILD/win32
TESSMO_TOOLCHAIN=$TESSMO_ROOT/cmake/toolchain-mingw-i686.cmake
# The two deliverables, relative to the Windows build tree.
# shellcheck disable=SC2034  # used by the scripts that source this
TESSMO_WIN32_PROGRAMS=(fs2002/tessmo_fs2002.exe fs2004/tessmo_fs2004.exe)
# The target of the Windows tree that builds both (in a tree of their own,
# cmake/WindowsPrograms.cmake).
# shellcheck disable=SC2034
TESSMO_WIN32_PROGRAMS_TARGET=tessmo_programs

tessmo_log() { printf '\n==> %s\n' "$*" >&2; }
tessmo_warn() { printf 'warning: %s\n' "$*" >&2; }

# tessmo_configure DIR [cmake configure args...]: configures the tree (Ninja)
# with the arguments, on every run, so that an option given to an existing
# tree takes effect; CMake keeps the rest of its cache and rebuilds only what
# the change touches.
tessmo_configure() {
  local dir=$1; shift
  cmake -S "$TESSMO_ROOT" -B "$dir" -G Ninja "$@"
}

# tessmo_configure_build DIR [configure args...] [-- build args...]: both,
# while no other script builds that tree (scripts/demo may start while
# scripts/test builds).
tessmo_configure_build() {
  local dir=$1 configure=(); shift
  while (( $# )) && [[ $1 != -- ]]; do configure+=("$1"); shift; done
  (( $# )) && shift
  mkdir -p "$(dirname "$dir")"
  (
    flock 9 || exit
    tessmo_configure "$dir" "${configure[@]}" && cmake --build "$dir" "$@"
  ) 9>"$dir.lock"
}

# tessmo_build DIR [cmake configure args...]: configure, then build all of it.
tessmo_build() { tessmo_configure_build "$@"; }

# tessmo_build_win32 [TARGET...]: the Windows tree, all of it or the targets named.
tessmo_build_win32() {
  local t targets=() toolchain=()
  for t in "$@"; do targets+=(--target "$t"); done
  # The toolchain is read when the tree is made; given again, CMake warns that it went unused.
  [[ -f $TESSMO_WIN32_BUILD/CMakeCache.txt ]] || toolchain=(-DCMAKE_TOOLCHAIN_FILE="$TESSMO_TOOLCHAIN")
  tessmo_configure_build "$TESSMO_WIN32_BUILD" "${toolchain[@]}" -- "${targets[@]}"
}

# Wine runs as an ordinary user, never as root: root writes through read-only
# files, which Windows refuses, so under root every test of read-only handling
# would pass whether or not the programs are right. Run as root (CI, a fresh
# machine), the scripts make the user TESSMO_WINE_USER (default tessmo) and
# run every Wine command as that user; anyone else runs Wine as themselves.
TESSMO_WINE_USER=${TESSMO_WINE_USER:-tessmo}

# tessmo_wine_user_ready: as root, makes the user if it is missing.
tessmo_wine_user_ready() {
  (( EUID == 0 )) || return 0
  id -u "$TESSMO_WINE_USER" >/dev/null 2>&1 && return 0
  mkdir -p "$TESSMO_BUILD"
  (
    flock 9
    id -u "$TESSMO_WINE_USER" >/dev/null 2>&1 ||
      useradd --system --user-group --create-home --shell /usr/sbin/nologin "$TESSMO_WINE_USER"
  ) 9>"$TESSMO_BUILD/wine-user.lock"
}

# tessmo_wine_user_reaches_tree: as root, makes sure the Wine user can reach
# the source and build trees. A clone under a folder only root may open
# (/root, say) would keep it out: each such folder above the tree lets that
# one user read and pass (an ACL entry), or, where the file system takes no
# ACLs, everyone (o+rx). Reading too, because Windows programs look into
# every folder of a path to give its long form (GetLongPathNameW).
tessmo_wine_user_reaches_tree() {
  (( EUID == 0 )) || return 0
  local dir=$TESSMO_ROOT
  while [[ $dir != / ]]; do
    dir=$(dirname "$dir")
    tessmo_as_wine_user test -r "$dir" -a -x "$dir" && continue
    echo "wine-env: letting the user $TESSMO_WINE_USER read and pass through $dir" >&2
    setfacl -m "u:$TESSMO_WINE_USER:rx" "$dir" 2>/dev/null || chmod o+rx "$dir"
  done
  tessmo_as_wine_user test -r "$TESSMO_ROOT/scripts/wine-env" && return 0
  echo "wine-env: the user $TESSMO_WINE_USER, which runs Wine, cannot read $TESSMO_ROOT;" \
       "work in another folder" >&2
  return 1
}

# tessmo_as_wine_user COMMAND [ARGS...]: runs the program COMMAND as the
# Wine user (as root) or as is. The environment goes along (WINEPREFIX,
# DISPLAY, the locale), with the user's own home.
tessmo_as_wine_user() {
  if (( EUID != 0 )); then command "$@"; return; fi
  local home
  home=$(getent passwd "$TESSMO_WINE_USER" | cut -d: -f6)
  env -u XDG_RUNTIME_DIR HOME="$home" USER="$TESSMO_WINE_USER" LOGNAME="$TESSMO_WINE_USER" \
    setpriv --reuid="$TESSMO_WINE_USER" --regid="$TESSMO_WINE_USER" --init-groups -- "$@"
}

# tessmo_wine_user_owns PATH...: as root, gives the Wine user the folders
# (and what is in them) that the programs it runs write into.
tessmo_wine_user_owns() {
  (( EUID == 0 )) || return 0
  chown -R "$TESSMO_WINE_USER:" "$@"
}

# A Unix path as Wine's Z: drive shows it to Windows programs.
tessmo_winpath() {
  local p
  p=$(readlink -m "$1")
  printf 'Z:%s\n' "${p//\//\\}"
}

# DLLs a program may import: those every Windows has. The C++ runtime,
# libgcc and winpthread must be linked in, or the program will not start
# from a folder that lacks them.
tessmo_allowed_dll() {
  local dll=${1,,}
  case $dll in
    kernel32.dll|user32.dll|gdi32.dll|shell32.dll|shlwapi.dll|advapi32.dll|\
    comctl32.dll|ole32.dll|msvcrt.dll|comdlg32.dll|uxtheme.dll|api-ms-win-crt-*.dll)
      return 0 ;;
  esac
  return 1
}

# tessmo_pe_imports EXE: one line "dll function" per imported function, the
# DLL in lower case; "dll #N" for a function imported by its number.
tessmo_pe_imports() {
  i686-w64-mingw32-objdump -p "$1" | awk '
    /DLL Name:/ { dll = tolower($3); next }
    dll != "" && /^\t[0-9a-f]+\t/ { print dll, ($3 == "<none>" ? "#" $2 : $3) }'
}

# Functions that the MinGW headers declare for every Windows although XP SP3
# lacks them (they came with Windows 8 and update KB2533623).
TESSMO_NOT_ON_XP=(AddDllDirectory RemoveDllDirectory SetDefaultDllDirectories)

# tessmo_not_on_xp < "dll function" lines: prints "dll!function" for each
# function that Windows XP SP3 does not export. msvcrt.dll's functions must be
# in scripts/msvcrt-on-xp.txt; the others must be declared by the Windows
# headers for Windows XP SP3 (_WIN32_WINNT 0x0501), whose version guards leave
# out every function that came later. A function imported by number cannot be
# checked and counts as missing.
tessmo_not_on_xp() {
  local dir dll fn n=0 others=() out line
  local -A listed=() late=()
  while read -r fn; do [[ -n $fn && $fn != \#* ]] && listed[$fn]=1; done <"$TESSMO_ROOT/scripts/msvcrt-on-xp.txt"
  for fn in "${TESSMO_NOT_ON_XP[@]}"; do late[$fn]=1; done
  while read -r dll fn; do
    if [[ $fn == \#* || -n ${late[$fn]:-} ]]; then
      echo "$dll!$fn"
    elif [[ $dll == msvcrt.dll ]]; then
      [[ -n ${listed[$fn]:-} ]] || echo "$dll!$fn"
    else
      others+=("$dll!$fn")
    fi
  done
  (( ${#others[@]} )) || return 0
  # One C file that takes the address of each function, one per line: the
  # compiler names the line of every function the headers do not declare.
  local head='#include <windows.h>
#include <shlwapi.h>
#include <shlobj.h>
#include <commctrl.h>
#include <uxtheme.h>
void tessmo_imports(void) {'
  local first=$(( $(wc -l <<<"$head") + 1 ))   # the line of the first function
  dir=$(mktemp -d) || return 1
  {
    echo "$head"
    for fn in "${others[@]}"; do printf '(void)&%s;\n' "${fn#*!}"; done
    echo '}'
  } >"$dir/imports.c"
  out=$(LC_ALL=C i686-w64-mingw32-gcc-win32 -fsyntax-only -w -D_WIN32_WINNT=0x0501 -DWINVER=0x0501 \
        -DNTDDI_VERSION=0x05010300 "$dir/imports.c" 2>&1)
  rm -rf "$dir"
  while IFS=: read -r _ line _; do
    if [[ $line =~ ^[0-9]+$ ]] && (( line >= first && line < first + ${#others[@]} )); then
      echo "${others[line - first]}"
    elif [[ -n $line ]]; then
      n=1
    fi
  done < <(grep ': error: ' <<<"$out" | sort -t: -k2,2n -u)
  if (( n )); then echo "the Windows headers did not compile:" >&2; echo "$out" >&2; return 1; fi
  return 0
}

# tessmo_check_pe EXE...: 32-bit PE, Windows GUI subsystem, system DLLs only,
# every imported function on Windows XP SP3, stack canaries in.
# Prints one line per program and one per DLL it imports with the functions;
# returns non-zero if any check fails.
tessmo_check_pe() {
  local exe dump fmt subsys dll bad failed=0 imports missing
  for exe in "$@"; do
    bad=()
    if [[ ! -f $exe ]]; then
      echo "FAIL $exe: not built"; failed=1; continue
    fi
    dump=$(i686-w64-mingw32-objdump -p "$exe") || { echo "FAIL $exe: objdump failed"; failed=1; continue; }
    fmt=$(sed -n 's/.*file format \(.*\)$/\1/p' <<<"$dump" | head -n1)
    subsys=$(awk '$1 == "Subsystem" {print $2; exit}' <<<"$dump")
    [[ $fmt == pei-i386 ]] || bad+=("format '$fmt', want pei-i386")
    [[ $subsys =~ ^0*2$ ]] || bad+=("subsystem '$subsys', want 2 (Windows GUI)")
    while read -r dll; do
      tessmo_allowed_dll "$dll" || bad+=("imports $dll")
    done < <(awk '/DLL Name:/ {print $3}' <<<"$dump")
    imports=$(tessmo_pe_imports "$exe")
    if missing=$(tessmo_not_on_xp <<<"$imports"); then
      [[ -z $missing ]] || bad+=("imports functions not known to be on Windows XP SP3: ${missing//$'\n'/ }")
    else
      bad+=("the imports could not be checked against Windows XP SP3")
    fi
    # cmake/Hardening.cmake: the canaries' runtime is in the program only when code uses it.
    i686-w64-mingw32-nm "$exe" 2>/dev/null | grep ' ___stack_chk_fail$' >/dev/null ||
      bad+=("no stack canaries (___stack_chk_fail not linked in)")
    if (( ${#bad[@]} )); then
      printf 'FAIL %s: %s\n' "$exe" "$(IFS=';'; echo "${bad[*]}")"; failed=1
    else
      printf 'ok   %s: pei-i386, Windows GUI, stack canaries, %d functions imported, all on Windows XP SP3\n' \
        "$exe" "$(wc -l <<<"$imports")"
    fi
    awk '{ names[$1] = names[$1] " " $2; count[$1]++ }
         END { for (d in names) printf "       %s (%d):%s\n", d, count[d], names[d] }' <<<"$imports" | sort
  done
  return "$failed"
}
