"""Tests of check_layers.py's real table on made-up source trees of one file each.
Run: python3 -m unittest discover -s tools -p test_check_layers.py"""
from __future__ import annotations

import tempfile
import unittest
from pathlib import Path

import check_layers


class Layers(unittest.TestCase):
    def problems(self, file: str, include: str) -> list[str]:
        """What the check finds in a src tree holding only `file`, which includes `include`."""
        with tempfile.TemporaryDirectory(prefix="layers-test-") as temp:
            path = Path(temp, file)
            path.parent.mkdir(parents=True)
            path.write_text(f'#include <vector>\n\n#include "{include}"\n', encoding="utf-8")
            return check_layers.disallowed_includes(Path(temp))

    def test_each_unit_includes_only_what_its_entry_allows(self) -> None:
        cases = [
            # (file, include, allowed)
            ("updater/updater_dlg_win.cpp", "gadget/gadget_buttons_win.h", False),
            ("updater/update_run.cpp", "app/app_state.h", False),
            ("updater/updater_main_win.cpp", "net/version_check.h", True),
            ("gadget/skin/skin_set_win.h", "model/view_mode.h", False),
            ("gadget/skin/skin_set_win.h", "gadget/paging.h", False),
            ("gadget/skin/skin_set_win.cpp", "gadget/skin/skin_packed.h", True),
            ("gadget/skin/skin_set_win.cpp", "common/text.h", True),
            ("gadget/skin/skin_set_win.cpp", "res/resource.h", True),
            ("gadget/gadget_face_win.h", "gadget/skin/skin_set_win.h", True),
            ("gadget/gadget_face_win.h", "gadget/holder_wnd_win.h", True),
            ("app/app_state.h", "gadget/skin/skin_set_win.h", False),
            ("common/text.cpp", "model/settings.h", False),
            ("common/text.cpp", "nowhere/thing.h", False),
            ("plugins/extra.cpp", "common/text.h", False),  # a folder without an entry
        ]
        for file, include, allowed in cases:
            with self.subTest(file=file, include=include):
                problems = self.problems(file, include)
                self.assertEqual(problems == [], allowed, problems)

    def test_a_table_with_a_cycle_is_refused(self) -> None:
        with tempfile.TemporaryDirectory(prefix="layers-test-") as temp:
            problems = check_layers.disallowed_includes(
                Path(temp), {"common": set(), "app": {"common", "gadget"}, "gadget": {"app"}})
        self.assertEqual(len(problems), 1)
        self.assertIn("cycle", problems[0])


if __name__ == "__main__":
    unittest.main()
