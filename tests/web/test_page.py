#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The web edition in a real headless Chromium (Debian's chromium and chromedriver through
# python3-selenium). The page is served from build/web on a port of 8701-8799; the desktop's
# own drawing of world 1 comes from kemuret-web-reference (Qt, offscreen). Phones and desktops
# are emulated through the DevTools protocol, one browser for all of them. Screenshots go to
# build/web-shots, or to the folder $KEMURET_WEB_SHOTS names.
#
#   /usr/bin/python3 tests/web/test_page.py BUILD_WEB_DIR REFERENCE_TOOL WORLDS_DIR [TEST...]
import base64
import functools
import http.server
import io
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import tarfile
import sys
import tempfile
import threading
import time
import urllib.request
import unittest
import zlib

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

WEB, REFERENCE_TOOL, WORLDS = sys.argv[1:4] if len(sys.argv) >= 4 else ("", "", "")
TREE = os.path.dirname(os.path.abspath(WORLDS or "."))
SHOTS = os.environ.get("KEMURET_WEB_SHOTS") or os.path.join(os.path.dirname(os.path.abspath(WEB or ".")), "web-shots")
OFFLINE_TOOL = os.path.join(TREE, "web", "tools", "offline.sh")
WINDOW_ICON = os.path.join(TREE, "assets", "pyramid_icon.xpm")

# Where the desktop puts the two panels in the client area, and the cells in the field.
FIELD_AT = (8, 8)
STATUS_AT = (416, 8)
CLIENT = (513, 319)
# The captions of the status panel are text: fonts differ, so they are left out of the check.
LABELS = [(8, 16, 73, 17), (8, 72, 73, 17), (8, 128, 73, 17)]
LIVES_CELL0 = (STATUS_AT[0] + 44, STATUS_AT[1] + 88, 6, 11)
FAILURE = "Die Datei Game.dat wurde nicht gefunden. Gesucht wurde:\n"


# ---------------------------------------------------------------- small helpers

def licence_words():
    """The constants of game/rules/licence.h, adjacent string literals joined: the words of the
    desktop game's licence notice."""
    with open(os.path.join(TREE, "game", "rules", "licence.h"), encoding="utf-8") as f:
        source = f.read()
    words = {}
    for name, literals in re.findall(r'(k\w+) =\s*((?:"(?:[^"\\]|\\.)*"\s*)+);', source):
        words[name] = "".join(re.findall(r'"((?:[^"\\]|\\.)*)"', literals))
    return words


def shipped_worlds():
    """The shipped world files, as worlds/shipped.txt lists them."""
    with open(os.path.join(WORLDS, "shipped.txt"), encoding="utf-8") as f:
        return f.read().split("\n")[:-1]


def read_png(path):
    """(width, height, rows of (r, g, b)) of an 8-bit, non-interlaced RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, (depth, colour, interlace)
            bpp = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def read_look():
    """The game's description of its windows, as the build wrote it into look.js."""
    with open(os.path.join(WEB, "look.js"), encoding="utf-8") as f:
        text = f.read()
    return json.loads(text[text.index("export default") + len("export default"):].rstrip().rstrip(";"))


def world_line(rows):
    """A world line from rows of up to 20 characters (blank: empty field), ended with CR LF."""
    text = "".join(r.replace(" ", "0").ljust(20, "0") for r in rows)
    return text.ljust(300, "0").encode("ascii") + b"\r\n"


def free_port():
    for port in range(8701, 8800):
        with socket.socket() as s:
            try:
                s.bind(("127.0.0.1", port))
                return port
            except OSError:
                continue
    raise RuntimeError("no free port in 8701-8799")


def read_xpm(path):
    """(width, height, rows of (r, g, b)) of an XPM with #RRGGBB colours, as our assets are."""
    with open(path, encoding="ascii") as f:
        strings = re.findall(r'"([^"]*)"', re.sub(r"/\*.*?\*/", "", f.read(), flags=re.S))
    width, height, colours, cpp = map(int, strings[0].split()[:4])
    table = {}
    for line in strings[1:1 + colours]:
        value = line[cpp:].split()[1]
        table[line[:cpp]] = tuple(int(value[i:i + 2], 16) for i in (1, 3, 5))
    rows = [[table[r[x * cpp:(x + 1) * cpp]] for x in range(width)] for r in strings[1 + colours:1 + colours + height]]
    return width, height, rows


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


def chromium(scale):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    profile = tempfile.mkdtemp(prefix="kemuret-chromium-")
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--disable-dev-shm-usage", f"--user-data-dir={profile}", "--window-size=760,640",
                 f"--force-device-scale-factor={scale}"):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.profile_dir = profile
    return driver


# ---------------------------------------------------------------- the tests

def recorded_win_of_world_1():
    with open(os.path.join(WORLDS, "game.wins"), "rb") as f:
        return f.read().split(b"\n")[0].strip(b"\r").decode("ascii")


class PageTest(unittest.TestCase):
    """What every check of the page does: open it, type, tick, read the canvas and the boxes."""
    port = 0

    def open(self, test_clock=True):
        url = f"http://127.0.0.1:{self.port}/index.html" + ("?clock=test" if test_clock else "?test=1")
        self.driver.get(url)
        WebDriverWait(self.driver, 20).until(lambda d: d.execute_script("return document.body.dataset.ready"))
        self.driver.get_log("browser")  # only what follows counts for the console check

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def state(self):
        return self.js("return window.kemuretTest.state()")

    def keys(self, *keys):
        chain = ActionChains(self.driver)
        for k in keys:
            chain.send_keys(k)
        chain.perform()

    def tick(self, n=1):
        self.js("window.kemuretTest.tick(arguments[0])", n)

    def console_errors(self):
        return [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]

    def box_text(self):
        boxes = self.driver.find_elements(By.CSS_SELECTOR, "#modal .messagebox .text")
        return boxes[-1].get_attribute("textContent") if boxes else None

    def box_button(self, label):
        for b in self.driver.find_elements(By.CSS_SELECTOR, "#modal .window button"):
            if b.text == label:
                return b
        self.fail(f"no button {label!r} in the box")

    def wait_box(self):
        try:
            WebDriverWait(self.driver, 5).until(lambda d: self.box_text() is not None)
        except TimeoutException:
            self.fail("no message box appeared")
        return self.box_text()

    def canvas(self):
        """The screen canvas as (scale, width, rows of (r, g, b))."""
        data = self.js("""
            const c = document.getElementById('screen');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            let s = '';
            for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
            return [c.width, c.height, btoa(s)];""")
        w, h, b64 = data
        raw = base64.b64decode(b64)
        rows = [[tuple(raw[(y * w + x) * 3:(y * w + x) * 3 + 3]) for x in range(w)] for y in range(h)]
        self.assertEqual(w % CLIENT[0], 0)
        return w // CLIENT[0], w, rows

    def region(self, shot, x, y, w, h, text=()):
        """Logical pixels of a region, each checked to be a whole square of screen pixels
        (but in the rectangles `text`, relative to the region, drawn at the screen's resolution)."""
        scale, _, rows = shot
        out = []
        for ly in range(y, y + h):
            line = []
            for lx in range(x, x + w):
                px = rows[ly * scale][lx * scale]
                if any(tx <= lx - x < tx + tw and ty <= ly - y < ty + th for tx, ty, tw, th in text):
                    line.append(px)
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        if rows[ly * scale + dy][lx * scale + dx] != px:
                            self.fail(f"pixel ({lx}, {ly}) is not one colour at scale {scale}: smoothed?")
                line.append(px)
            out.append(line)
        return out

    def choose_file(self, path):
        self.open_menu_entry("menuloadgame")
        inputs = self.driver.find_elements(By.CSS_SELECTOR, "#modal input[type=file]")
        self.assertEqual(len(inputs), 1)
        inputs[0].send_keys(path)

    def open_menu_entry(self, entry):
        title = self.driver.find_element(By.CSS_SELECTOR, "#menugame > .title")
        ActionChains(self.driver).move_to_element(title).click_and_hold().release().perform()
        editor = self.driver.find_element(By.ID, "menueditor")
        item = self.driver.find_element(By.ID, entry)
        ActionChains(self.driver).move_to_element(editor).move_to_element(item).click().perform()

    def fixture(self, name, content):
        path = os.path.join(self.tmp, name)
        with open(path, "wb") as f:
            f.write(content)
        return path

    def play_recorded_win(self, recording):
        """F1, then the recording of world 1 as keys and ticks, until the world changes."""
        self.keys(Keys.F1)
        arrows = {"U": Keys.ARROW_UP, "R": Keys.ARROW_RIGHT, "D": Keys.ARROW_DOWN, "L": Keys.ARROW_LEFT}
        pending = []
        for c in recording + ".":
            if c in arrows:
                pending.append(arrows[c])
                continue
            if pending:
                self.keys(*pending)
                pending = []
            if self.state()["world"] != 1:
                break
            self.tick()


