#!/usr/bin/env python3
"""Checks the folder edges of the source tree.

    tools/check_rooms.py [--root DIR]

Layers (arrows point down only):  app -> game -> engine,  app -> platform -> engine,
app -> server; server/ shares nothing with engine/, game/ or platform/.

Inside game/, every folder is a room declared in game/CMakeLists.txt with
dl_game_room(<room> LINKS <rooms>...): a file of a room may include engine/, its
own room and the rooms after LINKS. game/ never includes platform, app or server
headers, nor the window system, GL, sockets or HTTP. Prints every include that
crosses an undeclared edge as file:line and exits 1; exits 0 when all is well.
"""
import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
ROOM = re.compile(r'dl_game_room\(\s*([a-z_]+)((?:\s+LINKS(?:\s+[a-z_]+)+)?)\s*\)', re.S)
SOURCES = ('.h', '.hpp', '.cpp', '.cc', '.inl')

# Project folders each layer may include ("" = the layer's own folder).
LAYERS = {
    'engine': {'engine'},
    'platform': {'platform', 'engine'},
    'game': {'game', 'engine'},
    'server': {'server'},
    'app': {'app', 'game', 'platform', 'engine', 'server'},
}
PROJECT = set(LAYERS) | {'tests', 'bench', 'tools'}
# System headers the game may not see: it reaches the outside world only
# through the interfaces in engine/services.
GAME_FORBIDDEN_SYSTEM = re.compile(
    r'^(SDL|SDL2/|GL/|GLES|epoxy/|httplib\.h|sys/socket\.h|netinet/|arpa/|netdb\.h|sqlite3\.h|curl/)')


def read_rooms(root):
    text = (root / 'game' / 'CMakeLists.txt').read_text()
    text = re.sub(r'#.*', '', text)
    rooms = {}
    for m in ROOM.finditer(text):
        links = m.group(2).split()[1:] if m.group(2).strip() else []
        rooms[m.group(1)] = set(links)
    return rooms


def check(root):
    problems = []
    rooms = read_rooms(root)
    game = root / 'game'
    for folder in sorted(p for p in game.iterdir() if p.is_dir()):
        if folder.name not in rooms:
            problems.append(f'game/{folder.name}/: a folder that game/CMakeLists.txt declares no room for')
    for name, links in rooms.items():
        for link in sorted(links - set(rooms)):
            problems.append(f'game/CMakeLists.txt: room {name} links {link}, which is no room')

    for layer, allowed in LAYERS.items():
        base = root / layer
        if not base.is_dir():
            continue
        for path in sorted(base.rglob('*')):
            if path.suffix not in SOURCES or not path.is_file():
                continue
            rel = path.relative_to(root).as_posix()
            room = path.relative_to(game).parts[0] if layer == 'game' and len(path.relative_to(game).parts) > 1 else None
            for number, line in enumerate(path.read_text(errors='replace').splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                kind, target = m.groups()
                top = target.split('/')[0]
                where = f'{rel}:{number}: '
                if kind == '"' and top in PROJECT:
                    if top not in allowed:
                        problems.append(where + f'{layer}/ may not include {target}')
                        continue
                    if layer == 'game' and top == 'game' and room is not None:
                        parts = target.split('/')
                        other = parts[1] if len(parts) > 2 else None
                        if other and other != room and other not in rooms.get(room, set()):
                            problems.append(where + f'room {room} includes {target}, but {room} does not link {other}'
                                            ' (declare the edge in game/CMakeLists.txt, or move the code)')
                elif layer == 'game' and GAME_FORBIDDEN_SYSTEM.match(target):
                    problems.append(where + f'game/ may not include {target}: reach the platform through engine/services')
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--root', default=pathlib.Path(__file__).resolve().parent.parent, type=pathlib.Path)
    args = parser.parse_args()
    problems = check(args.root.resolve())
    for p in problems:
        print(p)
    if problems:
        print(f'{len(problems)} include(s) cross an undeclared edge', file=sys.stderr)
        return 1
    print('folder edges: all includes follow the declared edges')
    return 0


if __name__ == '__main__':
    sys.exit(main())
