#!/usr/bin/env bash
# Every shipped program, library and installer carries a valid Authenticode signature by the
# build's signing certificate.
#   check_signatures.sh CERTIFICATE.pem FILE...
set -uo pipefail
certificate=$1
shift
failed=0
for file in "$@"; do
    if output=$(osslsigncode verify -CAfile "$certificate" -in "$file" 2>&1) &&
        grep -q '^Signature verification: ok' <<<"$output"; then
        echo "signed: $file"
    else
        echo "NOT SIGNED by $certificate: $file" >&2
        grep -E 'verification|error|No signature' <<<"$output" >&2
        failed=1
    fi
done
exit $failed
