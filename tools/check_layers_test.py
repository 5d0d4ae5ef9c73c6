#!/usr/bin/env python3
"""The layer check refuses a back arrow, a side step and an unplaced folder, and passes the rest."""
import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).with_name("check_layers.py")
CASES = [
    # (file, its text, whether the check passes)
    ("characters/A.cpp", '#include "ball/B.h"\n#include "platform/core/Scene.h"\n', True),
    ("ball/B.cpp", '#include "characters/A.h"\n', False),
    ("ai/C.cpp", '#include "powerups/D.h"\n', False),
    ("platform/core/E.cpp", '#include "foundation/F.h"\n', False),
    ("nowhere/G.cpp", "int g;\n", False),
    ("flow/H.cpp", '#include <vector>\n#include "flow/I.h"\n', True),
]

failed = 0
for name, text, passes in CASES:
    with tempfile.TemporaryDirectory() as tmp:
        path = pathlib.Path(tmp, name)
        path.parent.mkdir(parents=True)
        path.write_text(text)
        run = subprocess.run([sys.executable, str(CHECK), tmp], capture_output=True, text=True)
        if (run.returncode == 0) != passes:
            failed += 1
            print(f"{name}: expected {'pass' if passes else 'refusal'}, got:\n{run.stdout}")
print("ok" if not failed else f"{failed} case(s) wrong")
sys.exit(1 if failed else 0)
