#!/bin/sh
# Refreshes the translation catalogues from the sources (C++ and QML). The
# aliases are the catalogue's own translating functions, which take their
# context from the class they are called in, as lupdate files them.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
LUPDATE=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
"$LUPDATE" -locations none \
    -tr-function-alias tr+=translated,tr+=catalogueFormat,tr+=avtText,tr+=avgLabel,tr+=cmpTr,tr+=txChecked,tr+=reTr \
    src qml -ts qml/resources/languages/*.ts
