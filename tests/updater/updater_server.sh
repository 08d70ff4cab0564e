#!/usr/bin/env bash
# The data server of tklupdater's end-to-end tests (a ctest fixture). At test time it makes a
# throwaway certificate chain, signs copies of a small stand-in program with it and with the
# build's own certificate (the one the updater pins), makes signed update sets of them, and
# starts a sample server whose data folder the tests fill with each case's list and files.
#
#   updater_server.sh start ROOT STAND_IN_EXE CERT KEY PASSWORD_FILE|none SIGN_COMMAND...
#       ROOT/signed/unpinned.exe      signed by a test signer (a CA's leaf certificate) that the
#                                     updater does not pin
#       ROOT/signed/build-signer.exe  signed by the build's own signing command
#       ROOT/signed/other-signer.exe  signed by a certificate of its own
#       ROOT/signed/unsigned.exe      the stand-in as built
#       ROOT/signed/tampered.exe      build-signer.exe with one byte changed after signing
#       ROOT/signed/unpinned.sha256   the SHA-256 of the unpinned signer's certificate (DER)
#       ROOT/sets/<variant>/prims/    an update set signed by the build's certificate (CERT, KEY)
#                                     whose Ticklark.exe is signed/<variant>.exe, with
#                                     system\tklupdater.exe (build-signer.exe), a sound, two texts
#                                     and missing.dat (which the tests list but never serve)
#       ROOT/sets/foreign/prims/      the build-signer set's manifest signed by the other
#                                     certificate
#       ROOT/sets/with-attributes/prims/  the same signed by the build's certificate with signed
#                                     attributes, which the updater refuses
#       ROOT/served/                  the server's --data folder
#       ROOT/server.state             ctest_server.sh's state file (process id, port; log beside)
#   updater_server.sh stop ROOT
# The throwaway keys live in ROOT/keys only until the files are signed.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
server_script="$here/../../tools/sample_server/ctest_server.sh"
make_update_set="$here/../../tools/update_set/make_update_set.py"
version=$(sed -n 's/^project(Ticklark VERSION \([0-9]*\)\.\([0-9]*\).*/\1 \2/p' \
    "$here/../../CMakeLists.txt" | awk '{ print $1 * 1000 + $2 }')

usage() {
    echo "usage: $0 start ROOT STAND_IN_EXE CERT KEY PASSWORD_FILE|none SIGN_COMMAND..." \
        "| stop ROOT" >&2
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
        -in "$stand_in" -out "$signed/unpinned.exe" >/dev/null
    osslsigncode sign -certs "$keys/other.pem" -key "$keys/other.key" -n "Ticklark test" \
        -in "$stand_in" -out "$signed/other-signer.exe" >/dev/null
    openssl x509 -in "$keys/signer.pem" -outform DER | sha256sum | cut -c1-64 \
        >"$signed/unpinned.sha256"
}

# A byte of the DOS stub's text: covered by the signature, harmless to the program.
tamper() {
    cp "$1" "$2"
    printf 'X' | dd of="$2" bs=1 seek=80 conv=notrunc status=none
}

make_sets() {
    local root=$1 keys=$2 cert=$3 key=$4 password_file=$5
    local password=() openssl_password=()
    if [ "$password_file" != none ]; then
        password=(--password-file "$password_file")
        openssl_password=(-passin "file:$password_file")
    fi
    for variant in build-signer unpinned other-signer unsigned tampered; do
        local release="$root/releases/$variant"
        mkdir -p "$release/system" "$release/sound/default" "$release/doc/history"
        cp "$root/signed/$variant.exe" "$release/Ticklark.exe"
        cp "$root/signed/build-signer.exe" "$release/system/tklupdater.exe"
        printf 'served sound' >"$release/sound/default/0.wav"
        printf 'served text' >"$release/readme.txt"
        printf 'served history' >"$release/doc/history/changes.txt"
        printf 'never served' >"$release/missing.dat"
        python3 "$make_update_set" --version "$version" --cert "$cert" --key "$key" \
            "${password[@]}" "$release" "$root/sets/$variant" 2>/dev/null
    done
    rm -rf "$root/releases"
    local prims="$root/sets/build-signer/prims"
    for variant in foreign with-attributes; do
        mkdir -p "$root/sets/$variant/prims"
        cp "$prims/update_manifest.dat" "$root/sets/$variant/prims/"
    done
    openssl cms -sign -binary -noattr -md sha256 -in "$prims/update_manifest.dat" \
        -signer "$keys/other.pem" -inkey "$keys/other.key" -outform DER \
        -out "$root/sets/foreign/prims/update_manifest.p7s"
    openssl cms -sign -binary -md sha256 -in "$prims/update_manifest.dat" \
        -signer "$cert" -inkey "$key" "${openssl_password[@]}" -outform DER \
        -out "$root/sets/with-attributes/prims/update_manifest.p7s"
}

start() {
    local root=$1 stand_in=$2 cert=$3 key=$4 password_file=$5
    shift 5
    "$server_script" stop "$root/server.state"
    rm -rf "$root"
    mkdir -p "$root/signed" "$root/served/prims"
    sign_files "$root/signed" "$stand_in" "$root/keys"
    cp "$stand_in" "$root/signed/build-signer.exe"
    "$@" "$root/signed/build-signer.exe"
    tamper "$root/signed/build-signer.exe" "$root/signed/tampered.exe"
    make_sets "$root" "$root/keys" "$cert" "$key" "$password_file"
    rm -rf "$root/keys"
    "$server_script" start "$root/server.state" --data "$root/served"
}

stop() {
    local root=$1
    "$server_script" stop "$root/server.state"
    rm -rf "$root/signed" "$root/sets" "$root/served"
}

[ $# -ge 2 ] || usage
case $1 in
    start) [ $# -ge 7 ] || usage; shift; start "$@" ;;
    stop) stop "$2" ;;
    *) usage ;;
esac