class WebPage(PageTest):
    scale = 1

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="kemuret-web-test-")
        ref = os.path.join(cls.tmp, "reference")
        subprocess.run([REFERENCE_TOOL, WORLDS, ref], check=True)
        cls.field_ref = read_png(os.path.join(ref, "field.png"))
        cls.status_ref = read_png(os.path.join(ref, "status.png"))
        cls.port = free_port()
        cls.server = serve(WEB, cls.port)
        cls.driver = chromium(cls.scale)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()
        cls.server.server_close()
        shutil.rmtree(cls.driver.profile_dir, ignore_errors=True)
        shutil.rmtree(cls.tmp, ignore_errors=True)

    # --- the checks

    def test_page_loads_without_console_error_and_keeps_nothing(self):
        self.open(test_clock=False)
        self.keys(Keys.F1, Keys.ARROW_RIGHT, Keys.ARROW_DOWN)
        time.sleep(0.5)
        self.assertEqual(self.console_errors(), [])
        self.assertEqual(self.driver.title, "Der Tempel des Kemuret")
        self.assertEqual(self.driver.get_cookies(), [])
        self.assertEqual(self.js("return localStorage.length + sessionStorage.length"), 0)
        # Every request went to the page's own server.
        origins = self.js("return performance.getEntriesByType('resource').map(e => new URL(e.name).origin)")
        self.assertTrue(origins)
        self.assertEqual(set(origins), {f"http://127.0.0.1:{self.port}"})

    def test_the_licence_notice_in_the_games_words_links_the_source_of_this_tree(self):
        self.open()
        notice = self.driver.find_element(By.ID, "licence")
        summary = notice.find_element(By.TAG_NAME, "summary")
        self.assertEqual(summary.text, "Lizenz und Quelltext")
        summary.click()
        words = licence_words()
        paragraphs = [p.text for p in notice.find_elements(By.TAG_NAME, "p")]
        self.assertEqual(paragraphs, [words["kCopyright"], words["kFreeSoftware"], words["kNoWarranty"],
                                      words["kSourceWeb"] + " " + words["kSourceArchive"]])
        link = notice.find_element(By.TAG_NAME, "a")
        self.assertEqual(link.get_attribute("href"), f"http://127.0.0.1:{self.port}/" + words["kSourceArchive"])
        with urllib.request.urlopen(link.get_attribute("href")) as r:
            archive = tarfile.open(fileobj=io.BytesIO(r.read()), mode="r:gz")
        members = {m.name: m for m in archive.getmembers() if m.isfile()}
        for name in ("LICENSE", "game/rules/licence.h", "web/page/index.html", "worlds/shipped.txt"):
            self.assertIn("kemuret/" + name, members)
        # The files of this tree, byte for byte.
        for name, member in members.items():
            self.assertTrue(name.startswith("kemuret/"), name)
            with open(os.path.join(TREE, name[len("kemuret/"):]), "rb") as f:
                self.assertEqual(archive.extractfile(member).read(), f.read(), name)
        self.assertEqual(self.console_errors(), [])

    def test_f1_shows_world_1_cell_for_cell_as_the_desktop_draws_it(self):
        self.open()
        self.js("window.notReloaded = true")
        self.keys(Keys.F1)
        self.assertEqual(self.state()["world"], 1)
        # F1 stayed with the game: no help page, nothing reloaded.
        self.assertEqual(len(self.driver.window_handles), 1)
        self.assertTrue(self.js("return window.notReloaded === true"))
        shot = self.canvas()
        fw, fh, field = self.field_ref
        self.assertEqual((fw, fh), (405, 305))
        page = self.region(shot, FIELD_AT[0], FIELD_AT[1], fw, fh)
        for i in range(300):
            x0, y0 = 1 + 20 * (i % 20), 1 + 20 * (i // 20)
            for y in range(y0, y0 + 20):
                self.assertEqual(page[y][x0:x0 + 20], field[y][x0:x0 + 20], f"cell {i}, row {y - y0}")
        self.assertEqual(page, field, "the field panel's border")
        sw, sh, status = self.status_ref
        page = self.region(shot, STATUS_AT[0], STATUS_AT[1], sw, sh, LABELS)
        for y in range(sh):
            for x in range(sw):
                if any(lx <= x < lx + lw and ly <= y < ly + lh for lx, ly, lw, lh in LABELS):
                    continue
                self.assertEqual(page[y][x], status[y][x], f"status panel pixel ({x}, {y})")
        self.assertEqual(self.console_errors(), [])

    def test_world_1_recorded_win_typed_as_keys_leads_to_world_2(self):
        recording = recorded_win_of_world_1()
        with open(os.path.join(WORLDS, "game.dat"), "rb") as f:
            world2 = f.read().split(b"\r\n")[1][:300].decode("ascii")
        self.open()
        self.play_recorded_win(recording)
        s = self.state()
        self.assertEqual((s["world"], s["lives"]), (2, 5))
        self.assertGreater(s["points"], 10)
        # World 2 on screen: each cell as the desktop draws a cell of that tile in world 1.
        with open(os.path.join(WORLDS, "game.dat"), "rb") as f:
            world1 = f.read().split(b"\r\n")[0][:300].decode("ascii")
        _, _, field = self.field_ref
        sample = {}
        for i, c in enumerate(world1):
            sample.setdefault(c, i)
        page = self.region(self.canvas(), FIELD_AT[0], FIELD_AT[1], 405, 305)
        compared = 0
        for i, c in enumerate(world2):
            if c not in sample:
                continue
            x0, y0 = 1 + 20 * (i % 20), 1 + 20 * (i // 20)
            r0, c0 = 1 + 20 * (sample[c] % 20), 1 + 20 * (sample[c] // 20)
            for dy in range(20):
                self.assertEqual(page[y0 + dy][x0:x0 + 20], field[c0 + dy][r0:r0 + 20], f"world 2 cell {i}")
            compared += 1
        self.assertGreater(compared, 250)

    def test_a_guard_world_loses_a_life_standing_still(self):
        # The guard starts heading right and meets the hero on the third tick.
        path = self.fixture("waechter.gam", world_line(["1111111111", "6  4", "1111111111"]))
        self.open()
        self.choose_file(path)
        self.assertEqual(self.state()["lives"], 5)
        self.tick(2)
        self.assertEqual(self.state()["lives"], 5)
        self.tick(1)
        self.assertEqual(self.state()["lives"], 4)
        # And with the page's own clock: the lives digit changes without a key.
        self.open(test_clock=False)
        self.choose_file(path)
        before = self.region(self.canvas(), *LIVES_CELL0)
        deadline = time.time() + 5
        while self.region(self.canvas(), *LIVES_CELL0) == before:
            self.assertLess(time.time(), deadline, "no life lost within 5 s")
            time.sleep(0.1)
        self.assertEqual(self.console_errors(), [])

    def test_game_over_holds_the_game_until_its_box_is_answered(self):
        path = self.fixture("waechter.gam", world_line(["1111111111", "6  4", "1111111111"]))
        self.open()
        self.choose_file(path)
        self.tick(15)
        self.assertEqual(self.state()["lives"], 0)
        self.assertIsNone(self.box_text())
        self.tick(3)
        self.assertEqual(self.wait_box(), "Game Over")
        self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, "#modal .caption").text, "Der Tempel des Kemuret")
        shot = self.canvas()[2]
        self.tick(10)
        self.keys(Keys.ARROW_LEFT)
        self.assertEqual(self.canvas()[2], shot)
        self.keys(Keys.ENTER)
        self.assertIsNone(self.box_text())
        s = self.state()
        self.assertEqual((s["world"], s["lives"], s["points"], s["held"]), (1, 5, 0, False))
        self.tick(3)
        self.assertEqual(self.state()["lives"], 4)

    def test_the_quit_question_holds_the_ticks(self):
        path = self.fixture("waechter.gam", world_line(["1111111111", "6  4", "1111111111"]))
        self.open()
        self.choose_file(path)
        self.js("window.notReloaded = true")
        self.keys(Keys.F5)
        self.assertEqual(self.wait_box(), "Wollen sie wircklich beenden?")
        self.tick(10)
        self.keys(Keys.ARROW_LEFT)
        s = self.state()
        self.assertEqual(s["lives"], 5)
        self.assertTrue(s["held"])
        self.assertTrue(self.js("return window.notReloaded === true"), "F5 reloaded the page")
        self.box_button("Nein").click()
        self.assertIsNone(self.box_text())
        self.tick(3)
        self.assertEqual(self.state()["lives"], 4)
        # The real clock as well: a patrolling guard stands still while the question is open.
        patrol = self.fixture("patrouille.gam", world_line(["1111111111", "16      1", "1111111111", "", "4"]))
        self.open(test_clock=False)
        self.choose_file(patrol)
        self.keys(Keys.F5)
        self.wait_box()
        first = self.canvas()[2]
        time.sleep(0.6)
        self.assertEqual(self.canvas()[2], first, "the field changed behind the question")
        self.keys(Keys.ESCAPE)
        self.assertIsNone(self.box_text())
        time.sleep(0.6)
        self.assertNotEqual(self.canvas()[2], first, "the guard did not walk on after the question")
        # The quit picture asks its own question; Ja ends the game.
        screen = self.driver.find_element(By.ID, "screen")
        unit = screen.size["width"] / CLIENT[0]
        # The middle of the quit picture, as an offset from the middle of the canvas.
        dx = (STATUS_AT[0] + 28 + 15) * unit - screen.size["width"] / 2
        dy = (STATUS_AT[1] + 240 + 13) * unit - screen.size["height"] / 2
        ActionChains(self.driver).move_to_element_with_offset(screen, int(dx), int(dy)).click().perform()
        self.assertEqual(self.wait_box(), "Wollen sie wirklich beenden? ")
        self.box_button("Ja").click()
        self.assertFalse(self.driver.find_element(By.ID, "ended").get_attribute("hidden"))

    def test_p_pauses_the_game_and_the_field_stands_still(self):
        patrol = self.fixture("patrouille.gam", world_line(["1111111111", "16      1", "1111111111", "", "4"]))
        self.open(test_clock=False)
        self.choose_file(patrol)
        plate = self.driver.find_element(By.ID, "pause")
        self.assertFalse(plate.is_displayed())
        for key in ("p", Keys.PAUSE):
            with self.subTest(key=repr(key)):
                self.keys(key)
                self.assertTrue(self.state()["paused"])
                self.assertTrue(plate.is_displayed())
                self.assertEqual(plate.text, "Pause – P spielt weiter")
                first = self.canvas()[2]
                self.keys(Keys.ARROW_RIGHT)
                time.sleep(0.6)
                self.assertEqual(self.canvas()[2], first, "the field changed while paused")
                # The same key ends it: the guard walks on.
                self.keys(key)
                self.assertFalse(self.state()["paused"])
                self.assertFalse(plate.is_displayed())
                time.sleep(0.6)
                self.assertNotEqual(self.canvas()[2], first, "the guard did not walk on after the pause")
        # "Neu" ends a pause, and so does a world loaded.
        self.keys("p")
        self.keys(Keys.F1)
        self.assertFalse(self.state()["paused"])
        self.assertFalse(plate.is_displayed())
        self.keys("p")
        self.choose_file(patrol)
        WebDriverWait(self.driver, 5).until(lambda d: not self.state()["paused"])
        self.assertFalse(plate.is_displayed())
        self.assertEqual(self.console_errors(), [])

    def test_paused_ticks_and_steps_change_nothing(self):
        path = self.fixture("waechter.gam", world_line(["1111111111", "6  4", "1111111111"]))
        self.open()
        self.choose_file(path)
        self.keys("P")
        self.tick(10)
        self.keys(Keys.ARROW_LEFT)
        s = self.state()
        self.assertEqual((s["lives"], s["paused"]), (5, True))
        # A question to quit answered "Nein" keeps the pause.
        self.keys(Keys.F5)
        self.wait_box()
        self.box_button("Nein").click()
        self.assertTrue(self.state()["paused"])
        self.keys("p")
        self.tick(3)
        self.assertEqual(self.state()["lives"], 4)

    def test_a_chosen_file_is_played(self):
        path = self.fixture("eigene.gam", world_line(["11111", "14201", "10051", "11111"]) + world_line(["4"]))
        self.open()
        self.choose_file(path)
        self.assertIsNone(self.box_text())
        s = self.state()
        self.assertEqual((s["world"], s["lives"], s["points"]), (1, 5, 0))
        # The coin opens the door, the door leads to the file's second world.
        self.keys(Keys.ARROW_RIGHT)
        self.assertEqual(self.state()["points"], 1)
        self.keys(Keys.ARROW_DOWN, Keys.ARROW_RIGHT)
        s = self.state()
        self.assertEqual((s["world"], s["points"]), (2, 11))
        # A shipped chapter from the same box, which offers the shipped worlds.
        self.open_menu_entry("menuloadgame")
        offered = [b.text for b in self.driver.find_elements(By.CSS_SELECTOR, "#modal .shipped button")]
        self.assertEqual(offered, shipped_worlds())
        for b in self.driver.find_elements(By.CSS_SELECTOR, "#modal .shipped button"):
            if b.text == "kapitel2.gam":
                b.click()
                break
        else:
            self.fail("kapitel2.gam is not offered")
        self.assertIsNone(self.box_text())
        self.assertEqual((self.state()["world"], self.state()["points"]), (1, 0))
        self.assertEqual(self.state()["chosenFiles"], 0, "a chosen file no longer played is still kept")

    def test_only_the_chosen_file_played_is_kept(self):
        self.open()
        for n in range(3):
            path = self.fixture("eigene-%d.gam" % n, world_line(["4 2 5"]))
            self.choose_file(path)
            self.assertIsNone(self.box_text())
            self.assertEqual(self.state()["chosenFiles"], 1, "after %d chosen files" % (n + 1))
        # A file the page refuses leaves the one played where it is.
        self.choose_file(self.fixture("zu-gross.gam", b"0" * (16 * 1024 * 1024 + 1)))
        self.assertEqual(self.wait_box(), FAILURE + "/eigene/zu-gross.gam")
        self.keys(Keys.ENTER)
        self.assertEqual(self.state()["chosenFiles"], 1)

    def test_winning_the_last_world_shows_the_victory_window_and_play_goes_on(self):
        path = self.fixture("kurz.gam", world_line(["425"]))
        self.open()
        self.choose_file(path)
        self.keys(Keys.ARROW_RIGHT, Keys.ARROW_RIGHT)
        victory = self.driver.find_elements(By.CSS_SELECTOR, "#windows .victory")
        self.assertEqual(len(victory), 1)
        self.assertIn("Du hast es geschafft!", victory[0].text)
        self.assertEqual(victory[0].find_element(By.CSS_SELECTOR, ".caption").text, "Super")
        s = self.state()
        self.assertEqual((s["world"], s["lives"], s["points"], s["held"]), (1, 5, 0, False))
        self.keys(Keys.ARROW_RIGHT)
        self.assertEqual(self.state()["points"], 1)
        self.keys(Keys.ARROW_RIGHT)
        self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "#windows .victory")), 1)
        # It moves with its caption bar.
        at = victory[0].location
        ActionChains(self.driver).drag_and_drop_by_offset(
            victory[0].find_element(By.CSS_SELECTOR, ".caption"), 40, 30).perform()
        moved = victory[0].location
        self.assertEqual((moved["x"] - at["x"], moved["y"] - at["y"]), (40, 30))
        victory[0].find_element(By.TAG_NAME, "button").click()
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#windows .victory"), [])

    def test_the_about_window_shows_the_version_and_its_soldier_walks_down_the_right_edge(self):
        self.open()
        self.js("document.getElementById('menuabout').click()")
        about = self.driver.find_element(By.CSS_SELECTOR, "#windows .about")
        self.assertEqual(about.find_element(By.CSS_SELECTOR, ".caption").text, "Über...")
        self.assertIn("Version 2.0", about.text)
        # 10 ms a step: read his place twice 100 ms apart within the page.
        start, moved = self.driver.execute_async_script("""
            const done = arguments[0], s = document.querySelector('#windows .about .walker');
            const at = () => [s.offsetLeft, s.offsetTop];
            const first = at();
            setTimeout(() => done([first, at()]), 100);""")
        self.assertEqual(moved[0], start[0])
        self.assertGreater(moved[1], start[1])
        about.find_element(By.TAG_NAME, "button").click()
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#windows .about"), [])

    def test_the_about_window_opens_where_the_desktop_opens_it_beside_the_game(self):
        # Its client area lies where the desktop puts it from the game's client area, caption bar
        # above that place, not over it.
        look = read_look()
        self.open()
        self.js("document.getElementById('menuabout').click()")
        unit = self.js("return parseFloat(getComputedStyle(document.documentElement).getPropertyValue('--u'))")
        game = self.js("const r = document.getElementById('screen').getBoundingClientRect(); return [r.left, r.top]")
        body = self.js("""const r = document.querySelector('#windows .about .body').getBoundingClientRect();
            return [r.left, r.top]""")
        frame = self.js("return document.querySelector('#windows .about').clientLeft")
        want = [game[i] + (look["about"]["screenAt"][k] - look["screenAt"][k]) * unit for i, k in enumerate("xy")]
        # The frame's border lies outside the client area; the place is snapped to whole CSS pixels.
        self.assertAlmostEqual(body[0] - frame, want[0], delta=1)
        self.assertAlmostEqual(body[1] - frame, want[1], delta=1)

    def test_a_bad_file_shows_the_failure_message_and_the_game_goes_on(self):
        cases = {
            "zu-gross.gam": b"0" * (16 * 1024 * 1024 + 1),
            "acht.gam": world_line(["4  8"]),
            "neun.gam": world_line(["4", "9"]),
            "wachen.gam": world_line(["4", "666666666666666666666", "666666666666666666666"]),
            "leer.gam": b"",
            "Wächter & 8.gam": world_line(["4 6 8"]),
        }
        self.open()
        for name, content in cases.items():
            with self.subTest(name):
                self.keys(Keys.F1)
                self.keys(Keys.ARROW_RIGHT)
                path = self.fixture(name, content)
                self.choose_file(path)
                self.assertEqual(self.wait_box(), FAILURE + "/eigene/" + name)
                self.keys(Keys.ENTER)
                self.assertIsNone(self.box_text())
                self.keys(Keys.F1)
                self.assertIsNone(self.box_text())
                self.assertEqual(self.state()["world"], 1)
        self.assertEqual(self.console_errors(), [])


