#!/usr/bin/env python3
"""The folder-edge check: the real tree passes, a planted bad include fails.

    rooms_test.py SOURCE_DIR CASE
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(sys.argv[1]).resolve()
CHECK = ROOT / 'tools' / 'check_rooms.py'


def run(root):
    p = subprocess.run([sys.executable, str(CHECK), '--root', str(root)], capture_output=True, text=True)
    return p.returncode, p.stdout + p.stderr


def tree_copy(tmp):
    """The layer folders' sources and game/CMakeLists.txt, nothing else."""
    dst = pathlib.Path(tmp) / 'src'
    for layer in ('engine', 'platform', 'game', 'server', 'app'):
        shutil.copytree(ROOT / layer, dst / layer,
                        ignore=shutil.ignore_patterns('*.json', '*.md', '*.txt', '*.png'))
    shutil.copy(ROOT / 'game' / 'CMakeLists.txt', dst / 'game' / 'CMakeLists.txt')
    return dst


def plant(root, rel, line):
    path = root / rel
    text = path.read_text()
    path.write_text(line + '\n' + text)


# Each case plants one fault and names what the report must say.
PLANTED = [
    ('room_edge', 'game/record/DataPlayer.h', '#include "game/director/GameMeneger.h"',
     'game/record/DataPlayer.h:1: room record includes game/director/GameMeneger.h'),
    ('layer', 'engine/core/World.h', '#include "game/record/DataPlayer.h"',
     'engine/core/World.h:1: engine/ may not include game/record/DataPlayer.h'),
    ('platform_in_game', 'game/combat/Enemy.cpp', '#include <SDL.h>',
     'game/combat/Enemy.cpp:1: game/ may not include SDL.h'),
    ('server_in_game', 'game/online/TimeSystem.cpp', '#include "server/Store.h"',
     'game/online/TimeSystem.cpp:1: game/ may not include server/Store.h'),
]


def main():
    case = sys.argv[2]
    if case == 'tree':
        code, out = run(ROOT)
        print(out)
        return 0 if code == 0 else 1
    with tempfile.TemporaryDirectory() as tmp:
        root = tree_copy(tmp)
        code, out = run(root)
        if code != 0:
            print('the copied tree fails before anything is planted:\n' + out)
            return 1
        if case == 'undeclared_room':
            (root / 'game' / 'shop').mkdir()
            (root / 'game' / 'shop' / 'Shop.cpp').write_text('#include "game/record/DataPlayer.h"\n')
            want = 'game/shop/: a folder that game/CMakeLists.txt declares no room for'
        else:
            _, rel, line, want = next(c for c in PLANTED if c[0] == case)
            plant(root, rel, line)
        code, out = run(root)
        print(out)
        if code != 1 or want not in out:
            print(f'expected exit 1 and "{want}"')
            return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
