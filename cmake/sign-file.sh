#!/usr/bin/env bash
# Signs a Windows program, library or installer in place with an Authenticode signature
# (SHA-256, no time stamp: the build has no network).
#   sign-file.sh CERTIFICATE.pem KEY.pem PASSWORD_FILE|none FILE
# The key's password, when it has one, is read from a file so that it never shows in a process
# list or a build log.
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 CERTIFICATE KEY PASSWORD_FILE|none FILE" >&2; exit 2; }
certificate=$1 key=$2 password_file=$3 file=$4
password=()
[ "$password_file" = none ] || password=(-readpass "$password_file")
unsigned="$file.unsigned"
mv -f "$file" "$unsigned"
if ! osslsigncode sign -certs "$certificate" -key "$key" "${password[@]}" -h sha256 \
        -n "ティックラーク" -in "$unsigned" -out "$file" >/dev/null; then
    mv -f "$unsigned" "$file"
    echo "sign-file.sh: could not sign $file" >&2
    exit 1
fi
rm -f "$unsigned"
