"""The suite check's reading of filters, test lists and ctest entries: a mistake there would let
an unpicked suite pass unnoticed."""
import os
import unittest

from check_suites_picked import entry_filters, filter_selects, listed_tests, unpicked_by_suite


class FilterSelects(unittest.TestCase):
    def test_gtest_filter_semantics(self):
        cases = [
            ("*", "GadgetTest.Views", True),
            ("GadgetTest.*", "GadgetTest.Views", True),
            ("GadgetTest.*", "GadgetTests.Views", False),
            ("Server*", "ServerFaults.Stall", True),
            ("Server*-ServerFaults.*:ServerTickedChanges.*", "ServerFaults.Stall", False),
            ("Server*-ServerFaults.*:ServerTickedChanges.*", "ServerTickedChanges.Moved", False),
            ("Server*-ServerFaults.*:ServerTickedChanges.*", "ServerGadget.Views", True),
            ("-Server*:KillSafetyE2e.*", "GadgetTest.Views", True),
            ("-Server*:KillSafetyE2e.*", "KillSafetyE2e.Kills", False),
            ("-Server*:KillSafetyE2e.*", "ServerNew.Case", False),
            ("GadgetTest.EachView", "GadgetTest.EachView", True),
            ("GadgetTest.EachView", "GadgetTest.EachViewMore", False),
            ("Gadget?est.*", "GadgetTest.Views", True),
            ("Gadget?est.*", "GadgetXXest.Views", False),
            ("A.*:B.*", "B.Case", True),
            ("A.*:", "C.Case", False),
            ("[A].*", "A.Case", False),  # brackets are no wildcard
        ]
        for gtest_filter, name, selected in cases:
            with self.subTest(gtest_filter=gtest_filter, name=name):
                self.assertEqual(filter_selects(gtest_filter, name), selected)


class ListedTests(unittest.TestCase):
    def test_suites_and_tests_of_a_listing_without_the_disabled(self):
        listing = ("Running main() from gtest_main.cc\r\n"
                   "GadgetTest.\r\n"
                   "  Views\r\n"
                   "  DISABLED_Later\r\n"
                   "Zones/TimeTest.  # TypeParam = int\r\n"
                   "  Shift/0  # GetParam() = 1\r\n"
                   "DISABLED_Old.\r\n"
                   "  Case\r\n")
        self.assertEqual(listed_tests(listing), ["GadgetTest.Views", "Zones/TimeTest.Shift/0"])


class UnpickedBySuite(unittest.TestCase):
    def test_names_each_test_no_filter_runs_by_suite(self):
        tests = ["GadgetTest.Views", "ServerGadget.Views", "ServerNew.One", "ServerNew.Two",
                 "KillSafetyE2e.Kills"]
        filters = ["-Server*:KillSafetyE2e.*", "ServerGadget.*", "KillSafetyE2e.*"]
        self.assertEqual(unpicked_by_suite(tests, filters), {"ServerNew": ["One", "Two"]})


class EntryFilters(unittest.TestCase):
    def test_the_entries_that_run_the_program_and_the_command_that_runs_it(self):
        program = "/build/tests/e2e/prog.exe"
        script = os.path.realpath("/src/tests/e2e/check_suites_picked.py")

        def entry(command, disabled=False):
            properties = [{"name": "DISABLED", "value": True}] if disabled else []
            return {"command": command, "properties": properties}

        shown = {"tests": [
            entry(["/src/cmake/wine-run.sh", "/build/wine", program, "--gtest_filter=-Server*"]),
            entry(["/src/cmake/wine-run.sh", "/build/wine", program]),
            entry(["/src/cmake/wine-run.sh", "/build/wine", program, "--gtest_filter=Old.*"],
                  disabled=True),
            entry(["/src/cmake/wine-run.sh", "/build/wine", "/build/other.exe",
                   "--gtest_filter=Other.*"]),
            entry(["python3", script, "ctest", "/build", program]),
        ]}
        self.assertEqual(entry_filters(shown, program, script),
                         (["-Server*", "*"], ["/src/cmake/wine-run.sh", "/build/wine", program]))


if __name__ == "__main__":
    unittest.main()
