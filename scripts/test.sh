#!/usr/bin/env bash
# Set up, build, and run every test through CTest. A test that did not run
# (skipped by GTEST_SKIP, a suite whose set-up failed, a disabled case) fails
# the run unless tests/intentional_skips.txt names it with a reason: CTest
# itself counts such tests as passed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
# The browser build, which the browser test plays (tests/web).
"$here/scripts/web.sh" --build-only
cd "$here/build"
mkdir -p Testing
junit="$here/build/Testing/results-junit.xml"
rm -f "$junit"
status=0
ctest --output-on-failure --output-junit "$junit" -j"$(nproc)" "$@" || status=$?

python3 - "$junit" "$here/tests/intentional_skips.txt" <<'EOF' || status=1
import sys
import xml.etree.ElementTree as ET

junit, allow_path = sys.argv[1], sys.argv[2]
allowed, bad_lines = {}, []
with open(allow_path, encoding="utf-8") as f:
    for number, line in enumerate(f, 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        name, _, reason = line.partition(" ")
        if not reason.strip():
            bad_lines.append(f"{allow_path}:{number}: {name} has no reason")
        allowed[name] = reason.strip()
for b in bad_lines:
    print(f"test.sh: {b}", file=sys.stderr)

try:
    cases = ET.parse(junit).getroot().iter("testcase")
except (OSError, ET.ParseError) as e:
    print(f"test.sh: cannot read the CTest results {junit}: {e}", file=sys.stderr)
    sys.exit(1)

unexpected, expected = [], []
for case in cases:
    name, status = case.get("name"), case.get("status")
    if status in ("run", "fail"):
        continue
    # "notrun" with <skipped>: GTEST_SKIP or a failed suite set-up;
    # "disabled": a DISABLED_ case or the DISABLED property.
    why = ""
    out = case.findtext("system-out") or ""
    lines = out.splitlines()
    for i, l in enumerate(lines):
        if l.endswith(": Skipped") or l.endswith(": Failure"):
            said = [l.strip()]
            for x in lines[i + 1 : i + 4]:
                if not x.strip() or x.startswith("["):
                    break
                said.append(x.strip())
            why = " ".join(said)
            break
    if not why:
        skipped = case.find("skipped")
        why = skipped.get("message", "") if skipped is not None else status
    (expected if name in allowed else unexpected).append((name, why))

for name, why in expected:
    print(f"test.sh: skipped on purpose: {name} ({allowed[name]})")
if unexpected:
    print(f"test.sh: {len(unexpected)} test(s) did not run and are not in "
          f"tests/intentional_skips.txt:", file=sys.stderr)
    for name, why in unexpected:
        print(f"  {name}: {why}", file=sys.stderr)
sys.exit(1 if unexpected or bad_lines else 0)
EOF
exit "$status"
