#!/usr/bin/env bash
# The data server of tklupdater's end-to-end tests (a ctest fixture). At test time it makes a
# throwaway certificate chain, signs copies of a small stand-in program with it, and starts a
# sample server whose data folder the tests fill with each case's list and files.
#
#   updater_server.sh start ROOT STAND_IN_EXE SIGN_COMMAND...
#       ROOT/signed/good.exe          signed by the test signer (a CA's leaf certificate)
#       ROOT/signed/build-signer.exe  signed by the build's own signing command (whose certificate
#                                     the updater pins when Ticklark.ini names none)
#       ROOT/signed/other-signer.exe  signed by a certificate of its own
#       ROOT/signed/unsigned.exe      the stand-in as built
#       ROOT/signed/tampered.exe      good.exe with one byte changed after signing
#       ROOT/signed/signer.sha256     the SHA-256 of the test signer's certificate (DER)
#       ROOT/served/                  the server's --data folder
#       ROOT/server.state             ctest_server.sh's state file (process id, port; log beside)
#   updater_server.sh stop ROOT
# The keys live in ROOT/keys only until the files are signed.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
server_script="$here/../../tools/sample_server/ctest_server.sh"

usage() {
    echo "usage: $0 start ROOT STAND_IN_EXE SIGN_COMMAND... | stop ROOT" >&2
    exit 2
}

sign_files() {
    local signed=$1 stand_in=$2 keys=$3
    mkdir -p "$keys"
    local days=2
    openssl req -x509 -newkey rsa:2048 -nodes -days "$days" -subj "/CN=Ticklark Test CA" \
        -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign" \
        -keyout "$keys/ca.key" -out "$keys/ca.pem" 2>/dev/null
    openssl req -new -newkey rsa:2048 -nodes -subj "/CN=Ticklark Test Signer" \
        -keyout "$keys/signer.key" -out "$keys/signer.csr" 2>/dev/null
    printf '%s\n' basicConstraints=CA:FALSE keyUsage=critical,digitalSignature \
        extendedKeyUsage=codeSigning >"$keys/signer.ext"
    openssl x509 -req -days "$days" -in "$keys/signer.csr" -CA "$keys/ca.pem" \
        -CAkey "$keys/ca.key" -CAcreateserial -extfile "$keys/signer.ext" \
        -out "$keys/signer.pem" 2>/dev/null
    openssl req -x509 -newkey rsa:2048 -nodes -days "$days" -subj "/CN=Other Publisher" \
        -addext "extendedKeyUsage=codeSigning" -keyout "$keys/other.key" -out "$keys/other.pem" \
        2>/dev/null
    cat "$keys/signer.pem" "$keys/ca.pem" >"$keys/chain.pem"

    cp "$stand_in" "$signed/unsigned.exe"
    osslsigncode sign -certs "$keys/chain.pem" -key "$keys/signer.key" -n "Ticklark test" \
        -in "$stand_in" -out "$signed/good.exe" >/dev/null
    osslsigncode sign -certs "$keys/other.pem" -key "$keys/other.key" -n "Ticklark test" \
        -in "$stand_in" -out "$signed/other-signer.exe" >/dev/null
    # A byte of the DOS stub's text: covered by the signature, harmless to the program.
    cp "$signed/good.exe" "$signed/tampered.exe"
    printf 'X' | dd of="$signed/tampered.exe" bs=1 seek=80 conv=notrunc status=none
    openssl x509 -in "$keys/signer.pem" -outform DER | sha256sum | cut -c1-64 \
        >"$signed/signer.sha256"
    rm -rf "$keys"
}

start() {
    local root=$1 stand_in=$2
    shift 2
    "$server_script" stop "$root/server.state"
    rm -rf "$root"
    mkdir -p "$root/signed" "$root/served/prims"
    sign_files "$root/signed" "$stand_in" "$root/keys"
    cp "$stand_in" "$root/signed/build-signer.exe"
    "$@" "$root/signed/build-signer.exe"
    "$server_script" start "$root/server.state" --data "$root/served"
}

stop() {
    local root=$1
    "$server_script" stop "$root/server.state"
    rm -rf "$root/signed" "$root/served"
}

[ $# -ge 2 ] || usage
case $1 in
    start) [ $# -ge 4 ] || usage; shift; start "$@" ;;
    stop) stop "$2" ;;
    *) usage ;;
esac