class PageSources(unittest.TestCase):
    """The page's own code holds none of the windows' texts, places or picture names: they come
    from look.js, which the build writes from the game's description."""

    def test_no_text_place_or_picture_name_of_the_windows_is_written_in_the_page(self):
        look = read_look()
        words, places = set(look["texts"].values()), set()

        def walk(node):
            if isinstance(node, dict):
                if node.get("kind") in ("text", "button", "picture", "helpBar"):
                    words.add(node["content"])
                if "caption" in node and isinstance(node["caption"], str):
                    words.add(node["caption"])
                at = node.get("at")
                if isinstance(at, dict) and (at["x"], at["y"]) != (0, 0):
                    places.add((at["x"], at["y"]))
                for v in node.values():
                    walk(v)
            elif isinstance(node, list):
                for v in node:
                    walk(v)

        walk(look)
        words |= set(look["pictures"]["field"]) | set(look["pictures"]["digits"]) | set(look["shipped"])
        words = {w for w in words if len(w) > 3}
        self.assertIn("Das ist eine Mauer. ", words)
        self.assertIn("waechter2", words)
        page = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web", "page")
        sources = [n for n in os.listdir(page) if n.endswith((".js", ".html", ".css"))]
        self.assertIn("main.js", sources)
        for name in sources:
            with open(os.path.join(page, name), encoding="utf-8") as f:
                code = f.read()
            # What the browser shows before any script runs may name the game.
            code = re.sub(r"<(title|noscript)>.*?</\1>", "", code)
            for w in words:
                # A long text even when split over lines; a short one as a string or an element's text.
                forms = [w[:20]] if len(w) >= 20 else [f'"{w}"', f"'{w}'", f"`{w}`", f">{w}<"]
                self.assertFalse(any(f in code for f in forms), f"{name} writes {w!r} by hand")
            for x, y in places:
                self.assertIsNone(re.search(rf"\b{x}\s*,\s*{y}\b", code), f"{name} writes the place {x}, {y}")


