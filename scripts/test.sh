#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
# CI needs no debug information; leaving it out halves the compile time.
debug_info=ON
[ -n "${CI:-}" ] && debug_info=OFF
configure_and_build -DORVIX_BUILD_TESTS=ON -DORVIX_DEBUG_INFO="${ORVIX_DEBUG_INFO:-$debug_info}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" "$@"
# The time and framing code once more under the sanitizers, and its fuzz targets.
"$ROOT/scripts/fuzz.sh"
