"""Tests of check_compiled_experts.py on copies of the source tree's expert list, with
terminal/compiled/ holding some of the files."""
from __future__ import annotations

import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import check_compiled_experts

SOURCE_ROOT = Path(__file__).resolve().parents[2]
TOOL = Path(__file__).with_name("check_compiled_experts.py")
EXPERTS = ["DIRU.ex4", "DIRU_TT.ex4", "VUVO.zo4"]


class CompiledExperts(unittest.TestCase):
    def setUp(self) -> None:
        self.root = self.make_root()

    def make_root(self) -> Path:
        """A tree with the real expert list and an empty terminal/compiled/."""
        temp = tempfile.TemporaryDirectory(prefix="compiled-experts-test-")
        self.addCleanup(temp.cleanup)
        root = Path(temp.name)
        (root / "terminal/compiled").mkdir(parents=True)
        shutil.copy(SOURCE_ROOT / "terminal/CMakeLists.txt", root / "terminal")
        return root

    def check(self, present: list[str], *options: str) -> subprocess.CompletedProcess[str]:
        for name in present:
            (self.root / "terminal/compiled" / name).write_bytes(b"compiled")
        return subprocess.run([sys.executable, str(TOOL), *options, str(self.root)],
                              capture_output=True, text=True)

    def test_the_names_are_the_ones_the_build_ships(self) -> None:
        self.assertEqual(check_compiled_experts.compiled_expert_names(SOURCE_ROOT), EXPERTS)

    def test_release_and_try_out(self) -> None:
        # present, --required or not -> exit status, stderr wording (None: silent)
        cases = [
            (EXPERTS, True, 0, None),
            (EXPERTS, False, 0, None),
            (["DIRU.ex4", "VUVO.zo4"], True, 1, "nothing is built"),
            (["DIRU.ex4"], False, 0, "warning"),
            ([], True, 1, "nothing is built"),
            ([], False, 0, "warning"),
        ]
        for present, required, status, wording in cases:
            with self.subTest(present=present, required=required):
                self.root = self.make_root()
                checked = self.check(present, *(["--required"] if required else []))
                self.assertEqual(checked.returncode, status, checked.stderr)
                if wording is None:
                    self.assertEqual(checked.stderr, "")
                    continue
                self.assertIn(wording, checked.stderr)
                for name in EXPERTS:
                    # "DIRU.ex4" is inside "DIRU_TT.ex4": match whole names in the list.
                    named = f" {name}" in checked.stderr.replace(",", " ")
                    self.assertEqual(named, name not in present, name)

    def test_a_file_of_another_name_does_not_count(self) -> None:
        checked = self.check(["diru.ex4", "VUVO.ex4", "DIRU_TT.ex4"], "--required")
        self.assertEqual(checked.returncode, 1)
        self.assertIn("lacks DIRU.ex4, VUVO.zo4 ", checked.stderr)

    def test_a_tree_without_the_list_is_an_error(self) -> None:
        (self.root / "terminal/CMakeLists.txt").write_text("# no list here\n")
        for options in ([], ["--required"]):
            with self.subTest(options=options):
                checked = self.check([], *options)
                self.assertEqual(checked.returncode, 1)
                self.assertIn("TKL_COMPILED_ADVISERS", checked.stderr)


if __name__ == "__main__":
    unittest.main()