class EngineInWebAssembly(unittest.TestCase):
    def test_the_build_holds_the_shipped_worlds_and_nothing_else(self):
        names = shipped_worlds()
        self.assertEqual(names[0], "game.dat")
        self.assertEqual(sorted(os.listdir(os.path.join(WEB, "worlds"))), sorted(names))
        for name in names:
            with open(os.path.join(WEB, "worlds", name), "rb") as built, open(os.path.join(WORLDS, name), "rb") as shipped:
                self.assertEqual(built.read(), shipped.read(), name)

    def test_every_shipped_recorded_win_still_wins(self):
        replayer = os.path.join(os.path.dirname(os.path.abspath(WEB)), "web-build", "kemuret-replay-wins.js")
        files = []
        for name in shipped_worlds():
            files += [name, os.path.splitext(name)[0] + ".wins"]
        self.assertIn("game.dat", files)
        run = subprocess.run(["node", replayer, *files], cwd=WORLDS, capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout.count(" worlds won"), len(files) // 2)


class WebPageAt2x(WebPage):
    scale = 2

    def test_screenshots(self):
        os.makedirs(SHOTS, exist_ok=True)
        self.open()
        self.keys(Keys.F1)
        self.assertEqual(self.canvas()[0], 2)
        self.driver.save_screenshot(os.path.join(SHOTS, "page-2x.png"))
        self.js("document.getElementById('menuhow').click()")
        self.driver.find_elements(By.CSS_SELECTOR, "#windows .help button.topic")[2].click()
        self.driver.save_screenshot(os.path.join(SHOTS, "help-rules-2x.png"))
        self.driver.find_elements(By.CSS_SELECTOR, "#windows .help button.topic")[3].click()
        self.driver.save_screenshot(os.path.join(SHOTS, "help-editor-2x.png"))
        self.driver.find_elements(By.CSS_SELECTOR, "#windows .help button.topic")[4].click()
        self.driver.save_screenshot(os.path.join(SHOTS, "help-about-2x.png"))
        self.driver.find_element(By.CSS_SELECTOR, "#windows .help button.plain").click()
        self.choose_file(self.fixture("kurz.gam", world_line(["425"])))
        self.keys(Keys.ARROW_RIGHT, Keys.ARROW_RIGHT)
        self.driver.save_screenshot(os.path.join(SHOTS, "victory-2x.png"))


class WebPageAt1x(WebPage):
    def test_screenshots(self):
        os.makedirs(SHOTS, exist_ok=True)
        self.open()
        self.keys(Keys.F1)
        self.assertEqual(self.canvas()[0], 1)
        self.driver.save_screenshot(os.path.join(SHOTS, "page-1x.png"))
        self.keys("p")
        self.driver.save_screenshot(os.path.join(SHOTS, "pause-1x.png"))
        self.keys("p")
        title = self.driver.find_element(By.CSS_SELECTOR, "#menugame > .title")
        ActionChains(self.driver).move_to_element(title).click_and_hold().release().perform()
        ActionChains(self.driver).move_to_element(self.driver.find_element(By.ID, "menueditor")).perform()
        self.driver.save_screenshot(os.path.join(SHOTS, "menu-1x.png"))
        self.keys(Keys.F5)
        self.wait_box()
        self.driver.save_screenshot(os.path.join(SHOTS, "quit-1x.png"))
        self.keys(Keys.ESCAPE)
        self.open_menu_entry("menuloadgame")
        self.driver.save_screenshot(os.path.join(SHOTS, "choose-1x.png"))
        self.keys(Keys.ESCAPE)
        self.choose_file(self.fixture("acht.gam", world_line(["4  8"])))
        self.wait_box()
        self.driver.save_screenshot(os.path.join(SHOTS, "failure-1x.png"))
        self.keys(Keys.ENTER)
        self.js("document.getElementById('menuabout').click()")
        self.driver.save_screenshot(os.path.join(SHOTS, "about-1x.png"))
        self.driver.find_element(By.CSS_SELECTOR, "#licence summary").click()
        self.driver.save_screenshot(os.path.join(SHOTS, "licence-1x.png"))
        self.driver.find_element(By.CSS_SELECTOR, "#licence summary").click()
        self.driver.get(f"http://127.0.0.1:{self.port}/index.html?clock=test&touch=1")
        WebDriverWait(self.driver, 20).until(lambda d: d.execute_script("return document.body.dataset.ready"))
        self.keys(Keys.F1)
        before = self.canvas()[2]
        self.driver.find_element(By.ID, "touch1").click()
        self.assertNotEqual(self.canvas()[2], before, "the arrow button moved nobody")
        self.driver.save_screenshot(os.path.join(SHOTS, "touch-1x.png"))


# ---------------------------------------------------------------- every screen, touch, offline

# name, CSS pixels across and down, device pixels per CSS pixel, a phone (touch screen)
SCREENS = [
    ("phone-upright-360x640", 360, 640, 1, True),
    ("phone-upright-390x844", 390, 844, 3, True),
    ("phone-sideways-844x390", 844, 390, 3, True),
    ("phone-sideways-640x360-2x", 640, 360, 2, True),
    ("desktop-1280x720", 1280, 720, 1, False),
    ("desktop-1280x800-2x", 1280, 800, 2, False),
]
PHONES = [s for s in SCREENS if s[4]]
# Part of world 1's field with walls, coins, the hero and the door, in picture pixels.
SAMPLE = (FIELD_AT[0] + 61, FIELD_AT[1] + 81, 200, 100)


def serve(directory, port, requests=None, note=lambda request: request.path):
    """A static server of `directory` on `port`; `note` of every request goes to `requests`."""
    class Handler(QuietHandler):
        def do_GET(self):
            if requests is not None:
                requests.append(note(self))
            super().do_GET()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=directory))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def png_rows(data):
    with tempfile.NamedTemporaryFile(suffix=".png") as f:
        f.write(data)
        f.flush()
        return read_png(f.name)


