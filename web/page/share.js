// SPDX-License-Identifier: GPL-3.0-or-later
// What the page adds to the game for designers: worlds opened from a link, "Lösbar?" in a
// worker, and the editor. Everything stays in this browser: a link's worlds are in its
// fragment, which no request carries.
import * as solver from "./solve-client.js";

function attach(page) {
    const { engine } = page;
    const cString = (s) => {
        const bytes = new TextEncoder().encode(s + "\0");
        const p = engine._malloc(bytes.length);
        engine.HEAPU8.set(bytes, p);
        return p;
    };

    // A link's worlds are played at once; a broken link gets the game's load-failure message
    // and the game goes on as it was.
    function openLink() {
        const fragment = location.hash;
        if (fragment.length <= 1)
            return;
        const p = cString(fragment);
        const ok = engine._kem_link_open(p);
        engine._free(p);
        if (!ok) {
            page.messageBox(engine.UTF8ToString(engine._kem_link_failure()), "ok");
            return;
        }
        page.run(() => engine._kem_play(engine._kem_link_path()));
    }
    window.addEventListener("hashchange", openLink);
    openLink();

    if (page.testClock)
        window.kemuretShare = { solver };
    document.body.dataset.share = "1";
}

if (window.kemuretPage)
    attach(window.kemuretPage);
else
    document.addEventListener("kemuret-page", () => attach(window.kemuretPage), { once: true });
