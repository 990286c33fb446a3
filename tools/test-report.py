#!/usr/bin/python3
"""Sums up the test programs' reports of build trees: test-report.py TREE...

Each ctest entry of a GoogleTest program writes TREE/test-reports/ENTRY.xml;
this prints, per tree, how many tests passed, failed and were skipped, and
names each failed test with the first line of its failure. An entry that
ended without its report (a crash, a hang), and an entry that ctest counted
as failed (TREE/Testing/Temporary/LastTestsFailed.log) that no report names
(a test script), is named too. Exit status 1 when a test failed.
"""
import glob
import os
import sys
import xml.etree.ElementTree as ElementTree


def summary(tree):
    passed = skipped = 0
    failed = []
    for path in sorted(glob.glob(os.path.join(tree, "test-reports", "*.xml"))):
        entry = os.path.basename(path)[:-4]
        try:
            root = ElementTree.parse(path).getroot()
        except ElementTree.ParseError as error:
            failed.append(f"{entry}: its report is unreadable ({error})")
            continue
        for case in root.iter("testcase"):
            name = f"{case.get('classname')}.{case.get('name')}"
            failure = case.find("failure")
            if failure is not None:
                message = (failure.get("message") or "").strip().splitlines()
                failed.append(f"{name} ({entry}): {message[0] if message else 'failed'}")
            elif case.find("skipped") is not None or case.get("result") == "skipped":
                skipped += 1
            elif case.get("status", "run") == "run":
                passed += 1
    failed_entries = os.path.join(tree, "Testing", "Temporary", "LastTestsFailed.log")
    if os.path.exists(failed_entries):
        with open(failed_entries) as f:
            for line in f:
                entry = line.strip().split(":", 1)[-1]
                if entry and not any(f"({entry})" in item or item.startswith(f"{entry}:") for item in failed):
                    failed.append(f"{entry}: the ctest entry failed (its output is in the run's log)")
    return passed, failed, skipped


def main(trees):
    status = 0
    for tree in trees:
        passed, failed, skipped = summary(tree)
        print(f"tests of {os.path.basename(os.path.normpath(tree))}: {passed} passed, {len(failed)} failed, "
              f"{skipped} skipped")
        for line in failed:
            print(f"  FAILED {line}")
        status |= bool(failed)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
