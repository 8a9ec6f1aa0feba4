#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
# CI needs no debug information; leaving it out halves the compile time.
debug_info=ON
[ -n "${CI:-}" ] && debug_info=OFF
# rcc writes each file's time into the resources, and a fresh clone's files are
# all new: one fixed time lets another clone's build hit the compiler cache.
# Only for CI's fresh tree: a developer's tests keep real times, so the QML
# disk cache of an edited file never passes for current.
[ -n "${CI:-}" ] && export QT_RCC_SOURCE_DATE_OVERRIDE="${QT_RCC_SOURCE_DATE_OVERRIDE:-1}"
configure_and_build -DORVIX_BUILD_TESTS=ON -DORVIX_DEBUG_INFO="${ORVIX_DEBUG_INFO:-$debug_info}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" "$@"
# The time and framing code once more under the sanitizers, and its fuzz targets.
"$ROOT/scripts/fuzz.sh"
