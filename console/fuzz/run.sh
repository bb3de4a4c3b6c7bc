#!/usr/bin/env bash
# run.sh BUILD_DIR [SECONDS]: the key decoder's fuzzer, built and run by tools/fuzz.sh.
here="$(cd "$(dirname "$0")" && pwd)"
exec bash "$here/../../tools/fuzz.sh" "$here" key_fuzzer "$@"
