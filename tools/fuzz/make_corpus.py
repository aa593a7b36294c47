#!/usr/bin/env python3
"""Writes the save reader's corpus with tools independent of the game's code
(Python's hashlib for the key derivation, the openssl command line for AES):

  tests/game/persistence/corpus/*.hex   malformed "manifest" entries; the reader must
                                   refuse each one (the regression test reads them all)
  tools/fuzz/seeds/*               valid entries and record texts to start the fuzzer from

Usage: tools/fuzz/make_corpus.py [REPO_ROOT]   (default: two folders up from here)
The cipher settings are the build defaults.
"""
import hashlib
import json
import os
import subprocess
import sys

SALT = b"r5ynxkw0dmbe2hgtc"
IV = b"p3ukecw91zfnmxvo"
KEY = "Qm9vb3N0ZXIh12"  # a save key: 14 Base64 characters


def derive_key(password: str) -> bytes:
    base = hashlib.sha1(password.encode("utf-8") + SALT).digest()
    return hashlib.sha1(base).digest() + hashlib.sha1(b"1" + base).digest()[:12]


def aes(plain: bytes, password: str, pad: bool = True) -> bytes:
    cmd = ["openssl", "enc", "-aes-256-cbc", "-K", derive_key(password).hex(), "-iv", IV.hex()]
    if not pad:
        cmd.append("-nopad")
    return subprocess.run(cmd, input=plain, capture_output=True, check=True).stdout


def b64(data: bytes) -> str:
    import base64
    return base64.b64encode(data).decode("ascii")


def entry(save_text: str) -> str:
    return save_text.encode("utf-8").hex().upper()


def save(record_text: str, key: str = KEY) -> str:
    return entry(key + b64(aes(record_text.encode("ascii", "replace"), key)))


def word(v):
    return {"value": v, "salt": 0}


