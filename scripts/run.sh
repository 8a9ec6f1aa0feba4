#!/usr/bin/env bash
# Installs what is missing, builds, and starts the emulator window.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
configure_and_build -DORVIX_BUILD_TESTS=OFF -DORVIX_BUILD_BENCHMARKS=OFF
exec "$BUILD_DIR/src/app/orvix" "$@"
