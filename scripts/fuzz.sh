#!/usr/bin/env bash
# Builds the time and framing code with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, runs its tests there (and the threaded picture
# provider's test, the box soak, the serial and modem queues, the time-to-beat
# slot and the start light's step under ThreadSanitizer), then runs each libFuzzer
# target for a bounded time from its seed corpus.
#   FUZZ_SECONDS  time per target (default 20)
#   FUZZ_RUNS     run this many inputs per target instead of a time limit
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

FUZZ_BUILD_DIR="${FUZZ_BUILD_DIR:-$BUILD_DIR/fuzz}"
FUZZ_SECONDS="${FUZZ_SECONDS:-20}"

cmake -S "$ROOT/fuzz" -B "$FUZZ_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$FUZZ_BUILD_DIR" --parallel "$(nproc)"

(cd "$FUZZ_BUILD_DIR" && ctest --output-on-failure)

limit=(-max_total_time="$FUZZ_SECONDS")
[ -n "${FUZZ_RUNS:-}" ] && limit=(-runs="$FUZZ_RUNS")
for target in fuzz_applink_frames fuzz_applink_handler fuzz_board_frames fuzz_board_rows fuzz_bt_frames fuzz_cobs fuzz_event_records fuzz_list_records fuzz_net_frames fuzz_radio_frames fuzz_serial_devices fuzz_serial_input fuzz_serial_lists fuzz_time_text fuzz_xlsx_reader fuzz_preset_file fuzz_pendrel_frames fuzz_modem_replies; do
    corpus="$FUZZ_BUILD_DIR/corpus/$target"
    artifacts="$FUZZ_BUILD_DIR/artifacts/$target/"
    mkdir -p "$corpus" "$artifacts"
    echo "== $target"
    "$FUZZ_BUILD_DIR/$target" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$artifacts" "$corpus" "$ROOT/fuzz/corpus/$target" 2>&1 \
        | grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==|SUMMARY|check failed|INFO: seed corpus)' || true
    # libFuzzer's exit status is lost in the pipe; a crash leaves an artifact.
    if compgen -G "$artifacts*" >/dev/null; then
        echo "$target found a failing input:" "$artifacts"*
        exit 1
    fi
done