class OneBrowser(PageTest):
    """One browser for all screens, emulating each in turn; each class of checks has its own server."""
    shared = None

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="kemuret-web-test-")
        cls.port = free_port()
        cls.server = serve(WEB, cls.port)
        if OneBrowser.shared is None:
            OneBrowser.shared = chromium(1)
            OneBrowser.shared.set_script_timeout(30)
        cls.driver = OneBrowser.shared
        os.makedirs(SHOTS, exist_ok=True)

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        shutil.rmtree(cls.tmp, ignore_errors=True)


    def cdp(self, method, **params):
        return self.driver.execute_cdp_cmd(method, params)

    def emulate(self, width, height, ratio, phone):
        self.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio,
                 mobile=phone)
        if phone:
            self.cdp("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        else:
            self.cdp("Emulation.setTouchEmulationEnabled", enabled=False)

    def viewport(self):
        return self.js("return [document.documentElement.clientWidth, document.documentElement.clientHeight]")

    def rects(self, selector):
        """[left, top, right, bottom] of every shown element that `selector` finds."""
        return self.js("""return [...document.querySelectorAll(arguments[0])].filter(e => e.getClientRects().length)
            .map(e => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; });""",
                       selector)

    def assert_inside(self, what, rect, viewport):
        left, top, right, bottom = rect
        width, height = viewport
        self.assertTrue(right > left and bottom > top, f"{what} is empty: {rect}")
        self.assertTrue(left >= -0.01 and top >= -0.01 and right <= width + 0.01 and bottom <= height + 0.01,
                        f"{what} {rect} is not inside the viewport {width} x {height}")

    def centre(self, selector):
        left, top, right, bottom = self.rects(selector)[0]
        return (left + right) / 2, (top + bottom) / 2

    def touch_start(self, selector):
        x, y = self.centre(selector)
        self.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])

    def touch_end(self):
        self.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def tap(self, selector):
        self.touch_start(selector)
        self.touch_end()

    def canvas_region(self, selector, x, y, w, h):
        """Rows of (r, g, b) of a rectangle of a canvas's own pixels."""
        b64 = self.js("""
            const [selector, ...rect] = arguments;
            const d = document.querySelector(selector).getContext('2d').getImageData(...rect).data;
            let s = '';
            for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
            return btoa(s);""", selector, x, y, w, h)
        raw = base64.b64decode(b64)
        return [[tuple(raw[(r * w + c) * 3:(r * w + c) * 3 + 3]) for c in range(w)] for r in range(h)]

    def assert_crisp(self):
        """The sample of the field as the screen shows it, against the canvas's own pixels."""
        x, y, w, h = SAMPLE
        scale = self.state()["scale"]
        unit = self.js("return parseFloat(getComputedStyle(document.documentElement).getPropertyValue('--u'))")
        self.assert_shows("#screen", x, y, self.canvas_region("#screen", x * scale, y * scale, w * scale, h * scale),
                          scale, unit)

    def assert_picture_crisp(self, frame, name):
        """The first picture on a window's front page against `name` of the game's own pictures."""
        picture = frame + " .picture:not(.page:not(.front) .picture)"
        unit, ratio, alphabet, w, h, palette, pixels = self.driver.execute_async_script("""
            const [selector, name, done] = arguments;
            const p = document.querySelector(selector);
            import(new URL('pictures.js', location.href).href).then((m) => done([
                parseFloat(getComputedStyle(p).getPropertyValue('--u')), devicePixelRatio, m.alphabet,
                ...m.pictures[name]]));""", picture, name)
        colour = [((c >> 24) & 255, (c >> 16) & 255, (c >> 8) & 255) for c in palette]
        whole = abs(unit * ratio - round(unit * ratio)) < 1e-6
        k = round(unit * ratio) if whole else 1
        rows = [[colour[alphabet.index(pixels[r * w + c])] for c in range(w) for _ in range(k)]
                for r in range(h) for _ in range(k)]
        self.assert_shows(picture, 0, 0, rows, k, unit)

    def assert_shows(self, selector, x, y, own, scale, unit):
        """The element's part from picture pixel (x, y) on, as the screen shows it: where a picture pixel
        is a whole number of device pixels, exactly `own` (`scale` of its pixels per picture pixel);
        else no colour that `own` does not hold."""
        h, w = len(own) // scale, len(own[0]) // scale
        ratio = self.js("return devicePixelRatio")
        left, top, _, _ = self.rects(selector)[0]
        whole = abs(unit * ratio - round(unit * ratio)) < 1e-6
        # Whole: with a margin, as the capture may round its edges either way.
        m = 2 if whole else 0
        shot = self.cdp("Page.captureScreenshot", format="png",
                        clip={"x": left + x * unit - m, "y": top + y * unit - m, "width": w * unit + 2 * m,
                              "height": h * unit + 2 * m, "scale": 1})
        _, _, seen = png_rows(base64.b64decode(shot["data"]))
        if whole:
            self.assertEqual(round(unit * ratio), scale, f"{selector}: not one device pixel per canvas pixel")
            span = range(2 * m * round(ratio) + 1)
            shown = any(all(seen[dy + r][dx:dx + w * scale] == own[r] for r in range(h * scale))
                        for dy in span for dx in span if dy + h * scale <= len(seen))
            self.assertTrue(shown, f"{selector}: the screen does not show its pixels whole")
        else:
            self.assertLess(unit * ratio, 1, "a picture pixel of an uneven size where a whole one would fit")
            held = {c for row in own for c in row}
            new = {c for row in seen for c in row} - held
            self.assertEqual(new, set(), f"{selector}: colours the pictures do not hold: smoothed")

    def choose(self, path):
        self.js("document.getElementById('menuloadgame').click()")
        self.driver.find_element(By.CSS_SELECTOR, "#modal input[type=file]").send_keys(path)


