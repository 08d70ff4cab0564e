"""Tests of make_update_set.py, run as a release runs it: throwaway certificates made by openssl,
a small program folder, and the set checked byte by byte and with openssl's own CMS verifier.
Run: python3 -m unittest discover -s tools/update_set"""
from __future__ import annotations

import hashlib
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import make_update_set

TOOL = Path(__file__).with_name("make_update_set.py")
# 2023-11-14 22:13:20 UTC: the 15th in Tokyo, still the 14th in New York.
STAMP = 1_700_000_000
STAMP_IN_ZONE = {"Asia/Tokyo": "2023/11/15 07:13", "America/New_York": "2023/11/14 17:13"}

# The fixture program folder: path below it -> contents. Letter case varies on purpose.
SHIPPED = {
    "Ticklark.exe": b"MZ stand-in program",
    "manual.pdf": b"%PDF-1.4 stand-in",
    "settings.txt": b"not the user data folder, only a similar name",
    "system/tklupdater.exe": b"MZ stand-in updater",
    "system/zr.css": b"body { margin: 0 }\r\n",
    "sound/default/0.mp3": bytes(range(256)) * 3,
    "sound/default/アラーム.mp3": b"ID3 japanese name",
    "sound/Default/Extra/chime.mp3": b"ID3 two levels down",
}
EXCLUDED = ["Ticklark.ini", "ticklark.INI", "setting/iasetting.dat", "Setting/alerts/a.dat"]


def run(*command: str | Path, zone: str = "Asia/Tokyo",
        check: bool = False) -> subprocess.CompletedProcess[str]:
    return subprocess.run([str(part) for part in command], capture_output=True, text=True,
                          env={**os.environ, "TZ": zone}, check=check)


def windows_path(path: str) -> str:
    return path.replace("/", "\\")


def make_folder(root: Path, files: dict[str, bytes]) -> Path:
    root.mkdir(parents=True, exist_ok=True)
    for relative, body in files.items():
        path = root / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(body)
        os.utime(path, (STAMP, STAMP))
    return root


def der_sha256(pem_file: Path) -> str:
    der = subprocess.run(["openssl", "x509", "-in", str(pem_file), "-outform", "DER"],
                         capture_output=True, check=True).stdout
    return hashlib.sha256(der).hexdigest()


def verify_signature(signature: Path, content: Path,
                     *options: str | Path) -> subprocess.CompletedProcess[str]:
    """openssl's check of the signature over the content, the signer not traced to a root."""
    return run("openssl", "cms", "-verify", "-binary", "-inform", "DER", "-in", signature,
               "-content", content, "-noverify", "-out", os.devnull, *options)


class Signer:
    """Throwaway certificates: a self-signed one, and one issued by a CA with a key that has a
    password, named by a chain file (the signer's certificate first) as a release names it."""

    def __init__(self, folder: Path) -> None:
        self.cert, self.key = folder / "signer.pem", folder / "signer.key"
        self._self_signed("/CN=Update Set Test", self.cert, self.key)
        ca_cert, ca_key = folder / "ca.pem", folder / "ca.key"
        self._self_signed("/CN=Update Set Test CA", ca_cert, ca_key)
        self.password_file = folder / "password.txt"
        self.password_file.write_text("correct horse\n")
        self.wrong_password_file = folder / "wrong-password.txt"
        self.wrong_password_file.write_text("battery staple\n")
        self.chained_key, self.chained_leaf = folder / "chained.key", folder / "chained-leaf.pem"
        request = folder / "chained.csr"
        run("openssl", "req", "-newkey", "rsa:2048", "-subj", "/CN=Update Set Chained",
            "-passout", f"file:{self.password_file}", "-keyout", self.chained_key,
            "-out", request, check=True)
        run("openssl", "x509", "-req", "-in", request, "-CA", ca_cert, "-CAkey", ca_key,
            "-days", "2", "-out", self.chained_leaf, check=True)
        self.chain = folder / "chain.pem"
        self.chain.write_bytes(self.chained_leaf.read_bytes() + ca_cert.read_bytes())

    @staticmethod
    def _self_signed(subject: str, cert: Path, key: Path) -> None:
        run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
            "-subj", subject, "-keyout", key, "-out", cert, check=True)


