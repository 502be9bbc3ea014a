#!/usr/bin/env python3
"""The editor window as a screen reader sees it: starts tagesfunke-editor on its own X server
(Xvfb) and its own D-Bus session bus with accessibility on, switches to each of the five pages
(on page 1 to each of the five settings groups) through the page tabs' AT-SPI actions, as a
screen reader user would, and lists every shown control that has no name.

    vorleser_pruefen.py --editor build/tagesfunke-editor --system build/System

Exit code 0 when every control is named, 1 when some are not (they are listed), 2 when the
walk could not be done (no X server, no bus, the window did not appear in time).
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# Every wait is bounded: the whole walk, the window's appearance, a page switch.
GESAMTFRIST = 240.0
FENSTERFRIST = 90.0
SEITENFRIST = 10.0


class Abbruch(Exception):
    """The walk could not be done."""


def frist_ueberschritten(beginn, frist):
    return time.monotonic() - beginn > frist


def xserver_starten():
    """Xvfb on a free display number (it names the number itself)."""
    lesen, schreiben = os.pipe()
    prozess = subprocess.Popen(
        ["Xvfb", "-displayfd", str(schreiben), "-screen", "0", "1280x1024x24", "-nolisten",
         "tcp", "-ac"],
        pass_fds=(schreiben,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(schreiben)
    beginn = time.monotonic()
    nummer = b""
    with os.fdopen(lesen, "rb") as rohr:
        while not nummer.endswith(b"\n"):
            if frist_ueberschritten(beginn, 20.0) or prozess.poll() is not None:
                prozess.kill()
                raise Abbruch("Xvfb startet nicht")
            zeichen = rohr.read(1)
            if not zeichen:
                break
            nummer += zeichen
    if not nummer.strip():
        prozess.kill()
        raise Abbruch("Xvfb nennt keine Anzeige")
    return prozess, ":" + nummer.decode().strip()


def bus_starten(umgebung):
    """A private D-Bus session bus; the accessibility bus is started on it on demand."""
    prozess = subprocess.Popen(
        ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=umgebung, text=True)
    adresse = prozess.stdout.readline().strip()
    if not adresse:
        prozess.kill()
        raise Abbruch("dbus-daemon startet nicht")
    return prozess, adresse


def beenden(prozess):
    if prozess is None or prozess.poll() is not None:
        return
    prozess.terminate()
    try:
        prozess.wait(timeout=10)
    except subprocess.TimeoutExpired:
        prozess.kill()
        prozess.wait(timeout=10)


def name(knoten):
    try:
        return (knoten.name or "").strip()
    except Exception:  # an element that went away meanwhile
        return ""


def kinder(knoten):
    try:
        return [knoten.getChildAtIndex(i) for i in range(knoten.childCount)]
    except Exception:
        return []


def finden(knoten, pruefung, tiefe=0):
    """The first element below `knoten` (depth first) that passes `pruefung`."""
    if knoten is None or tiefe > 40:
        return None
    if pruefung(knoten):
        return knoten
    for kind in kinder(knoten):
        treffer = finden(kind, pruefung, tiefe + 1)
        if treffer is not None:
            return treffer
    return None


def main():
    argumente = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    argumente.add_argument("--editor", required=True)
    argumente.add_argument("--system", required=True, help="the built System folder")
    a = argumente.parse_args()

    for programm in ("Xvfb", "dbus-daemon"):
        if shutil.which(programm) is None:
            print(f"{programm} fehlt", file=sys.stderr)
            return 2

    beginn = time.monotonic()
    ordner = tempfile.mkdtemp(prefix="tf-vorleser-")
    xserver = bus = editor = None
    try:
        heim = os.path.join(ordner, "heim")
        programm = os.path.join(ordner, "programm")
        daten = os.path.join(ordner, "daten")
        for o in (heim, programm, daten):
            os.makedirs(o)
        shutil.copytree(a.system, os.path.join(programm, "System"))

        xserver, anzeige = xserver_starten()
        umgebung = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": heim,
            "XDG_CONFIG_HOME": os.path.join(heim, ".config"),
            "XDG_CACHE_HOME": os.path.join(heim, ".cache"),
            "XDG_DATA_HOME": os.path.join(heim, ".local/share"),
            "XDG_RUNTIME_DIR": ordner,
            "DISPLAY": anzeige,
            "LANG": "C.UTF-8",
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "NO_AT_BRIDGE": "0",
        }
        if os.getuid() == 0:
            umgebung["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        bus, adresse = bus_starten(umgebung)
        umgebung["DBUS_SESSION_BUS_ADDRESS"] = adresse

        # This process reads the accessibility tree over the same bus.
        for schluessel in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "HOME"):
            os.environ[schluessel] = umgebung[schluessel]
        import pyatspi  # noqa: E402 (after the bus is known)

        editor = subprocess.Popen(
            [a.editor, "--program-dir", programm, "--data-dir", daten],
            env=umgebung, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)

        def fenster_suchen():
            for anwendung in kinder(pyatspi.Registry.getDesktop(0)):
                for f in kinder(anwendung):
                    if name(f).startswith("Editor für Tagesfunke"):
                        return f
            return None

        fenster = None
        while fenster is None:
            if editor.poll() is not None:
                raise Abbruch("der Editor endete: " + editor.stderr.read())
            if frist_ueberschritten(beginn, FENSTERFRIST):
                raise Abbruch("das Fenster erschien nicht in der Baumansicht der Bedienhilfen")
            time.sleep(0.5)
            fenster = fenster_suchen()

        def registerleiste(erster):
            """The tab strip whose first tab is `erster`."""
            fenster.clearCache()  # the toolkit may give a tab a new element after a switch
            leiste = finden(fenster, lambda k: k.getRole() == pyatspi.ROLE_PAGE_TAB_LIST
                            and k.childCount > 0 and name(k.getChildAtIndex(0)) == erster)
            if leiste is None:
                raise Abbruch(f"keine Registerleiste mit „{erster}“")
            return leiste

        def waehlen(erster, index):
            """Presses tab `index` of the strip that starts with `erster` and waits until it
            is the current one (the strip is named after its current tab). The elements are
            looked up afresh: the toolkit may give a tab a new one after a switch."""
            leiste = registerleiste(erster)
            tab = leiste.getChildAtIndex(index)
            titel = name(tab)
            tab.queryAction().doAction(0)
            start = time.monotonic()
            while True:
                try:
                    if name(registerleiste(erster)) == titel:
                        break
                except Abbruch:
                    pass
                if frist_ueberschritten(start, SEITENFRIST):
                    raise Abbruch(f"der Reiter „{titel}“ wird nicht gewählt")
                time.sleep(0.1)
            time.sleep(0.3)  # the page's frames shown after the tab
            return titel

        bedienrollen = {
            pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
            pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT,
            pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_LIST,
            pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE,
            pyatspi.ROLE_TABLE, pyatspi.ROLE_PAGE_TAB_LIST, pyatspi.ROLE_PAGE_TAB,
            pyatspi.ROLE_SCROLL_BAR, pyatspi.ROLE_SLIDER, pyatspi.ROLE_SPIN_BUTTON,
            pyatspi.ROLE_LINK,
        }
        # The page inside a web view is the browser engine's; the view itself is checked.
        webrollen = {pyatspi.ROLE_DOCUMENT_WEB, pyatspi.ROLE_DOCUMENT_FRAME,
                     pyatspi.ROLE_INTERNAL_FRAME}
        # The rows of a list are named by their text; some rows of each list are enough.
        zeilenrollen = {pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL}

        fehlend = {}
        gezaehlt = set()

        def pfad(knoten):
            teile = []
            k = knoten
            while k is not None and len(teile) < 4:
                teile.append(f"{k.getRoleName()}„{name(k)}“")
                k = k.parent
            return " in ".join(teile)

        def pruefen(knoten, ort, tiefe=0):
            if frist_ueberschritten(beginn, GESAMTFRIST):
                raise Abbruch("die Prüfung dauert zu lange")
            if tiefe > 40:
                return
            try:
                zustand = knoten.getState()
                rolle = knoten.getRole()
            except Exception:
                return
            if not zustand.contains(pyatspi.STATE_SHOWING):
                return
            # A label is no control, also one whose text can be selected.
            bedienbar = rolle in bedienrollen or (zustand.contains(pyatspi.STATE_FOCUSABLE)
                                                  and rolle != pyatspi.ROLE_LABEL)
            if bedienbar and rolle not in zeilenrollen:
                schluessel = pfad(knoten)
                gezaehlt.add(schluessel)
                if not name(knoten):
                    fehlend.setdefault(schluessel, ort)
            if rolle in webrollen:
                return
            alle = kinder(knoten)
            if rolle in (pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_TREE,
                         pyatspi.ROLE_TABLE):
                # Rows: the first few must carry a name.
                for zeile in alle[:5]:
                    if not name(zeile) and zeile.getRole() in zeilenrollen:
                        fehlend.setdefault(pfad(zeile), ort)
                alle = [k for k in alle if k.getRole() not in zeilenrollen]
            for kind in alle:
                pruefen(kind, ort, tiefe + 1)

        def reiterzahl(erster):
            """The tabs of the strip (without its scroll buttons)."""
            return sum(1 for k in kinder(registerleiste(erster))
                       if k.getRole() == pyatspi.ROLE_PAGE_TAB)

        seite1, gruppe1 = "Tagesfunke erstellen", "Losung und Lehrtext"
        for s in range(reiterzahl(seite1)):
            seite = waehlen(seite1, s)
            if s == 0:
                for g in range(reiterzahl(gruppe1)):
                    gruppe = waehlen(gruppe1, g)
                    pruefen(fenster, f"{seite} / {gruppe}")
            else:
                pruefen(fenster, seite)

        print(f"{len(gezaehlt)} Bedienelemente auf den fünf Seiten geprüft.")
        if fehlend:
            print(f"{len(fehlend)} ohne Namen:")
            for schluessel, ort in sorted(fehlend.items(), key=lambda e: e[1]):
                print(f"  [{ort}] {schluessel}")
            return 1
        print("Alle haben einen Namen.")
        return 0
    except Abbruch as fehler:
        print(f"Abbruch: {fehler}", file=sys.stderr)
        return 2
    finally:
        beenden(editor)
        beenden(bus)
        beenden(xserver)
        shutil.rmtree(ordner, ignore_errors=True)


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(2))
    sys.exit(main())
