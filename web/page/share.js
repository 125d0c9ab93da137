// SPDX-License-Identifier: GPL-3.0-or-later
// What the page adds to the game for designers: worlds opened from a link, "Lösbar?" in a
// worker, and the editor. Everything stays in this browser: a link's worlds are in its
// fragment, which no request carries.
import * as solver from "./solve-client.js";
import * as store from "./editor-store.js";
import { makeEditor } from "./editor.js";

function attach(page) {
    const { engine } = page;
    const cString = (s) => {
        const bytes = new TextEncoder().encode(s + "\0");
        const p = engine._malloc(bytes.length);
        engine.HEAPU8.set(bytes, p);
        return p;
    };

    const editor = makeEditor(page);
    const closeMenus = () => document.querySelectorAll("#menubar .menu.open").forEach((m) => m.classList.remove("open"));

    // "Spiel erzeugen...": a new file, named so that it meets none kept in this browser.
    const make = document.getElementById("menugamemake");
    make.classList.remove("disabled");
    make.addEventListener("click", (e) => {
        e.stopPropagation();
        closeMenus();
        const taken = new Set(store.names());
        let n = 1;
        while (taken.has(n === 1 ? "welt.gam" : `welt${n}.gam`)) ++n;
        editor.openNew(n === 1 ? "welt.gam" : `welt${n}.gam`);
    });

    // A *.gam dropped on the page opens in the editor.
    document.addEventListener("dragover", (e) => e.preventDefault());
    document.addEventListener("drop", (e) => {
        e.preventDefault();
        const file = e.dataTransfer && e.dataTransfer.files[0];
        if (file)
            editor.openFile(file);
    });
    // Closing the tab with changes not downloaded asks first (they are kept in the browser too).
    window.addEventListener("beforeunload", (e) => {
        if (editor.modified()) {
            e.preventDefault();
            e.returnValue = "";
        }
    });

    // "Spiel laden..." lists the files kept in this browser too: to play, to edit, to delete.
    function playBytes(name, data) {
        const path = new TextEncoder().encode("/stored/" + name.replace(/[^A-Za-z0-9._-]/g, "_").replace(/^\./, "_") + "\0");
        const p = engine._malloc(path.length), d = engine._malloc(Math.max(1, data.length));
        engine.HEAPU8.set(path, p);
        engine.HEAPU8.set(data, d);
        page.run(() => engine._kem_play_bytes(p, d, data.length));
        engine._free(d);
        engine._free(p);
    }
    function listKept(chooser) {
        const names = store.names();
        const own = chooser.querySelector(".own");
        if (!names.length || !own || chooser.querySelector(".kept"))
            return;
        const cancel = () => [...chooser.querySelectorAll(".buttons button")].pop().click();
        const list = document.createElement("div");
        list.className = "kept";
        list.appendChild(document.createElement("div")).textContent = "Im Browser gespeichert:";
        for (const name of names) {
            const row = list.appendChild(document.createElement("div"));
            row.className = "keptrow";
            row.dataset.name = name;
            row.appendChild(page.button(name, () => { cancel(); playBytes(name, store.bytes(name)); })).className = "play";
            row.appendChild(page.button("Bearbeiten", () => { cancel(); editor.openBytes(name, store.bytes(name)); }))
                .className = "edit";
            row.appendChild(page.button("Löschen", () => {
                store.remove(name);
                row.remove();
            })).className = "delete";
        }
        own.before(list);
    }
    new MutationObserver(() => {
        const input = document.querySelector("#modal #file");
        if (input)
            listKept(input.closest(".window"));
    }).observe(document.getElementById("modal"), { childList: true });

    // The link's worlds, offered to the editor beside the game.
    function offer(fragment) {
        document.querySelectorAll(".linkoffer").forEach((o) => o.remove());
        const o = document.body.appendChild(document.createElement("div"));
        o.className = "linkoffer";
        o.appendChild(page.button("Im Editor öffnen", () => {
            o.remove();
            editor.openLink("link.gam", fragment);
        }));
        o.appendChild(page.button("×", () => o.remove()));
    }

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
        offer(fragment);
    }
    window.addEventListener("hashchange", openLink);
    openLink();

    if (page.testClock)
        window.kemuretShare = { solver, editor, store };
    document.body.dataset.share = "1";
}

if (window.kemuretPage)
    attach(window.kemuretPage);
else
    document.addEventListener("kemuret-page", () => attach(window.kemuretPage), { once: true });