def tearDownModule():
    if OneBrowser.shared is not None:
        OneBrowser.shared.quit()
        shutil.rmtree(OneBrowser.shared.profile_dir, ignore_errors=True)


class EveryScreen(OneBrowser):
    def test_the_whole_game_shows_crisp_and_centred_without_scrolling(self):
        for name, width, height, ratio, phone in SCREENS:
            with self.subTest(name):
                self.emulate(width, height, ratio, phone)
                self.open()
                self.keys(Keys.F1)
                viewport = self.viewport()
                self.assertEqual(viewport, [width, height])
                parts = ["#game", "#game > .caption", "#menubar", "#menubar > .menu > .title", "#screen"]
                for part in parts + ["#touch .arrow"]:
                    for rect in self.rects(part):
                        self.assert_inside(part, rect, viewport)
                arrows = self.rects("#touch .arrow")
                field = self.rects("#screen")[0]
                if phone:
                    self.assertEqual(len(arrows), 4)
                    for left, top, right, bottom in arrows:
                        self.assertGreaterEqual(min(right - left, bottom - top), 44, "an arrow smaller than a finger")
                        if height > width:
                            self.assertGreaterEqual(top, field[3], "upright, the arrows go below the field")
                        else:
                            self.assertGreaterEqual(left, field[2], "sideways, the arrows go beside the field")
                else:
                    self.assertEqual(arrows, [])
                self.assertEqual(self.js("""const d = document.documentElement;
                    return [d.scrollWidth, d.scrollHeight, document.body.scrollWidth, document.body.scrollHeight]"""),
                                 [width, height, width, height], "the page scrolls")
                left, top, right, bottom = self.rects("#game")[0]
                # Placed on whole pixels: the two sides may differ by up to two.
                self.assertLessEqual(abs(left - (width - right)), 2, "not centred across")
                self.assertLessEqual(abs(top - (height - bottom)), 2, "not centred down")
                if not phone:
                    # As large as it fits: one more device pixel per picture pixel would not.
                    k = self.state()["scale"]
                    self.assertGreater(max((right - left) / width, (bottom - top) / height) * (k + 1) / k, 1)
                self.assert_crisp()
                # The licence line in its corner, clear of the game; opened, the notice fits the screen.
                notice = self.rects("#licence")
                self.assertEqual(len(notice), 1)
                self.assert_inside("the licence line", notice[0], viewport)
                game = self.rects("#game")[0]
                self.assertFalse(notice[0][0] < game[2] and game[0] < notice[0][2] and notice[0][1] < game[3]
                                 and game[1] < notice[0][3], f"the licence line {notice[0]} covers the game {game}")
                self.driver.save_screenshot(os.path.join(SHOTS, name + ".png"))
                self.js("document.getElementById('licence').open = true")
                self.assert_inside("the licence notice", self.rects("#licence")[0], viewport)

    def test_every_box_and_window_opens_whole_over_the_game(self):
        short = self.fixture("kurz.gam", world_line(["425"]))

        def victory():
            self.choose(short)
            self.keys(Keys.ARROW_RIGHT, Keys.ARROW_RIGHT)

        def close(selector):
            return lambda: self.driver.find_elements(By.CSS_SELECTOR, selector)[-1].click()

        cases = [  # what, how it opens, its frame, how it closes
            ("help", lambda: self.js("document.getElementById('menuhow').click()"), "#windows .help",
             close("#windows .help button.plain")),
            ("about", lambda: self.js("document.getElementById('menuabout').click()"), "#windows .about",
             close("#windows .about button")),
            ("victory", victory, "#windows .victory", close("#windows .victory button")),
            ("quit", lambda: self.keys(Keys.F5), "#modal .messagebox", lambda: self.keys(Keys.ESCAPE)),
            ("chooser", lambda: self.js("document.getElementById('menuloadgame').click()"), "#modal .chooser",
             lambda: self.keys(Keys.ESCAPE)),
        ]
        for name, width, height, ratio, phone in SCREENS:
            self.emulate(width, height, ratio, phone)
            self.open()
            self.keys(Keys.F1)
            for what, opens, frame, closes in cases:
                with self.subTest(f"{name}: {what}"):
                    opens()
                    frames = self.rects(frame)
                    self.assertEqual(len(frames), 1)
                    self.assert_inside(what, frames[0], [width, height])
                    for rect in self.rects(frame + " button"):
                        self.assert_inside(what + "'s button", rect, [width, height])
                        if phone and frame.startswith("#modal"):
                            self.assertGreaterEqual(rect[3] - rect[1], 40, f"{what}'s button too low for a finger")
                    # Over the game: its middle is the window's, not the game's under it.
                    self.assertTrue(self.js("""const r = document.querySelector(arguments[0]).getBoundingClientRect();
                        const e = document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                        return !!e && !!e.closest(arguments[0]);""", frame), f"{what} is not over the game")
                    self.driver.save_screenshot(os.path.join(SHOTS, f"{name}-{what}.png"))
                    if what == "help":
                        self.driver.find_elements(By.CSS_SELECTOR, frame + " button.topic")[2].click()  # the rules
                        self.assert_picture_crisp(frame, "block4")
                    elif what == "victory":
                        self.assert_picture_crisp(frame, "victory_face")
                    closes()
                    self.assertEqual(self.rects(frame), [], f"{what} did not close")
        self.assertEqual(self.console_errors(), [])

    def test_a_finger_plays_on_a_phone(self):
        row = self.fixture("reihe.gam", world_line(["4" + "2" * 18 + "5"]))
        for name, width, height, ratio, _ in PHONES:
            with self.subTest(name):
                self.emulate(width, height, ratio, True)
                self.open()
                # The menus, tapped: each entry inside the screen and tall enough for a finger.
                self.tap("#menugame > .title")
                self.tap("#menueditor")
                entries = self.rects("#menugame .item")
                self.assertEqual(len(entries), 6)  # Neu, Level neuladen, Editor, Ende; and the Editor's two
                for rect in entries:
                    self.assert_inside("a menu entry", rect, [width, height])
                    self.assertGreaterEqual(rect[3] - rect[1], 40, "a menu entry too low for a finger")
                self.driver.save_screenshot(os.path.join(SHOTS, f"{name}-menu.png"))
                self.tap("#menuloadgame")
                self.assertEqual(len(self.rects("#modal .chooser")), 1, "Spiel laden... did not open")
                self.driver.find_element(By.CSS_SELECTOR, "#modal input[type=file]").send_keys(row)
                self.assertEqual((self.state()["world"], self.state()["points"]), (1, 0))
                # A tap is one step.
                self.tap("#touch1")
                self.assertEqual(self.state()["points"], 1)
                # Held shorter than a key waits before it repeats: still one step.
                self.touch_start("#touch1")
                time.sleep(0.25)
                self.touch_end()
                self.assertEqual(self.state()["points"], 2)
                # Held longer, it walks on as a held key does, and stops when the finger is lifted.
                self.touch_start("#touch1")
                time.sleep(0.9)
                self.touch_end()
                walked = self.state()["points"]
                self.assertGreaterEqual(walked, 2 + 5)
                time.sleep(0.3)
                self.assertEqual(self.state()["points"], walked, "the hero walked on after the finger was lifted")
                # The other arrows as well: back to the left.
                self.tap("#touch3")
                self.tap("#touch3")
                self.tap("#touch1")
                self.assertEqual(self.state()["points"], walked, "left and right again took a coin twice")
                # A second finger on another arrow: as on a keyboard, only the last one pressed repeats.
                self.choose(row)
                self.assertEqual(self.state()["points"], 0)
                right, left = self.centre("#touch1"), self.centre("#touch3")
                self.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": right[0], "y": right[1]}])
                time.sleep(0.7)
                self.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=[
                    {"x": right[0], "y": right[1]}, {"x": left[0], "y": left[1]}])
                at = self.state()["points"]
                time.sleep(0.3)
                self.touch_end()
                self.assertGreater(at, 1)
                self.assertEqual(self.state()["points"], at, "the first arrow went on repeating")
        self.assertEqual(self.console_errors(), [])


    def test_turning_the_phone_lays_the_game_and_its_windows_out_anew(self):
        self.emulate(390, 844, 3, True)
        self.open()
        self.js("document.getElementById('menuhow').click()")
        for width, height in ((844, 390), (390, 844)):
            self.emulate(width, height, 3, True)
            WebDriverWait(self.driver, 5).until(lambda d: self.viewport() == [width, height])
            time.sleep(0.2)  # the resize event
            for part in ("#game", "#touch .arrow", "#windows .help", "#windows .help button"):
                for rect in self.rects(part):
                    self.assert_inside(part, rect, [width, height])
            arrow, field = self.rects("#touch1")[0], self.rects("#screen")[0]
            if height > width:
                self.assertGreaterEqual(arrow[1], field[3])
            else:
                self.assertGreaterEqual(arrow[0], field[2])

    def test_the_about_windows_soldier_walks_round_it_at_its_own_size(self):
        # On a phone the about window is drawn larger than the game: the soldier goes by its size.
        self.emulate(390, 844, 3, True)
        self.open()
        self.js("document.getElementById('menuabout').click()")
        self.assertGreater(self.js("return parseFloat(getComputedStyle(document.querySelector('#windows .about'))"
                                   ".getPropertyValue('--u'))"),
                           self.js("return parseFloat(getComputedStyle(document.documentElement).getPropertyValue('--u'))"))
        # It turns at the top and left edges by fixed distances (a little past them), at the right and
        # bottom ones by the window's size: there it never leaves the window.
        frame = self.rects("#windows .about")[0]
        corners = set()
        for _ in range(30):
            left, top, right, bottom = self.rects("#windows .about .walker .picture")[0]
            self.assertTrue(right <= frame[2] + 0.5 and bottom <= frame[3] + 0.5,
                            f"the soldier {[left, top, right, bottom]} walked out of {frame}")
            corners.add((left - frame[0] < (frame[2] - frame[0]) / 2, top - frame[1] < (frame[3] - frame[1]) / 2))
            time.sleep(0.05)
        self.assertGreaterEqual(len(corners), 3, "the soldier did not walk round the window")


