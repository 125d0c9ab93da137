#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# What the page costs in headless Chromium: the CPU time of all of Chromium's processes over
# 10 s while 41 guards walk, against a bare page with an idle 100 ms timer, in one run and
# in the same kind of browser, as a ratio. A third page changes one pixel of a canvas every
# 100 ms: what any new frame ten times a second costs, below which no drawing can go.
# Served from WEB_DIR on a free port.
#
#   /usr/bin/python3 bench/web-cpu.py [WEB_DIR]      (build/web when not given)
import functools
import http.server
import os
import shutil
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

SECONDS = 10
SETTLE = 3
BARE = b"""<!DOCTYPE html><html><head><meta charset="utf-8"><title>bare</title></head>
<body><script>setInterval(() => {}, 100);</script></body></html>"""
PIXEL = b"""<!DOCTYPE html><html><head><meta charset="utf-8"><title>pixel</title></head>
<body><canvas id="c" width="513" height="319"></canvas><script>
const ctx = document.getElementById("c").getContext("2d");
let n = 0;
setInterval(() => { ctx.fillStyle = n++ % 2 ? "#000" : "#fff"; ctx.fillRect(10, 10, 1, 1); }, 100);
</script></body></html>"""
PAGES = {"/bare.html": BARE, "/pixel.html": PIXEL}


def guard_world():
    """41 guards spread over an open field, the hero walled into a corner: no catch, no reload."""
    cells = ["0"] * 300
    placed = 0
    for i in range(20, 270, 6):
        if placed == 41:
            break
        cells[i] = "6"
        placed += 1
    cells[299], cells[298], cells[279], cells[0], cells[1] = "4", "1", "1", "5", "2"
    return "".join(cells).encode("ascii") + b"\r\n"


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        page = PAGES.get(self.path)
        if page is None:
            super().do_GET()
            return
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(page)))
        self.end_headers()
        self.wfile.write(page)


def descendants(root):
    """Every process below `root`, by the parent links in /proc."""
    parents = {}
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                with open(f"/proc/{name}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                parents[int(name)] = int(fields[1])
            except OSError:
                continue
    found, todo = set(), [root]
    while todo:
        p = todo.pop()
        for child, parent in parents.items():
            if parent == p and child not in found:
                found.add(child)
                todo.append(child)
    return found


def cpu_seconds(pids):
    """CPU time of each process, in nanoseconds as the scheduler counts it (clock ticks would
    leave a bare page at a handful of them)."""
    out = {}
    for p in pids:
        try:
            with open(f"/proc/{p}/schedstat") as f:
                out[p] = int(f.read().split()[0]) / 1e9
        except (OSError, ValueError, IndexError):
            continue
    return out


def measure(driver, root):
    """Share of one core that Chromium's processes used over SECONDS."""
    time.sleep(SETTLE)
    before = cpu_seconds(descendants(root))
    start = time.monotonic()
    time.sleep(SECONDS)
    after = cpu_seconds(descendants(root))
    elapsed = time.monotonic() - start
    return sum(t - before.get(p, 0) for p, t in after.items()) / elapsed


def chromium():
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    profile = tempfile.mkdtemp(prefix="kemuret-bench-chromium-")
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--disable-dev-shm-usage", f"--user-data-dir={profile}", "--window-size=760,640",
                 "--force-device-scale-factor=1"):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    service = Service("/usr/bin/chromedriver")
    driver = webdriver.Chrome(service=service, options=options)
    return driver, service.process.pid, profile


def run(page, prepare, port):
    driver, root, profile = chromium()
    try:
        driver.get(f"http://127.0.0.1:{port}/{page}")
        prepare(driver)
        return measure(driver, root)
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def walking_guards(world):
    def prepare(driver):
        WebDriverWait(driver, 20).until(lambda d: d.execute_script("return document.body.dataset.ready"))
        driver.execute_script("document.getElementById('menuloadgame').click()")
        driver.find_element(By.CSS_SELECTOR, "#modal input[type=file]").send_keys(world)
        WebDriverWait(driver, 5).until(lambda d: not d.find_elements(By.CSS_SELECTOR, "#modal .window"))
    return prepare


def main():
    web = sys.argv[1] if len(sys.argv) > 1 else "build/web"
    tmp = tempfile.mkdtemp(prefix="kemuret-bench-")
    world = os.path.join(tmp, "waechter41.gam")
    with open(world, "wb") as f:
        f.write(guard_world())
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=web))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    port = server.server_address[1]
    try:
        bare = run("bare.html", lambda d: None, port)
        game = run("index.html", walking_guards(world), port)
        pixel = run("pixel.html", lambda d: None, port)
    finally:
        server.shutdown()
        shutil.rmtree(tmp, ignore_errors=True)
    print(f"Chromium's CPU over {SECONDS} s, % of a core ({web}): bare page with an idle 100 ms timer "
          f"{100 * bare:.1f}, 41 guards walking {100 * game:.1f}: {game / bare:.1f} times the bare page; "
          f"one canvas pixel changed every 100 ms {100 * pixel:.1f} ({pixel / bare:.1f} times), "
          f"the page {game / pixel:.1f} times that")


if __name__ == "__main__":
    main()
