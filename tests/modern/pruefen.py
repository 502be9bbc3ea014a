#!/usr/bin/python3
"""Checks files of the modern edition with parsers and validators from Debian's packages.

  pruefen.py html FILE...       html5lib in strict mode and tidy (HTML5): no error, no warning
  pruefen.py json SCHEMA FILE   JSON Schema 2020-12 with format checks; prints every text
  pruefen.py ics FILE           RFC 5545 line rules, then python3-icalendar without a warning
                                or a parse error; prints every event's texts

Texts are printed as "KEY NAME HEX" lines (HEX = UTF-8 bytes) for the caller to compare.
Exit status 0 when everything passes; otherwise the problems, one per line, and status 1.
"""
import datetime
import json
import re
import subprocess
import sys
import warnings

warnings.simplefilter("error")
probleme = []


def ausgeben(schluessel, name, text):
    print(schluessel, name, text.encode("utf-8").hex())


def html(dateien):
    import html5lib
    for datei in dateien:
        with open(datei, "rb") as f:
            inhalt = f.read()
        try:
            parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
            parser.parse(inhalt, transport_encoding="utf-8")
        except Exception as e:  # html5lib raises ParseError on the first error
            probleme.append(f"{datei}: html5lib: {e}")
        r = subprocess.run(["tidy", "-errors", "-quiet", "--show-warnings", "yes", datei],
                           capture_output=True, text=True)
        if r.returncode != 0 or r.stderr.strip() or r.stdout.strip():
            probleme.append(f"{datei}: tidy ({r.returncode}): {r.stderr.strip()} {r.stdout.strip()}")


def json_pruefen(schema_datei, datei):
    import jsonschema
    with open(schema_datei, encoding="utf-8") as f:
        schema = json.load(f)
    with open(datei, "rb") as f:
        roh = f.read()
    daten = json.loads(roh.decode("utf-8"))
    jsonschema.Draft202012Validator.check_schema(schema)
    pruefer = jsonschema.Draft202012Validator(schema, format_checker=jsonschema.FormatChecker())
    for fehler in pruefer.iter_errors(daten):
        probleme.append(f"{datei}: {'/'.join(map(str, fehler.absolute_path))}: {fehler.message}")
    if probleme:
        return
    ausgeben("-", "hinweis", daten["hinweis"])
    for tag in daten["tage"]:
        ausgeben(tag["datum"], "datumstitel", tag["datumstitel"])
        if "sonntagsname" in tag:
            ausgeben(tag["datum"], "sonntagsname", tag["sonntagsname"])
        for vers in ("losung", "lehrtext"):
            for feld in ("einleitung", "text", "stelle"):
                ausgeben(tag["datum"], f"{vers}.{feld}", tag[vers][feld])


def ics(datei):
    from icalendar import Calendar
    with open(datei, "rb") as f:
        roh = f.read()
    if not roh.endswith(b"\r\n"):
        probleme.append("the file does not end with CR LF")
    for nr, zeile in enumerate(roh.split(b"\r\n")[:-1], 1):
        if b"\r" in zeile or b"\n" in zeile:
            probleme.append(f"line {nr}: a bare CR or LF")
        if len(zeile) > 75:
            probleme.append(f"line {nr}: {len(zeile)} octets")
        try:
            zeile.decode("utf-8")  # each physical line alone: no UTF-8 sequence was split
        except UnicodeDecodeError as e:
            probleme.append(f"line {nr}: {e}")
    if probleme:
        return
    texte = texte_lesen(roh)
    kalender = Calendar.from_ical(roh)
    for teil in kalender.walk():
        if teil.errors:
            probleme.append(f"{teil.name}: {teil.errors}")
    for pflicht in ("VERSION", "PRODID"):
        if pflicht not in kalender:
            probleme.append(f"VCALENDAR without {pflicht}")
    uids = set()
    for ereignis in kalender.walk("VEVENT"):
        for pflicht in ("UID", "DTSTAMP", "DTSTART", "DTEND", "SUMMARY", "DESCRIPTION"):
            if pflicht not in ereignis:
                probleme.append(f"VEVENT without {pflicht}")
                return
        uid = str(ereignis["UID"])
        if uid in uids:
            probleme.append(f"UID {uid} twice")
        uids.add(uid)
        anfang = ereignis.decoded("DTSTART")
        ende = ereignis.decoded("DTEND")
        if type(anfang) is not datetime.date or type(ende) is not datetime.date:
            probleme.append(f"{uid}: not an all-day event")
        elif ende - anfang != datetime.timedelta(days=1):
            probleme.append(f"{uid}: lasts {ende - anfang}")
        if not isinstance(ereignis.decoded("DTSTAMP"), datetime.datetime):
            probleme.append(f"{uid}: DTSTAMP is not a date-time")
        for name in ("SUMMARY", "DESCRIPTION"):
            wert = texte.pop(0)
            # The library's own unescaping mishandles a backslash before ";" "," or "n"; it
            # must agree wherever the text holds no backslash.
            if "\\" not in wert and str(ereignis[name]) != wert:
                probleme.append(f"{uid}: {name} {str(ereignis[name])!r} != {wert!r}")
            ausgeben(anfang.isoformat(), name.lower(), wert)
        ausgeben(anfang.isoformat(), "uid", uid)


# The TEXT values of SUMMARY and DESCRIPTION in file order, unfolded and unescaped strictly by
# RFC 5545: an unknown escape or an unescaped "," or ";" is a problem.
def texte_lesen(roh):
    texte = []
    for zeile in roh.decode("utf-8").replace("\r\n ", "").split("\r\n"):
        name, _, wert = zeile.partition(":")
        if name not in ("SUMMARY", "DESCRIPTION"):
            continue
        text, i = [], 0
        while i < len(wert):
            if wert[i] == "\\" and i + 1 < len(wert) and wert[i + 1] in "\\;,nN":
                text.append("\n" if wert[i + 1] in "nN" else wert[i + 1])
                i += 2
                continue
            if wert[i] in "\\;,":
                probleme.append(f"{name}: bad escape at {i} in {wert!r}")
            text.append(wert[i])
            i += 1
        texte.append("".join(text))
    return texte


def main():
    art = sys.argv[1] if len(sys.argv) > 1 else ""
    try:
        if art == "html":
            html(sys.argv[2:])
        elif art == "json":
            json_pruefen(sys.argv[2], sys.argv[3])
        elif art == "ics":
            ics(sys.argv[2])
        else:
            probleme.append(__doc__)
    except Exception as e:  # any exception or warning (warnings are errors) fails the check
        probleme.append(f"{type(e).__name__}: {e}")
    for p in probleme:
        print("PROBLEM", p)
    return 1 if probleme else 0


if __name__ == "__main__":
    sys.exit(main())