class OfflineAndInstallable(OneBrowser):
    """A copy of the build on a server of its own, rebuilt and switched off as the test goes."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.site = os.path.join(cls.tmp, "site")
        shutil.copytree(WEB, cls.site)
        cls.requests = []
        cls.site_port = free_port()
        cls.site_server = serve(cls.site, cls.site_port, cls.requests)

    @classmethod
    def tearDownClass(cls):
        cls.site_server.shutdown()
        cls.site_server.server_close()
        super().tearDownClass()

    def open_site(self):
        self.driver.get(f"http://127.0.0.1:{self.site_port}/index.html?clock=test")
        WebDriverWait(self.driver, 20).until(lambda d: d.execute_script("return document.body.dataset.ready"))

    def version(self):
        with open(os.path.join(self.site, "sw.js"), encoding="utf-8") as f:
            return re.search(r'const VERSION = "([0-9a-f]+)"', f.read()).group(1)

    def kept(self):
        """{cache name: {path: bytes}} of everything the page's origin keeps."""
        return self.driver.execute_async_script("""const done = arguments[arguments.length - 1];
            (async () => {
                const out = {};
                for (const name of await caches.keys()) {
                    const cache = await caches.open(name);
                    out[name] = {};
                    for (const request of await cache.keys()) {
                        const r = await cache.match(request);
                        out[name][new URL(request.url).pathname.slice(1)] = (await r.arrayBuffer()).byteLength;
                    }
                }
                return out;
            })().then(done, (e) => done(String(e)));""")

    def update(self):
        """Asks for the worker anew; the state the new one reaches ('installed' or 'redundant'), or None."""
        return self.driver.execute_async_script("""const done = arguments[arguments.length - 1];
            navigator.serviceWorker.getRegistration().then(async (r) => {
                await r.update().catch(() => {});
                const w = r.installing || r.waiting;
                if (!w)
                    return done(null);
                if (w.state !== 'installing')
                    return done(w.state);
                w.addEventListener('statechange', () => { if (w.state !== 'installing') done(w.state); });
            });""")

    def served(self, path):
        return self.driver.execute_async_script("""const done = arguments[arguments.length - 1];
            fetch(arguments[0]).then((r) => r.text()).then(done, (e) => done('failed: ' + e));""", path)

    def wait_active(self):
        self.assertTrue(self.driver.execute_async_script("""const done = arguments[arguments.length - 1];
            navigator.serviceWorker.ready.then((r) => {
                const w = r.active;
                if (w.state === 'activated')
                    return done(true);
                w.addEventListener('statechange', () => { if (w.state === 'activated') done(true); });
            });"""))

    def rebuild(self, change):
        """A new build of the copy: `change` edits its files, then the worker is made anew."""
        change()
        subprocess.run(["sh", OFFLINE_TOOL, self.site], check=True)

    def test_after_one_visit_it_plays_offline_and_a_new_build_replaces_what_was_kept(self):
        self.emulate(390, 844, 3, True)
        self.open_site()
        self.wait_active()
        # Kept: the build's files, each whole, in one place named by its version; nothing else.
        # The source archive the licence notice links is not kept: only the network serves it.
        files = {}
        for folder, _, names in os.walk(self.site):
            for n in names:
                path = os.path.relpath(os.path.join(folder, n), self.site)
                if path != "sw.js" and not path.endswith(".tar.gz"):
                    files[path] = os.path.getsize(os.path.join(folder, n))
        self.assertIn("index.html", files)
        # The editor's modules and the solver's worker with its module: "Lösbar?" offline too.
        for name in ("editor.js", "solve-worker.js", "kemuret-solver.js", "kemuret-solver.wasm"):
            self.assertIn(name, files)
        kept = self.kept()
        self.assertEqual(kept, {"kemuret-" + self.version(): files})
        print(f"\nkept offline: {len(files)} files, {sum(files.values())} bytes", file=sys.stderr)

        # No network: the browser's offline switch. The server stays, to see that nothing reaches it.
        self.cdp("Network.enable")
        self.cdp("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                 uploadThroughput=-1)
        del self.requests[:]
        self.open_site()
        self.play_recorded_win(recorded_win_of_world_1())
        self.assertEqual(self.state()["world"], 2, "world 1 was not played to its end offline")
        with open(os.path.join(WORLDS, "game.dat"), "rb") as f:
            line = f.read()[:300].decode("ascii")
        verdict = self.driver.execute_async_script("""const done = arguments[arguments.length - 1];
            window.kemuretShare.solver.solve(arguments[0], 0).then((r) => done(r && r.verdict), (e) => done(String(e)));""",
                                                   line)
        self.assertEqual(verdict, "won", "the solver's worker did not answer offline")
        self.assertEqual(self.requests, [])
        self.cdp("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                 uploadThroughput=-1)

        old, marker = self.version(), "/* neu gebaut */\n"
        original = {}
        for name in ("page.css", "kemuret-engine.js"):
            with open(os.path.join(self.site, name), "rb") as f:
                original[name] = f.read()

        def write(name, data):
            with open(os.path.join(self.site, name), "wb") as f:
                f.write(data)

        # A server caught halfway through a new build: a new worker, but an engine of neither build.
        self.rebuild(lambda: write("page.css", original["page.css"] + marker.encode()))
        write("kemuret-engine.js", original["kemuret-engine.js"] + b"\n// halb\n")
        self.assertEqual(self.update(), "redundant")
        self.assertEqual(list(self.kept()), ["kemuret-" + old])
        self.open_site()
        self.assertFalse(marker in self.served("page.css"), "a worker of a broken build serves the page")
        # The whole new build: it is kept beside the old one, but the page open stays with its own.
        write("kemuret-engine.js", original["kemuret-engine.js"])
        self.assertEqual(self.update(), "installed")
        self.assertNotEqual(self.version(), old)
        self.assertFalse(marker in self.served("page.css"), "the open page got a file of the new build")
        self.assertEqual(self.served("kemuret-engine.js"), original["kemuret-engine.js"].decode())
        # Once no page of the old build is left, the new one takes over, and the old files go.
        self.driver.get("about:blank")
        deadline = time.time() + 10
        while True:
            self.open_site()
            if marker in self.served("page.css"):
                break
            self.assertLess(time.time(), deadline, "the new build was not served")
            self.driver.get("about:blank")
            time.sleep(0.2)
        self.wait_active()
        self.assertEqual(list(self.kept()), ["kemuret-" + self.version()])
        self.keys(Keys.F1)
        self.assertEqual(self.state()["world"], 1)
        self.assertEqual(self.console_errors(), [])

    def test_the_manifest_makes_it_installable_with_the_games_own_icon(self):
        self.emulate(1280, 720, 1, False)
        self.open_site()
        self.wait_active()
        manifest = self.cdp("Page.getAppManifest")
        self.assertEqual(manifest["errors"], [])
        data = json.loads(manifest["data"])
        self.assertEqual((data["name"], data["lang"]), ("Der Tempel des Kemuret", "de"))
        self.assertTrue(data["description"])
        self.assertEqual(self.cdp("Page.getInstallabilityErrors")["installabilityErrors"], [])
        iw, ih, icon = read_xpm(WINDOW_ICON)
        self.assertTrue(data["icons"])
        for entry in data["icons"]:
            w, h, rows = read_png(os.path.join(self.site, entry["src"]))
            self.assertEqual(entry["sizes"], f"{w}x{h}")
            self.assertEqual((w % iw, h % ih), (0, 0), "not a whole multiple of the window icon")
            for y in range(h):
                self.assertEqual(rows[y], [icon[y * ih // h][x * iw // w] for x in range(w)], f"{entry['src']} row {y}")



if __name__ == "__main__":
    del WebPage  # run through the two scales only
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[4:])
