# Shared by the run and test entry points: packages, configure, build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-declarative-dev qt6-svg-dev qt6-5compat-dev libqt6sql6-sqlite
    qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
    qml6-module-qtquick-window qml6-module-qtquick-templates qml6-module-qtqml-workerscript
    qml6-module-qtquick-dialogs qml6-module-qt-labs-platform qml6-module-qt-labs-folderlistmodel
    qml6-module-qttest
    libprotobuf-dev protobuf-compiler
    libboost-dev libboost-stacktrace-dev
    libxlsxwriter-dev libminizip-dev qtkeychain-qt6-dev
    fonts-noto-core fonts-noto-extra fonts-dejavu-core fonttools python3 python3-protobuf
    python3-openpyxl libreoffice-calc-nogui poppler-utils
    xvfb xauth x11-utils x11-apps imagemagick xdotool
    clang-14 libclang-rt-14-dev
    locales unifont fonts-unifont
)

install_packages() {
    local missing=()
    local pkg
    for pkg in "${PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    if [ "${#missing[@]}" -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# A clone in another folder (CI builds in a fresh one) must hit the same
# cache entries: paths under the source root are hashed relative to it, and
# the objects carry no absolute source paths (see CMakeLists.txt).
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
# Options that name the clone's own folder yet change nothing the build uses:
# the prefix map (its output is relative to the tree in every clone) and Qt
# Test's folder definitions (read only by QFINDTESTDATA, which no test uses).
# Hashing them would defeat the above. Our own path definitions (the program,
# peer scripts, QML test folders) stay hashed: those tests build per clone.
export CCACHE_IGNOREOPTIONS="${CCACHE_IGNOREOPTIONS:--ffile-prefix-map=* -DQT_TESTCASE_BUILDDIR=* -DQT_TESTCASE_SOURCEDIR=*}"
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"

configure_and_build() {
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@"
    cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}
