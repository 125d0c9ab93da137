#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Designers' parts of the web edition in headless Chromium: worlds opened from a link,
# "Lösbar?" in its worker, and (under node) the page's solver against the native one.
#
#   /usr/bin/python3 tests/web/test_share.py BUILD_WEB_DIR BIN_DIR WORLDS_DIR
import os
import shutil
import subprocess
import sys
import re
import tempfile
import time
import unittest

from selenium.common.exceptions import NoAlertPresentException, TimeoutException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_page as tp  # noqa: E402  (its helpers only; its tests run in test_page.py)

WEB, BIN, WORLDS = sys.argv[1:4] if len(sys.argv) >= 4 else ("", "", "")
LINK_FAILURE = "Die Datei Game.dat wurde nicht gefunden. Gesucht wurde:\n/links/link.gam"


def native_fewest():
    """kemuret-solve --fewest on the shipped worlds, and the page's solver under node, side by side."""
    game = os.path.join(WORLDS, "game.dat")
    native = subprocess.Popen([os.path.join(BIN, "kemuret-solve"), "--fewest", game], stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True)
    node = subprocess.Popen(["node", os.path.join(os.path.dirname(__file__), "solve_shipped.js"),
                             os.path.join(WEB, "kemuret-solver.js"), game], stdout=subprocess.PIPE, text=True)
    return native, node


SEARCHES = native_fewest() if WEB else None


