#!/usr/bin/env bash
# Builds the Debian package in build-deb/ (the deb preset: binary in /usr/games, no
# tests) with the compiler and linker flags dpkg-buildflags gives Debian's own packages,
# all hardening on (bind-now included), and prints the path of the .deb.
set -euo pipefail
cd "$(dirname "$0")/.."

export DEB_BUILD_MAINT_OPTIONS="${DEB_BUILD_MAINT_OPTIONS:-hardening=+all}"
# CMake reads no CPPFLAGS; _FORTIFY_SOURCE is among them.
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake --preset deb -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
# The build's output goes to standard error: standard output carries only the path.
cmake --build --preset deb >&2
rm -f build-deb/zephyrkin_*.deb
(cd build-deb && cpack -G DEB >/dev/null)
debs=(build-deb/zephyrkin_*.deb)
[ -f "${debs[0]}" ] || { echo "build-deb: cpack made no zephyrkin .deb" >&2; exit 1; }
echo "$(pwd)/${debs[0]}"