def record(eggs=2, missions=1):
    """A valid record in the save's form, members in declaration order."""
    text = lambda s: list(s.encode("utf-8"))
    r = {
        "PlayerName": text("Corpus"), "ID": text("IDABCDEFGHIJ12345"), "Dimonds": word(100),
        "lastSession": "01/02/2025 03:04:05",
    }
    for name in ["Energy", "EnergyMax", "Level", "Xp", "needXp", "RocketCount", "X2Count",
                 "MagniteCount", "ChestStarts", "ChestLevel", "Record"]:
        r[name] = word(3)
    r.update({"InvertControl": False, "locaction": 1, "Ban": False, "Review": False, "lastSeson": 0,
              "GraphicsLevel": 0, "Language": 1, "MusicF": 0.5, "SFXF": 1, "FirstStudy": True,
              "StartPack": False, "SecondDragon": False, "ThirdDragon": False, "ftime": 600,
              "timeGiveMisson": 86400, "timeDayReward": 0.5, "LastDay": word(1)})
    card = {"UNIVERSAL_ID": 0, "BakcroundColor": {"r": 1, "g": 0.5, "b": 0.25, "a": 1}, "NameDragons": 1,
            "Reader": 2, "ConstHp_Inst": 100, "ConstDamage_Inst": 10, "ConstSpeed_Inst": 1.1,
            "numberSpecial": 0, "NameSpec": 3, "ConstSuperSpec_Inst": 5, "UpdrageMultipler": 1.2,
            "AddText": 4, "timeReload": 10, "count": word(1), "Level": word(1), "HP": word(0),
            "Speed": word(0), "Damage": word(0), "SuperSpecial": word(0)}
    egg = {"NameEgg": 1, "UNIVERSAL_ID": 1, "sitting": False, "time": 3600.5}
    misson = {"UNIVERSAL_ID": 1, "NameMisson": text("Fly 1000"), "ID_CLOUD_PLAY": text("CgkI"),
              "CollectText_1000": text("Fly "), "_AfterCollectText": text(" m"), "Icon": 1, "parametrID": 2,
              "parametrCurrentCount": 5, "parametrNeedCount": 1000, "rewardItemId": 1, "rewardCount": 50,
              "Achivment": False, "Multipler": 1, "Level": 1, "MaxLevel": 4, "MultiplerReward": 1}
    r["cards"] = [dict(card, UNIVERSAL_ID=i) for i in range(3)]
    r["eggs"] = [egg] * eggs
    r["EggsSiting"] = [egg, {"NameEgg": 0, "UNIVERSAL_ID": 0, "sitting": False, "time": 0}, egg]
    r["missonElements"] = [misson] * missions
    r["Achivments"] = [dict(misson, Achivment=True)]
    return json.dumps(r, separators=(",", ":"))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    corpus = os.path.join(root, "tests", "game", "persistence", "corpus")
    seeds = os.path.join(root, "tools", "fuzz", "seeds")
    os.makedirs(corpus, exist_ok=True)
    os.makedirs(seeds, exist_ok=True)

    good = save(record())
    key_hex = entry(KEY)
    deep = '{"x":' + "[" * 200 + "]" * 200 + "}"
    malformed = {
        "empty": "",
        "odd-length": good[:-1],
        "non-hex-letter": good[:40] + "G" + good[41:],
        "non-hex-space": good[:40] + " " + good[41:],
        "non-hex-sign": "+1" + good[2:],
        "too-short": entry("ABCDEFGHIJKLM"),
        "too-short-multibyte": "FF" * 10,  # 30 bytes, but 10 characters once decoded
        "key-only": key_hex,
        "not-utf8": "FF" * 40,
        "bad-base64": key_hex + entry("!!!!"),
        "base64-length": key_hex + entry(b64(aes(b"{}", KEY))[:-1]),
        "base64-inner-padding": key_hex + entry("AA==" + b64(aes(b"{}", KEY))),
        "not-whole-blocks": key_hex + entry(b64(b"fifteen bytes!!")),
        "wrong-key": entry("X" + KEY[1:]) + good[28:],
        "bad-padding": key_hex + entry(b64(aes(b"0123456789abcde\x00", KEY, pad=False))),
        "empty-text": save(""),
        "not-json": save("hello, this is not a record"),
        "truncated-json": save(record()[:-40]),
        "top-level-array": save("[1,2,3]"),
        "trailing-text": save("{} and more"),
        "trailing-comma": save('{"Ban":true,}'),
        "deep-nesting": save(deep),
        "type-string-for-counter": save('{"Dimonds":"many"}'),
        "type-fraction-in-word": save('{"Level":{"value":1.5,"salt":0}}'),
        "type-number-for-bool": save('{"FirstStudy":1}'),
        "type-object-for-list": save('{"cards":{}}'),
        "type-string-for-double": save('{"eggs":[{"time":"soon"}]}'),
        "type-byte-out-of-range": save('{"PlayerName":[300]}'),
        "type-string-for-bytes": save('{"ID":"IDABC"}'),
        "type-int-out-of-range": save('{"locaction":4294967296}'),
        "type-float-out-of-range": save('{"MusicF":1e999}'),
        "bad-escape": save('{"lastSession":"\\x41"}'),
        "control-character": save('{"lastSession":"a\tb"}'),
        "leading-zero": save('{"locaction":01}'),
    }
    for name, text in malformed.items():
        with open(os.path.join(corpus, name + ".hex"), "w") as f:
            f.write(text)
    with open(os.path.join(seeds, "valid-entry.hex"), "w") as f:
        f.write(good)
    with open(os.path.join(seeds, "valid-entry-large.hex"), "w") as f:
        f.write(save(record(eggs=200, missions=20)))
    with open(os.path.join(seeds, "valid-record.json"), "w") as f:
        f.write(record())
    with open(os.path.join(seeds, "minimal-record.json"), "w") as f:
        f.write('{"FirstStudy":true,"eggs":[],"lastSession":"x\\u00e9\\ud83d\\ude00"}')
    print(f"{len(malformed)} malformed entries in {corpus}, 4 seeds in {seeds}")


if __name__ == "__main__":
    main()
