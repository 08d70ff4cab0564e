#!/usr/bin/env bash
# Builds a release into build/release/: the signed installer Ticklark-Setup-<version>.exe,
# Ticklark-<version>.zip, a program folder as installed, and update/prims/, the update set that
# the data server's prims/ publishes (tools/update_set). The Windows programs are built in a tree
# of their own (build/release-windows), without the tests.
#
# What a release names through the environment:
#   TKL_SIGNING_CERT, TKL_SIGNING_KEY   the code-signing certificate (PEM, the signer's first,
#                                       then its chain) and its private key (PEM)
#   TKL_SIGNING_KEY_PASSWORD_FILE       a file holding the key's password, if it has one
#   TKL_PRODUCTION_BASE_URL             the data server, http(s)://HOST/sv_ticklark/websys/
# The updater of the release trusts only programs signed with that certificate. Without a
# certificate the release is signed with a test certificate made for it, and without a server it
# talks to the bundled sample server: both are said, and such a build is for trying out only.
# A release for users (a certificate or a server named) stops before building when
# terminal/compiled/ lacks a compiled expert adviser; a try-out build warns and goes on.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tree="$root/build/release-windows"
out="$root/build/release"

"$root/scripts/install-deps.sh"

for_users=
if [ -n "${TKL_SIGNING_CERT:-}" ] && [ -n "${TKL_SIGNING_KEY:-}" ] ||
    [ -n "${TKL_PRODUCTION_BASE_URL:-}" ]; then
    for_users=--required
fi
python3 "$root/tools/update_set/check_compiled_experts.py" $for_users "$root"

if [ -z "${TKL_SIGNING_CERT:-}" ] || [ -z "${TKL_SIGNING_KEY:-}" ]; then
    echo "release.sh: TKL_SIGNING_CERT and TKL_SIGNING_KEY are not set: signing with a test" \
        "certificate. This build is for trying out, not for users." >&2
fi
server=${TKL_PRODUCTION_BASE_URL:-http://127.0.0.1:8787/sv_ticklark/websys/}
if [ -z "${TKL_PRODUCTION_BASE_URL:-}" ]; then
    echo "release.sh: TKL_PRODUCTION_BASE_URL is not set: the programs will use the sample" \
        "server at $server. This build is for trying out, not for users." >&2
fi

# Named on every run, so a tree configured for another certificate or server follows.
cmake -S "$root" --preset release \
    -DTKL_SIGNING_CERT="${TKL_SIGNING_CERT:-}" -DTKL_SIGNING_KEY="${TKL_SIGNING_KEY:-}" \
    -DTKL_SIGNING_KEY_PASSWORD_FILE="${TKL_SIGNING_KEY_PASSWORD_FILE:-}" \
    -DTKL_SERVER_BASE_URL="$server" >/dev/null
cmake --build "$tree" -j "$(nproc)" --target tkl_installer

version=$(sed -n 's/^project(Ticklark VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
installer="$tree/installer/Ticklark-Setup-$version.exe"
cached() {
    sed -n "s/^$1:FILEPATH=//p" "$tree/CMakeCache.txt"
}
certificate=$(cached TKL_SIGNING_CERT)
"$root/tests/installer/check_signatures.sh" "$certificate" "$installer" \
    "$tree/package/Ticklark/Ticklark.exe" "$tree/package/Ticklark/system/tklupdater.exe" \
    "$tree/package/Ticklark/diru.dll" >/dev/null

rm -rf "$out"
mkdir -p "$out"
cp "$installer" "$out/"
(cd "$tree/package" && cmake -E tar cf "$out/Ticklark-$version.zip" --format=zip Ticklark)

# The update set, signed with the release's certificate; the version as the server compares it
# (3.100 is 3100).
password_file=$(cached TKL_SIGNING_KEY_PASSWORD_FILE)
python3 "$root/tools/update_set/make_update_set.py" \
    --version $((10#${version%%.*} * 1000 + 10#${version#*.})) \
    --cert "$certificate" --key "$(cached TKL_SIGNING_KEY)" \
    ${password_file:+--password-file "$password_file"} \
    "$tree/package/Ticklark" "$out/update" >/dev/null
echo "Release $version in $out:"
ls -l "$out"
echo "Update set in $out/update/prims (publish it whole to the server's prims/):"
ls -l "$out/update/prims"
