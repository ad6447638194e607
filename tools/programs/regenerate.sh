#!/usr/bin/env bash
# Rebuilds every factory program blob from its definition, then rebuilds the resource table
# so the new blobs are embedded. Usage: tools/programs/regenerate.sh [BUILD_DIR]
# (default: build). Run it after editing a definition or after a change to the state format;
# the CTest test programs_match_definitions fails until it has been run.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$repo/build}"

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi

cmake --build "$build" --target program_builder
"$build/tools/programs/program_builder" --write "$repo/resources/programs/definitions" "$repo/resources/programs"

# The tool links the table it has just rewritten; a second pass must build the same bytes.
cmake --build "$build" --target program_builder
"$build/tools/programs/program_builder" --check "$repo/resources/programs/definitions" "$repo/resources/programs"
