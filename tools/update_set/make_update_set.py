#!/usr/bin/env python3
"""Makes an update set: the files of a folder as tklupdater fetches them from the data server's
"prims/", with the file list "cfiles.dat" and the signed manifest that the updater checks every
file against (see README.md in this folder for the formats).

    make_update_set.py --version N --cert CERT.pem --key KEY.pem [--password-file F]
                       SOURCE_FOLDER OUTPUT_FOLDER

SOURCE_FOLDER is laid out as the program folder (a whole package, or only some of it, such as
"sound/default/"). OUTPUT_FOLDER/prims/ is made afresh. Python 3 standard library and the
openssl command only.
"""
from __future__ import annotations

import argparse
import hashlib
import re
import shutil
import subprocess
import sys
import time
from dataclasses import dataclass
from pathlib import Path

PRIMS = "prims"
FILE_LIST = "cfiles.dat"
MANIFEST = "update_manifest.dat"
SIGNATURE = "update_manifest.p7s"
MANIFEST_HEADER = "TicklarkUpdateManifest 1"
# What prims/ holds besides the files: the set's own files and the server's version number.
SERVER_NAMES = (FILE_LIST, MANIFEST, SIGNATURE, "version.dat")
ENCODING = "cp932"
# The updater refuses bodies that are empty or larger than this (update_run.h, kMaxFileBytes).
MAX_FILE_BYTES = 64 << 20
# Names Windows keeps for devices, with or without an extension.
DEVICE_NAMES = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$",
                *(f"{port}{digit}" for port in ("COM", "LPT") for digit in range(10))}
CHARACTERS_WINDOWS_REFUSES = set('\\:*?"<>|') | {chr(c) for c in range(0x20)}


class UpdateSetError(Exception):
    """A reason not to make the set; the message says what to fix."""


@dataclass(frozen=True)
class UpdateFile:
    levels: tuple[str, ...]  # the path below the program folder, the file's name last
    body: bytes
    modified: float  # seconds since 1970

    @property
    def name(self) -> str:
        return self.levels[-1]

    @property
    def subfolder(self) -> str:
        return "\\".join(self.levels[:-1])

    @property
    def target(self) -> str:
        return "\\".join(self.levels)

    def list_line(self) -> str:
        stamp = time.strftime("%Y/%m/%d %H:%M", time.localtime(self.modified))
        return f"{self.name}//{self.subfolder}//{stamp}"

    def manifest_line(self) -> str:
        return f"{hashlib.sha256(self.body).hexdigest()} {len(self.body)} {self.target}"


def exclusion_reason(levels: tuple[str, ...]) -> str | None:
    """Why the file must never be installed by an update, or None when it may be."""
    if len(levels) == 1 and levels[0].casefold() == "ticklark.ini":
        return "the operator settings"
    if levels[0].casefold() == "setting":  # the folder, or a file standing in its place
        return "user data"
    return None


def step_problem(step: str) -> str | None:
    """Why Windows or the updater's path check cannot take the step as a name, or None."""
    try:
        step.encode(ENCODING)
    except UnicodeEncodeError:
        return "has characters that Shift-JIS (code page 932) cannot express"
    if step.endswith((".", " ")):
        return "ends in a dot or a blank"
    if CHARACTERS_WINDOWS_REFUSES.intersection(step):
        return 'holds a control character or one of \\ : * ? " < > |'
    if step.split(".", 1)[0].rstrip(" ").upper() in DEVICE_NAMES:
        return "is a Windows device name"
    return None


def collect(source: Path) -> tuple[list[UpdateFile], list[tuple[str, str]]]:
    """The files of the set in list order, and the files left out with the reason."""
    files: list[UpdateFile] = []
    left_out: list[tuple[str, str]] = []
    problems: list[str] = []
    for path in sorted(p for p in source.rglob("*") if p.is_file()):
        levels = path.relative_to(source).parts
        target = "\\".join(levels)
        reason = exclusion_reason(levels)
        if reason is not None:
            left_out.append((target, reason))
            continue
        for step in levels:
            problem = step_problem(step)
            if problem is not None:
                problems.append(f"{target}: {step!r} {problem}")
        body = path.read_bytes()
        if not body:
            problems.append(f"{target} is empty: the updater refuses empty files")
        elif len(body) > MAX_FILE_BYTES:
            problems.append(f"{target} is over {MAX_FILE_BYTES >> 20} MiB: the updater refuses it")
        files.append(UpdateFile(levels, body, path.stat().st_mtime))
    if problems:
        raise UpdateSetError("files the updater cannot install:\n  " + "\n  ".join(problems))
    if not files:
        raise UpdateSetError(f"no files to put in the update set in {source}")
    files.sort(key=lambda f: ([level.casefold() for level in f.levels], f.levels))
    return files, left_out