class UpdateSetTest(unittest.TestCase):
    """A temporary folder and throwaway certificates for the test class."""

    @classmethod
    def setUpClass(cls) -> None:
        cls._temp = tempfile.TemporaryDirectory(prefix="update-set-test-")
        cls.temp = Path(cls._temp.name)
        cls.signer = Signer(cls.temp)

    @classmethod
    def tearDownClass(cls) -> None:
        cls._temp.cleanup()

    @classmethod
    def make_set(cls, source: Path, output: Path, *options: str | Path, version: str = "3100",
                 cert: Path | None = None, key: Path | None = None,
                 zone: str = "Asia/Tokyo") -> subprocess.CompletedProcess[str]:
        return run(sys.executable, TOOL, "--version", version,
                   "--cert", cert or cls.signer.cert, "--key", key or cls.signer.key,
                   *options, source, output, zone=zone)


class UpdateSetContents(UpdateSetTest):
    """One set made from a package folder with settings, user data and an earlier set's file."""

    @classmethod
    def setUpClass(cls) -> None:
        super().setUpClass()
        source = make_folder(cls.temp / "package", {**SHIPPED, **{p: b"x" for p in EXCLUDED}})
        cls.output = cls.temp / "update"
        cls.prims = make_folder(cls.output / "prims", {"stale.mp3": b"from an earlier set"})
        cls.made = cls.make_set(source, cls.output)
        if cls.made.returncode != 0:
            raise AssertionError(f"the set was not made: {cls.made.stderr}")
        cls.manifest = (cls.prims / "update_manifest.dat").read_bytes()

    def lines(self, file_name: str) -> list[str]:
        data = (self.prims / file_name).read_bytes()
        self.assertTrue(data.endswith(b"\r\n"))
        lines = data.decode("cp932").split("\r\n")[:-1]
        self.assertNotIn("", lines)
        self.assertFalse(any("\n" in line or "\r" in line for line in lines))
        return lines

    def test_manifest_lists_every_shipped_file_with_size_and_sha256(self) -> None:
        lines = self.lines("update_manifest.dat")
        self.assertEqual(lines[:2], ["TicklarkUpdateManifest 1", "version 3100"])
        expected = [f"{hashlib.sha256(body).hexdigest()} {len(body)} {windows_path(path)}"
                    for path, body in SHIPPED.items()]
        self.assertCountEqual(lines[2:], expected)
        self.assertIn("sound\\default\\アラーム.mp3".encode("cp932"), self.manifest)

    def test_file_list_names_every_shipped_file_in_manifest_order(self) -> None:
        lines = self.lines("cfiles.dat")
        expected = []
        for path in SHIPPED:
            *folders, name = path.split("/")
            subfolder = windows_path("/".join(folders))
            expected.append(f"{name}//{subfolder}//{STAMP_IN_ZONE['Asia/Tokyo']}")
        self.assertCountEqual(lines, expected)
        listed = [f"{line.split('//')[1]}\\{line.split('//')[0]}".lstrip("\\") for line in lines]
        in_manifest = [line.split(" ", 2)[2] for line in self.lines("update_manifest.dat")[2:]]
        self.assertEqual(listed, in_manifest)

    def test_served_files_are_the_shipped_bytes_under_their_names(self) -> None:
        served = {path.name: path.read_bytes() for path in self.prims.iterdir()}
        own = {"cfiles.dat", "update_manifest.dat", "update_manifest.p7s"}
        self.assertCountEqual(served.keys() - own, [path.split("/")[-1] for path in SHIPPED])
        for path, body in SHIPPED.items():
            self.assertEqual(served[path.split("/")[-1]], body, path)
        self.assertEqual([p.name for p in self.output.iterdir()], ["prims"])

    def test_settings_and_user_data_are_left_out_and_reported(self) -> None:
        file_list = (self.prims / "cfiles.dat").read_bytes()
        for path in EXCLUDED:
            with self.subTest(path=path):
                self.assertIn(f"left out {windows_path(path)} ", self.made.stderr)
                self.assertNotIn(windows_path(path).encode("cp932"), self.manifest)
                self.assertNotIn(path.split("/")[-1].encode("cp932") + b"//", file_list)
                self.assertFalse((self.prims / path.split("/")[-1]).exists())

    def test_openssl_accepts_the_signature_and_refuses_a_changed_manifest(self) -> None:
        signature = self.prims / "update_manifest.p7s"
        verified = verify_signature(signature, self.prims / "update_manifest.dat")
        self.assertEqual(verified.returncode, 0, verified.stderr)
        changed = self.temp / "changed_manifest.dat"
        for at in (0, len(self.manifest) // 2, len(self.manifest) - 1):
            with self.subTest(changed_byte=at):
                altered = bytearray(self.manifest)
                altered[at] ^= 0x01
                changed.write_bytes(bytes(altered))
                self.assertNotEqual(verify_signature(signature, changed).returncode, 0)

    def test_signature_is_detached_sha256_without_signed_attributes(self) -> None:
        printed = run("openssl", "cms", "-cmsout", "-print", "-inform", "DER",
                      "-in", self.prims / "update_manifest.p7s")
        self.assertEqual(printed.returncode, 0, printed.stderr)
        self.assertRegex(printed.stdout, r"\bsignedAttrs:\s*<ABSENT>")  # not unsignedAttrs
        self.assertNotIn("messageDigest", printed.stdout)
        self.assertRegex(printed.stdout, r"digestAlgorithm:\s*\n\s*algorithm: sha256 ")
        self.assertRegex(printed.stdout, r"eContent:\s*<ABSENT>")

    def test_signature_embeds_the_signer_certificate(self) -> None:
        embedded = self.temp / "embedded-signer.pem"
        verify_signature(self.prims / "update_manifest.p7s", self.prims / "update_manifest.dat",
                         "-signer", embedded)
        self.assertEqual(der_sha256(embedded), der_sha256(self.signer.cert))


class SigningAndTime(UpdateSetTest):
    def test_a_chain_file_and_a_key_with_a_password_sign_with_the_first_certificate(self) -> None:
        source = make_folder(self.temp / "sounds", {"sound/default/1.mp3": b"ID3 one"})
        output = self.temp / "chained-update"
        made = self.make_set(source, output, "--password-file", self.signer.password_file,
                             cert=self.signer.chain, key=self.signer.chained_key)
        self.assertEqual(made.returncode, 0, made.stderr)
        embedded = self.temp / "chained-signer.pem"
        verified = verify_signature(output / "prims/update_manifest.p7s",
                                    output / "prims/update_manifest.dat", "-signer", embedded)
        self.assertEqual(verified.returncode, 0, verified.stderr)
        self.assertEqual(der_sha256(embedded), der_sha256(self.signer.chained_leaf))

    def test_file_list_dates_are_local_time_of_the_zone_in_TZ(self) -> None:
        source = make_folder(self.temp / "sounds", {"sound/default/1.mp3": b"ID3 one"})
        for zone, stamp in STAMP_IN_ZONE.items():
            with self.subTest(zone=zone):
                output = self.temp / f"update-{zone.replace('/', '-')}"
                made = self.make_set(source, output, version="3101", zone=zone)
                self.assertEqual(made.returncode, 0, made.stderr)
                self.assertEqual((output / "prims/cfiles.dat").read_bytes(),
                                 f"1.mp3//sound\\default//{stamp}\r\n".encode("ascii"))
                self.assertIn(b"\r\nversion 3101\r\n",
                              (output / "prims/update_manifest.dat").read_bytes())


class Refusals(UpdateSetTest):
    """Each case: a non-zero exit, a message naming the cause, and the earlier set left as it
    was, so a failed run never leaves a half-made set to publish."""

    def refused(self, case: str, files: dict[str, bytes], said: list[str], *options: str | Path,
                **make_options) -> None:
        folder = self.temp / self.id().rsplit(".", 1)[1] / case.replace(" ", "-")
        source = make_folder(folder / "source", files)
        output = folder / "update"
        make_folder(output / "prims", {"earlier.mp3": b"an earlier set"})
        made = self.make_set(source, output, *options, **make_options)
        self.assertNotEqual(made.returncode, 0)
        for text in said:
            self.assertIn(text, made.stderr)
        self.assertEqual([p.name for p in output.iterdir()], ["prims"])
        self.assertEqual([p.name for p in (output / "prims").iterdir()], ["earlier.mp3"])

    def test_refused_folders(self) -> None:
        cases = {
            "colliding served names": (
                {"sound/a/chime.mp3": b"1", "sound/b/CHIME.mp3": b"2", "x.txt": b"3"},
                ["sound\\a\\chime.mp3 and sound\\b\\CHIME.mp3", "collide"]),
            "the same name in two folders": (
                {"Ticklark.exe": b"1", "system/Ticklark.exe": b"2"},
                ["system\\Ticklark.exe and Ticklark.exe (prims/Ticklark.exe)"]),
            "names the server's own files use": (
                {"Cfiles.dat": b"1", "doc/version.dat": b"2", "UPDATE_MANIFEST.P7S": b"3"},
                ["prims/cfiles.dat and Cfiles.dat", "prims/version.dat and doc\\version.dat",
                 "prims/update_manifest.p7s and UPDATE_MANIFEST.P7S"]),
            "no files at all": ({}, ["no files"]),
            "only files left out": ({"Ticklark.ini": b"[server]", "setting/a.dat": b"1"},
                                    ["no files"]),
            "an empty file": ({"sound/silence.mp3": b""}, ["sound\\silence.mp3 is empty"]),
            "a Windows device name": ({"doc/CON.txt": b"1"}, ["doc\\CON.txt", "device name"]),
            "a character Windows refuses": ({"a:b.txt": b"1"}, ["a:b.txt"]),
            "a name ending in a dot": ({"sound/chime.": b"1"}, ["dot or a blank"]),
            "a name without Shift-JIS": ({"sound/\U0001F3B5.mp3": b"1"}, ["Shift-JIS"]),
        }
        for case, (files, said) in cases.items():
            with self.subTest(case):
                self.refused(case, files, said)

    def test_refused_versions(self) -> None:
        for version in ("0", "-3", "3.100", "3100a", "", " 3100"):
            with self.subTest(version=version):
                self.refused(f"version {version.strip()}", {"Ticklark.exe": b"MZ"},
                             ["not a positive integer"], version=version)

    def test_refused_signing(self) -> None:
        cases = {
            "a key of another certificate": ([], self.signer.cert, self.signer.chained_key),
            "a wrong password": (["--password-file", self.signer.wrong_password_file],
                                 self.signer.chain, self.signer.chained_key),
            "a missing certificate": ([], self.temp / "absent.pem", self.signer.key),
        }
        for case, (options, cert, key) in cases.items():
            with self.subTest(case):
                self.refused(case, {"Ticklark.exe": b"MZ"}, ["openssl could not sign"],
                             *options, cert=cert, key=key)

    def test_output_overlapping_the_source_is_refused(self) -> None:
        folder = self.temp / "overlap"
        source = make_folder(folder / "package", {"Ticklark.exe": b"MZ", "prims/keep.txt": b"1"})
        inside_output = make_folder(folder / "out/prims/package", {"Ticklark.exe": b"MZ"})
        for source, output in ((source, source), (source, source / "sub"),
                               (inside_output, folder / "out")):
            with self.subTest(output=output):
                made = self.make_set(source, output)
                self.assertNotEqual(made.returncode, 0)
                self.assertIn("apart from the source", made.stderr)
        self.assertEqual((folder / "package/prims/keep.txt").read_bytes(), b"1")
        self.assertTrue((inside_output / "Ticklark.exe").is_file())


class PathRules(unittest.TestCase):
    def test_exclusion_reasons(self) -> None:
        cases = [
            (("Ticklark.ini",), "the operator settings"),
            (("TICKLARK.INI",), "the operator settings"),
            (("setting", "iasetting.dat"), "user data"),
            (("SETTING", "sub", "x.dat"), "user data"),
            (("doc", "Ticklark.ini"), None),  # only the program folder's file is the settings
            (("Setting",), "user data"),  # a file in the folder's place
            (("settings", "x.dat"), None),
            (("system", "setting", "x.dat"), None),
        ]
        for levels, reason in cases:
            with self.subTest(levels=levels):
                self.assertEqual(make_update_set.exclusion_reason(levels), reason)

    def test_step_problems(self) -> None:
        cases = [
            ("アラーム.mp3", None), ("zr.css", None), ("a b.txt", None), ("CONSOLE.txt", None),
            ("COM10", None), ("con", "device name"), ("Nul.txt", "device name"),
            ("lpt3.x.y", "device name"), ("AUX .txt", "device name"), ("a?b", "one of"),
            ("a\\b", "one of"), ("tab\t", "control character"), ("x.", "dot or a blank"),
            ("x ", "dot or a blank"), ("caf\u00e9", "Shift-JIS"),
        ]
        for step, problem in cases:
            with self.subTest(step=step):
                found = make_update_set.step_problem(step)
                if problem is None:
                    self.assertIsNone(found)
                else:
                    self.assertIn(problem, found or "")


if __name__ == "__main__":
    unittest.main()
