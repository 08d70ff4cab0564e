#!/bin/sh
# Makes a delay-import library for a DLL from its ordinary import library: the functions it
# exports by name (data exports cannot be delay-imported) go to a module definition for dlltool.
# Usage: make-delay-import.sh NM DLLTOOL IMPORT_LIBRARY DLL_NAME OUTPUT
set -eu
nm=$1 dlltool=$2 import_library=$3 dll=$4 output=$5
mkdir -p "$(dirname "$output")"
definition="$output.def"
{
    echo "LIBRARY $dll"
    echo "EXPORTS"
    # A function has a thunk (T) beside its import pointer; data has only the pointer.
    "$nm" "$import_library" | awk '$2 == "T" && $3 !~ /^\./ { print $3 }' | sort -u
} > "$definition"
"$dlltool" --input-def "$definition" --dllname "$dll" --output-delaylib "$output"