def check_served_names(files: list[UpdateFile]) -> None:
    """Every file is served flat as prims/<name>, beside the set's own files and the server's
    version number, by servers that may ignore letter case."""
    holders = {name.casefold(): f"the server's own prims/{name}" for name in SERVER_NAMES}
    collisions = []
    for file in files:
        holder = holders.setdefault(file.name.casefold(), file.target)
        if holder != file.target:
            collisions.append(f"{holder} and {file.target} (prims/{file.name})")
    if collisions:
        raise UpdateSetError("files whose served names collide (letter case ignored):\n  "
                             + "\n  ".join(collisions))


def crlf_text(lines: list[str]) -> bytes:
    return "".join(line + "\r\n" for line in lines).encode(ENCODING)


def file_list(files: list[UpdateFile]) -> bytes:
    return crlf_text([file.list_line() for file in files])


def manifest(version: int, files: list[UpdateFile]) -> bytes:
    return crlf_text([MANIFEST_HEADER, f"version {version}", *(f.manifest_line() for f in files)])


def sign(manifest_path: Path, signature_path: Path, cert: Path, key: Path,
         password_file: Path | None) -> None:
    """A detached CMS signature in DER without signed attributes: Wine's crypt32 does not compare
    the message-digest attribute with the content, so the updater takes only signatures without
    them."""
    openssl = shutil.which("openssl")
    if openssl is None:
        raise UpdateSetError("openssl not found: install it (Debian package openssl)")
    command = [openssl, "cms", "-sign", "-binary", "-noattr", "-md", "sha256",
               "-in", str(manifest_path), "-signer", str(cert), "-inkey", str(key),
               "-outform", "DER", "-out", str(signature_path)]
    if password_file is not None:
        command += ["-passin", f"file:{password_file}"]
    result = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, text=True)
    if result.returncode != 0:
        raise UpdateSetError(f"openssl could not sign the manifest with {cert} and {key}:\n"
                             + result.stderr.strip())


def check_folders(source: Path, prims: Path) -> None:
    if not source.is_dir():
        raise UpdateSetError(f"{source} is not a folder")
    source, prims = source.resolve(), prims.resolve()
    if prims.is_relative_to(source) or source.is_relative_to(prims):
        raise UpdateSetError(f"{prims} would be emptied and lies inside {source} or holds it: "
                             "name an output folder apart from the source")


def make_update_set(version: int, cert: Path, key: Path, password_file: Path | None,
                    source: Path, output: Path) -> tuple[list[UpdateFile], list[tuple[str, str]]]:
    """Writes output/prims/ whole, or leaves it as it was when anything fails."""
    prims = output / PRIMS
    check_folders(source, prims)
    files, left_out = collect(source)
    check_served_names(files)
    output.mkdir(parents=True, exist_ok=True)
    # Made beside prims/ and swapped in at the end, so a failure never leaves half a set.
    staging = output / ".prims-new"
    shutil.rmtree(staging, ignore_errors=True)
    staging.mkdir()
    try:
        for file in files:
            (staging / file.name).write_bytes(file.body)
        (staging / FILE_LIST).write_bytes(file_list(files))
        (staging / MANIFEST).write_bytes(manifest(version, files))
        sign(staging / MANIFEST, staging / SIGNATURE, cert, key, password_file)
        shutil.rmtree(prims, ignore_errors=True)
        staging.rename(prims)
    finally:
        shutil.rmtree(staging, ignore_errors=True)
    return files, left_out


def positive_version(text: str) -> int:
    if not re.fullmatch(r"[0-9]+", text) or int(text) == 0:
        raise argparse.ArgumentTypeError(
            f"{text!r} is not a positive integer (major*1000+minor, e.g. 3100 for 3.100)")
    return int(text)


def main(argv: list[str] | None = None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--version", required=True, type=positive_version,
                        help="the release's version number, major*1000+minor (3100 for 3.100)")
    parser.add_argument("--cert", required=True, type=Path,
                        help="the signer's certificate (PEM; a chain after it is ignored)")
    parser.add_argument("--key", required=True, type=Path, help="its private key (PEM)")
    parser.add_argument("--password-file", type=Path, help="a file holding the key's password")
    parser.add_argument("source", type=Path, help="the files, laid out as the program folder")
    parser.add_argument("output", type=Path, help="where prims/ is made afresh")
    args = parser.parse_args(argv)
    try:
        files, left_out = make_update_set(args.version, args.cert, args.key, args.password_file,
                                          args.source, args.output)
    except (UpdateSetError, OSError) as error:
        print(f"make_update_set.py: {error}", file=sys.stderr)
        return 1
    for target, reason in left_out:
        print(f"make_update_set.py: left out {target} ({reason})", file=sys.stderr)
    print(f"Update set {args.version}: {len(files)} files in {args.output / PRIMS}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