class Share(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="kemuret-share-test-")
        cls.port = tp.free_port()
        # Every request line and Referer the server gets, to show that no link leaves the page.
        cls.seen = []
        cls.server = tp.serve(WEB, cls.port, cls.seen, lambda r: r.path + " " + str(r.headers.get("Referer")))
        cls.driver = tp.chromium(1)
        with open(os.path.join(WORLDS, "game.dat"), "rb") as f:
            cls.worlds = [w[:300].decode("ascii") for w in f.read().split(b"\r\n") if w]

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()
        cls.server.server_close()
        shutil.rmtree(cls.driver.profile_dir, ignore_errors=True)
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def open(self, driver=None, fragment=""):
        driver = driver or self.driver
        driver.get(f"http://127.0.0.1:{self.port}/index.html?clock=test{fragment}")
        WebDriverWait(driver, 20).until(lambda d: d.execute_script("return document.body.dataset.share"))
        # Each test starts with nothing kept and no editor open.
        driver.execute_script("window.kemuretShare.editor.close(true); localStorage.clear()")

    def js(self, script, *args, driver=None):
        return (driver or self.driver).execute_script(script, *args)

    def wait(self, script, *args, driver=None):
        return (driver or self.driver).execute_async_script(script, *args)

    def box_text(self, driver=None):
        boxes = (driver or self.driver).find_elements("css selector", "#modal .messagebox .text")
        return boxes[-1].get_attribute("textContent") if boxes else None

    def link_of(self, text):
        return self.js("""
            const e = window.kemuretShare.engine, b = new TextEncoder().encode(arguments[0] + '\\0');
            const p = e._malloc(b.length); e.HEAPU8.set(b, p);
            const link = e.UTF8ToString(e._kem_link_of_text(p)); e._free(p); return link;""", text)

    def field(self, driver=None):
        return self.js("const e = window.kemuretShare.engine; return Array.from(e.HEAPU8.subarray("
                       "e._kem_view(), e._kem_view() + 309))", driver=driver)

    def canvas(self, driver=None):
        return self.js("const c = document.getElementById('screen');"
                       "return c.toDataURL('image/png')", driver=driver)

    def native(self, *args):
        r = subprocess.run([os.path.join(BIN, "kemuret-solve"), *args], capture_output=True, text=True)
        return re.sub(r"^.*?:\d+: ", "", r.stderr.strip())

    # --- links

    def test_a_shared_link_plays_its_world_cell_for_cell_in_a_fresh_profile(self):
        self.open()
        self.js("document.dispatchEvent(new KeyboardEvent('keydown', {key: 'F1'}))")
        played = (self.field(), self.canvas())
        link = self.link_of(self.worlds[0] + "\r\n" + self.worlds[1] + "\r\n")
        self.assertLessEqual(len(self.link_of(self.worlds[19])) + 1, 160)
        self.seen.clear()
        fresh = tp.chromium(1)
        try:
            self.open(fresh, "#" + link)
            self.assertIsNone(self.box_text(fresh))
            self.assertEqual(self.js("return window.kemuretTest.state()", driver=fresh)["world"], 1)
            self.assertEqual((self.field(fresh), self.canvas(fresh)), played)
            # The link's second world follows its first, as in a file.
            self.assertEqual(self.js("return document.body.dataset.share", driver=fresh), "1")
        finally:
            fresh.quit()
            shutil.rmtree(fresh.profile_dir, ignore_errors=True)
        self.assertTrue(self.seen)
        for request in self.seen:
            self.assertNotIn(link[2:20], request)

    def test_damaged_links_each_get_the_load_failure_and_the_game_goes_on(self):
        good = self.link_of(self.worlds[4])
        swapped = good[:10] + good[11] + good[10] + good[12:]
        mistyped = lambda i: good[:i] + ("B" if good[i] == "A" else "A") + good[i + 1:]  # noqa: E731
        damaged = [
            "x", "k1", "k2" + good[2:], "K1" + good[2:], good[:-1], good[:-4], good[:len(good) // 2], good + "A",
            swapped, mistyped(3), mistyped(20), mistyped(len(good) - 1), good[:15] + "%20" + good[15:],
            good[:15] + "+" + good[16:], good[:15] + "%C3%A4" + good[16:], good.lower(), good.upper(),
            "k1" + "A" * 20000, "<img src=x onerror=alert(1)>", "k1" + good[2:] + good[2:],
            "%00" + good,
        ]
        self.open()
        self.js("document.dispatchEvent(new KeyboardEvent('keydown', {key: 'F1'}))")
        before = self.field()
        for fragment in damaged:
            self.js("location.hash = arguments[0]", fragment)
            try:
                WebDriverWait(self.driver, 5).until(lambda d: self.box_text() is not None)
            except TimeoutException:
                self.fail(f"no failure message for #{fragment[:40]}")
            self.assertEqual(self.box_text(), LINK_FAILURE, fragment[:40])
            self.js("document.querySelector('#modal button').click()")
            self.assertIsNone(self.box_text())
            self.assertEqual(self.field(), before, fragment[:40])
        self.assertFalse(self.js("return window.kemuretTest.state().held"))
        self.js("document.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowRight'}))")
        self.assertNotEqual(self.field(), before, "the game no longer answers keys")

    # --- the solver's worker

    def solve(self, line, fewest=False):
        return self.wait("""
            const done = arguments[arguments.length - 1];
            window.kemuretShare.solver.solve(arguments[0], 0, {fewest: arguments[1]}).then(done);""", line, fewest)

    def test_the_worker_gives_the_native_verdicts(self):
        self.open()
        first = self.solve(self.worlds[0])
        self.assertEqual(first["describe"], self.native(os.path.join(WORLDS, "game.dat"), "1"))
        self.assertTrue(first["text"].startswith("Lösbar: gewonnen nach "), first["text"])
        self.assertIn("Ein Schritt einen Tick später gewinnt noch in ", first["text"])
        shut = tp.world_line(["111111", "141025", "111111"])
        path = os.path.join(self.tmp, "zu.gam")
        with open(path, "wb") as f:
            f.write(shut)
        none = self.solve(shut[:300].decode("ascii"))
        self.assertEqual(none["verdict"], "noWin")
        self.assertEqual(none["describe"], self.native(path))
        self.assertTrue(none["text"].startswith("Nicht lösbar: "), none["text"])

    def test_the_game_answers_keys_while_the_worker_searches_and_cancel_stops_it(self):
        self.open()
        self.js("document.dispatchEvent(new KeyboardEvent('keydown', {key: 'F1'}))")
        self.js("""window.answer = undefined;
            window.kemuretShare.solver.solve(arguments[0], 19, {fewest: true}).then((r) => window.answer = r);""",
                self.worlds[19])
        before = self.field()
        time.sleep(0.2)
        self.assertTrue(self.js("return window.kemuretShare.solver.searching()"))
        started = time.monotonic()
        self.js("document.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowRight'}))")
        self.js("window.kemuretTest.tick(3)")
        self.assertNotEqual(self.field(), before)
        self.assertLess(time.monotonic() - started, 0.5, "the page waited for the search")
        self.assertTrue(self.js("return window.kemuretShare.solver.searching()"), "the search ended too soon")
        self.js("window.kemuretShare.solver.cancelSearch()")
        self.assertIsNone(self.js("return window.answer"))  # resolved at once, with nothing
        self.assertFalse(self.js("return window.kemuretShare.solver.searching()"))
        time.sleep(2.5)  # longer than that search takes: a worker still running would answer
        self.assertIsNone(self.js("return window.answer"))
        self.assertEqual(self.solve(self.worlds[0])["verdict"], "won")

    # --- the editor

    EDITS = ["tile 4", "drag 21", "tile 1", "drag 0 5 65", "undo", "drag 100 102 142", "tile 2",
             "drag 44 47", "rdrag 45"]  # no door yet: the save asks first

    def editor_field(self):
        return self.driver.find_element("css selector", ".editor .editorfield")

    def at_cell(self, element, cell, inset=2):
        """An offset from the element's centre to the centre of a cell of the field."""
        w = element.size["width"]
        unit = w / (400 + 2 * inset)
        x, y = inset + 20 * (cell % 20) + 10, inset + 20 * (cell // 20) + 10
        return round(x * unit - w / 2), round(y * unit - element.size["height"] / 2)

    def make_edits(self, edits):
        """The edits of kemuret-editor-reference, made with the mouse in the page."""
        for e in edits:
            op, *numbers = e.split()
            numbers = [int(n) for n in numbers]
            if op == "tile":
                palette = self.driver.find_element("css selector", ".editor .palette")
                h = palette.size["height"]
                y = (numbers[0] * 26 + 13) * h / (8 * 26) - h / 2
                ActionChains(self.driver).move_to_element_with_offset(palette, 0, round(y)).click().perform()
            elif op in ("drag", "rdrag"):
                f = self.editor_field()
                chain = ActionChains(self.driver).move_to_element_with_offset(f, *self.at_cell(f, numbers[0]))
                if op == "drag":
                    chain.click_and_hold()
                    for c in numbers[1:]:
                        chain.move_to_element_with_offset(f, *self.at_cell(f, c))
                    chain.release()
                    chain.perform()
                else:
                    chain.context_click().perform()
            elif op == "undo":
                ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("z").key_up(Keys.CONTROL).perform()
            else:
                self.fail(op)

    def open_editor(self):
        self.js("document.getElementById('menugamemake').click()")
        WebDriverWait(self.driver, 5).until(lambda d: d.find_elements("css selector", ".editor .editorfield"))

    def editor_world(self, n=None):
        return self.js("""const e = window.kemuretShare.engine, ed = window.kemuretShare.editor;
            const w = arguments[0] === null ? ed.current() : arguments[0];
            return Array.from(e.HEAPU8.subarray(e._kem_ed_world(w), e._kem_ed_world(w) + 300));""", n)

    def test_painted_undone_and_saved_the_download_equals_the_desktop_editors_file(self):
        downloads = tempfile.mkdtemp(prefix="kemuret-downloads-", dir=self.tmp)
        self.driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
        reference = os.path.join(self.tmp, "welt.gam")
        subprocess.run([os.path.join(BIN, "kemuret-editor-reference"), reference, *self.EDITS], check=True,
                       capture_output=True)
        self.open()
        self.open_editor()
        self.assertEqual(self.driver.find_element("css selector", ".editor .caption").text, "Editor - welt.gam")
        self.make_edits(self.EDITS)
        self.assertTrue(self.driver.find_element("css selector", ".editor .caption").text.endswith("*"))
        ok = [b for b in self.driver.find_elements("css selector", ".editor button") if b.text == "O.K."]
        ok[0].click()
        try:
            question = WebDriverWait(self.driver, 10).until(lambda d: self.box_text())
        except TimeoutException:
            self.fail("no question before the save: " + str(self.driver.get_log("browser")))
        self.assertTrue(question.startswith("Nicht jede Welt ist so spielbar:\n\nWelt 1 ("), question)
        labels = [b.text for b in self.driver.find_elements("css selector", "#modal button")]
        self.assertEqual(labels, ["Trotzdem speichern", "Zurück"])
        self.driver.find_elements("css selector", "#modal button")[0].click()
        target = os.path.join(downloads, "welt.gam")
        WebDriverWait(self.driver, 10).until(lambda d: os.path.exists(target))
        with open(target, "rb") as a, open(reference, "rb") as b:
            self.assertEqual(a.read(), b.read())
        self.assertFalse(self.driver.find_elements("css selector", ".editor"), "O.K. closes the editor")

    def test_a_painted_world_is_kept_across_a_reload_and_can_be_deleted(self):
        self.open()
        self.js("localStorage.clear()")
        self.open_editor()
        self.make_edits(["tile 7", "drag 150 153"])
        painted = self.editor_world()
        self.assertEqual(painted[150:154], [7, 7, 7, 7])
        # The tab asks before it drops changes not saved.
        leaving = "const e = new Event('beforeunload', {cancelable: true}); window.dispatchEvent(e); return e.defaultPrevented"
        self.assertTrue(self.js(leaving))
        self.driver.refresh()
        try:
            self.driver.switch_to.alert.accept()
        except NoAlertPresentException:
            pass  # chromedriver may answer it itself
        WebDriverWait(self.driver, 20).until(lambda d: d.execute_script("return document.body.dataset.share"))
        tp.WebPage.open_menu_entry(self, "menuloadgame")
        rows = self.driver.find_elements("css selector", "#modal .keptrow")
        self.assertEqual([r.get_attribute("data-name") for r in rows], ["welt.gam"])
        rows[0].find_element("css selector", ".edit").click()
        self.assertEqual(self.editor_world(0), painted)
        self.js("window.kemuretShare.editor.close(true)")
        tp.WebPage.open_menu_entry(self, "menuloadgame")
        self.driver.find_element("css selector", "#modal .keptrow .delete").click()
        self.assertFalse(self.driver.find_elements("css selector", "#modal .keptrow"))
        self.assertEqual(self.js("return localStorage.length"), 0)

    def test_lösbar_in_the_editor_and_the_link_it_copies_plays_the_world_cell_for_cell(self):
        self.open()
        self.js("location.hash = arguments[0]", self.link_of(self.worlds[0]))
        self.driver.find_element("css selector", ".linkoffer button").click()
        self.assertEqual(self.editor_world(0), [int(c) for c in self.worlds[0]])
        self.make_edits(["tile 1", "drag 281"])  # a wall where the field had none
        world = self.editor_world()
        self.assertEqual(world[281], 1)
        game = self.field()
        self.keys_to_editor(Keys.ARROW_RIGHT, Keys.ARROW_DOWN)  # the editor's, not the game's
        self.assertEqual(self.field(), game)
        self.keys_to_editor(Keys.F7)
        verdict = WebDriverWait(self.driver, 20).until(
            lambda d: d.find_element("css selector", ".solve .verdict").text)
        path = os.path.join(self.tmp, "gemalt.gam")
        with open(path, "wb") as f:
            f.write("".join(map(str, world)).encode("ascii") + b"\r\n")
        self.assertTrue(verdict.startswith("Lösbar: " + self.native(path) + "."), verdict)
        self.js("window.kemuretShare.editor.run('copyLink')")
        link = self.js("return window.kemuretShare.editor.lastLink()")
        self.assertIn("#k1", link)
        self.assertLessEqual(len(link.split("#")[1]) + 1, 160)
        fresh = tp.chromium(1)
        try:
            fresh.get(link.replace("index.html", "index.html?clock=test") if "?" not in link else link)
            WebDriverWait(fresh, 20).until(lambda d: d.execute_script("return document.body.dataset.share"))
            names = self.js("const e = window.kemuretShare.engine; const v = e.HEAPU8.subarray(e._kem_view(), "
                            "e._kem_view() + 300); return Array.from(v, (id) => window.kemuretShare.look.pictures.field[id])",
                            driver=fresh)
        finally:
            fresh.quit()
            shutil.rmtree(fresh.profile_dir, ignore_errors=True)
        kinds = {4: "player", 6: "waechter"}
        for i, code in enumerate(world):
            self.assertTrue(names[i] == f"block{code}" or names[i].startswith(kinds.get(code, "-")),
                            f"cell {i}: {names[i]}")

    def test_shift_worlds_test_play_and_the_shown_win(self):
        self.open()
        self.js("location.hash = arguments[0]", self.link_of(self.worlds[0] + "\r\n" + self.worlds[1] + "\r\n"))
        self.driver.find_element("css selector", ".linkoffer button").click()
        label = lambda: self.driver.find_element("css selector", ".editor .worldlabel").text  # noqa: E731
        self.assertEqual(label(), "Welt 1 / 2")
        # The shift dialog shows only the arrows whose edge is empty, and moves the world shown.
        self.js("window.kemuretShare.editor.run('shift')")
        arrows = self.driver.find_elements("css selector", ".shift .arrow")
        self.assertEqual([a.value_of_css_property("visibility") for a in arrows], ["hidden"] * 4)
        self.js("window.kemuretShare.editor.run('remove')")  # "Welt löschen": world 2 is left
        self.assertEqual(label(), "Welt 1 / 1")
        self.assertEqual(self.editor_world(), [int(c) for c in self.worlds[1]])
        self.js("window.kemuretShare.editor.run('insertAfter')")  # a new empty world after it
        self.assertEqual(label(), "Welt 2 / 2")
        self.make_edits(["tile 4", "drag 210"])
        self.assertEqual([a.value_of_css_property("visibility") for a in arrows], ["visible"] * 4)
        arrows[1].click()
        self.assertEqual(self.editor_world()[211], 4)
        self.assertEqual(arrows[1].value_of_css_property("visibility"), "visible")
        # "Lösbar?" on world 1 of the file, then "Lösung zeigen": test-play wins it and is in world 2.
        self.js("window.kemuretShare.editor.run('previousWorld')")
        self.keys_to_editor(Keys.F7)
        WebDriverWait(self.driver, 20).until(lambda d: d.find_element("css selector", ".solve .verdict").text)
        show = [b for b in self.driver.find_elements("css selector", ".solve button") if b.text == "Lösung zeigen"]
        show[0].click()
        self.assertEqual(self.driver.find_element("css selector", "#modal .testplay .caption").text,
                         "Testspiel - Welt 1")
        level = "const e = window.kemuretShare.engine; return e.HEAPU8[e._kem_tp_view() + 307]"
        WebDriverWait(self.driver, 15).until(lambda d: self.js(level) == 2)
        self.assertTrue(self.js("return window.kemuretTest.state().held"), "the game ticks behind test-play")
        ActionChains(self.driver).send_keys(Keys.ESCAPE).perform()
        self.assertFalse(self.driver.find_elements("css selector", "#modal .testplay"))

    def test_test_play_shows_the_game_windows_status_panel_and_its_quit_picture_ends_the_test(self):
        self.open()
        # The game and test-play both at the start of world 1 of the shipped file.
        self.js("location.hash = arguments[0]", self.link_of(self.worlds[0]))
        self.driver.find_element("css selector", ".linkoffer button").click()
        self.js("window.kemuretShare.editor.run('testPlay')")
        self.assertIsNone(self.box_text())
        self.assertEqual(self.driver.find_element("css selector", "#modal .testplay .caption").text,
                         "Testspiel - Welt 1")
        # The status panel as the game window draws it: frame, captions, digits, quit picture.
        panels = self.js("""
            const m = window.kemuretShare.look.main, s = m.status, k = window.kemuretTest.state().scale;
            const shot = (c) => {
                const d = c.getContext('2d').getImageData(s.x * k, s.y * k, s.w * k, s.h * k).data;
                return [Math.floor(c.width / k), Array.from(d).join(',')];
            };
            return [shot(document.getElementById('screen')), shot(document.querySelector('.testplay canvas'))];""")
        self.assertEqual(panels[1][0], panels[0][0], "test-play is drawn at another scale")
        self.assertEqual(panels[1][1], panels[0][1], "test-play's status panel differs from the game window's")
        os.makedirs(tp.SHOTS, exist_ok=True)
        self.driver.save_screenshot(os.path.join(tp.SHOTS, "editor-testplay.png"))
        canvas = self.driver.find_element("css selector", ".testplay canvas")
        at = self.js("""const m = window.kemuretShare.look.main, q = m.quitPicture.at, r = arguments[0].getBoundingClientRect();
            const k = r.width / m.client.w;
            return [(m.status.x + q.x + q.w / 2) * k - r.width / 2, (m.status.y + q.y + q.h / 2) * k - r.height / 2];""",
                     canvas)
        ActionChains(self.driver).move_to_element_with_offset(canvas, round(at[0]), round(at[1])).click().perform()
        self.assertFalse(self.driver.find_elements("css selector", "#modal .testplay"))
        self.assertTrue(self.driver.find_elements("css selector", ".editor .editorfield"), "the editor stays")

    def test_screenshots_of_the_editor_at_desktop_and_phone_size_and_a_finger_paints(self):
        os.makedirs(tp.SHOTS, exist_ok=True)
        self.driver.set_window_size(1000, 700)
        self.open()
        self.js("location.hash = arguments[0]", self.link_of(self.worlds[5]))
        self.driver.find_element("css selector", ".linkoffer button").click()
        self.js("window.kemuretShare.editor.run('patrols')")  # the guards' paths
        self.keys_to_editor(Keys.F7)
        WebDriverWait(self.driver, 20).until(lambda d: d.find_element("css selector", ".solve .verdict").text)
        self.driver.save_screenshot(os.path.join(tp.SHOTS, "editor-desktop.png"))
        self.driver.set_window_size(760, 640)
        phone = tp.chromium(1)
        try:
            phone.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                  {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})
            phone.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True})
            self.open(phone, "")
            phone.execute_script("window.kemuretShare.editor.close(true); document.getElementById('menugamemake').click()")
            field = phone.find_element("css selector", ".editor .editorfield")
            r = phone.execute_script("const r = arguments[0].getBoundingClientRect(); return [r.left, r.top, r.width]",
                                     field)
            unit = r[2] / 404
            point = lambda cell: {"x": r[0] + (2 + 20 * (cell % 20) + 10) * unit,  # noqa: E731
                                  "y": r[1] + (2 + 20 * (cell // 20) + 10) * unit}
            touch = lambda kind, points: phone.execute_cdp_cmd(  # noqa: E731
                "Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})
            touch("touchStart", [point(60)])
            touch("touchMove", [point(64)])
            touch("touchEnd", [])
            cells = phone.execute_script("""const e = window.kemuretShare.engine;
                return Array.from(e.HEAPU8.subarray(e._kem_ed_world(0) + 60, e._kem_ed_world(0) + 66));""")
            self.assertEqual(cells, [1, 1, 1, 1, 1, 0], "a finger's drag paints every cell on its way")
            width = phone.execute_script("return [document.documentElement.clientWidth, "
                                         "document.querySelector('.editor').getBoundingClientRect().right]")
            self.assertLessEqual(width[1], width[0], "the editor is wider than the phone")
            phone.save_screenshot(os.path.join(tp.SHOTS, "editor-phone.png"))
        finally:
            phone.quit()
            shutil.rmtree(phone.profile_dir, ignore_errors=True)

    def test_a_world_file_dropped_on_the_page_opens_in_the_editor(self):
        self.open()
        text = self.worlds[2] + "\r\n" + self.worlds[3] + "\r\n"
        self.drop("meine.gam", text)
        WebDriverWait(self.driver, 5).until(lambda d: d.find_elements("css selector", ".editor .editorfield"))
        self.assertEqual(self.driver.find_element("css selector", ".editor .caption").text, "Editor - meine.gam")
        self.assertEqual(self.driver.find_element("css selector", ".editor .worldlabel").text, "Welt 1 / 2")
        self.assertEqual(self.editor_world(1), [int(c) for c in self.worlds[3]])

    def drop(self, name, text):
        self.js("""const t = new DataTransfer();
            t.items.add(new File([arguments[1]], arguments[0]));
            document.getElementById('screen').dispatchEvent(new DragEvent('drop', {dataTransfer: t, bubbles: true,
                cancelable: true}));""", name, text)

    def test_a_file_of_lone_line_feeds_and_cells_that_are_no_tiles_is_asked_and_told_about(self):
        self.open()
        self.drop("lf.gam", "148\n1491\n")
        WebDriverWait(self.driver, 5).until(lambda d: self.box_text())
        self.assertTrue(self.box_text().startswith(
            "In dieser Datei enden die Zeilen mit einem einzelnen Zeilenvorschub (LF):\nlf.gam\n"), self.box_text())
        buttons = self.driver.find_elements("css selector", "#modal button")
        self.assertEqual([b.text for b in buttons], ["Zeile für Zeile lesen", "Wie das Spiel lesen"])
        buttons[0].click()
        WebDriverWait(self.driver, 5).until(lambda d: (self.box_text() or "").startswith("Die Datei enthält Zeichen"))
        self.assertTrue(self.box_text().endswith("\n\nWelten 1, 2"), self.box_text())
        self.driver.find_element("css selector", "#modal button").click()
        WebDriverWait(self.driver, 5).until(lambda d: d.find_elements("css selector", ".editor .editorfield"))
        self.assertEqual(self.driver.find_element("css selector", ".editor .worldlabel").text, "Welt 1 / 2")
        self.assertEqual(self.editor_world(1)[:4], [1, 4, 0, 1])

    def keys_to_editor(self, *keys):
        self.js("document.querySelector('.editor').focus()")
        ActionChains(self.driver).send_keys(*keys).perform()

    # --- the page's solver under node

    def test_the_page_solver_gives_the_fewest_ticks_of_kemuret_solve_on_every_shipped_world(self):
        native, node = SEARCHES
        _, native_err = native.communicate(timeout=300)
        node_out, _ = node.communicate(timeout=300)
        self.assertEqual(native.returncode, 0)
        self.assertEqual(node.returncode, 0)
        ours = [line for line in node_out.splitlines() if not line.startswith("seconds ")]
        self.assertEqual(len(ours), len(self.worlds))
        self.assertEqual(ours, native_err.strip().splitlines())


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[4:])
