// SPDX-License-Identifier: GPL-3.0-or-later
// What the page adds to the game for designers: the editor, the worlds it keeps in this
// browser, worlds opened from a link, and Lösbar? in a worker. Everything stays in this
// browser: a link's worlds are in its fragment, which no request carries.
import look from "./look.js";
import * as solver from "./solve-client.js";
import * as store from "./editor-store.js";
import * as editor from "./editor.js";
import { button, messageBox } from "./boxes.js";
import { doc, useEngine } from "./editor-bridge.js";

const K = look.editor.kept;
let page = null;

// Spiel erzeugen...: a new file, named so that it meets none kept in this browser.
export function makeGame() {
    const taken = new Set(store.names());
    let n = 1;
    const f = look.editor.fileNames;
    const name = () => f.stem + (n === 1 ? "" : n) + f.extension;
    while (taken.has(name())) ++n;
    editor.openNew(name());
}

// Spiel laden... lists the files kept in this browser too: to play, to edit, to delete.
// `close()` closes the chooser.
export function listKept(body, close) {
    const names = store.names();
    if (!names.length) return;
    const list = body.appendChild(document.createElement("div"));
    list.className = "kept";
    list.appendChild(document.createElement("div")).textContent = K.heading;
    for (const name of names) {
        const row = list.appendChild(document.createElement("div"));
        row.className = "keptrow";
        row.dataset.name = name;
        const add = (label, className, f) => (row.appendChild(button(label, f)).className = className);
        add(name, "play", () => {
            close();
            page.run(() => page.engine.playBytes("/eigene/" + name, store.bytes(name)));
        });
        add(K.edit, "edit", () => {
            close();
            editor.openBytes(name, store.bytes(name));
        });
        add(K.remove, "delete", () => {
            store.remove(name);
            row.remove();
        });
    }
}

// The link's worlds, offered to the editor beside the game.
function offer(fragment) {
    document.querySelectorAll(".linkoffer").forEach((o) => o.remove());
    const o = document.body.appendChild(document.createElement("div"));
    o.className = "linkoffer";
    o.appendChild(
        button(K.offerEditor, () => {
            o.remove();
            editor.openLink(look.editor.fileNames.link, fragment);
        }),
    );
    o.appendChild(button(K.offerClose, () => o.remove()));
}

// A link's worlds are played at once; a broken link gets the game's load-failure message and
// the game goes on as it was.
function openLink() {
    const fragment = location.hash;
    if (fragment.length <= 1) return;
    const link = doc.linkOpen(fragment);
    if (!link.opened) {
        messageBox(link.failure, "ok");
        return;
    }
    page.run(() => page.engine.playPath(link.path));
    offer(fragment);
}

function listenToPage() {
    // A *.gam dropped on the page opens in the editor.
    document.addEventListener("dragover", (e) => e.preventDefault());
    document.addEventListener("drop", (e) => {
        e.preventDefault();
        const file = e.dataTransfer && e.dataTransfer.files[0];
        if (file) editor.openFile(file);
    });
    // Closing the tab with changes not downloaded asks first (they are kept in the browser too).
    window.addEventListener("beforeunload", (e) => {
        if (editor.modified()) {
            e.preventDefault();
            e.returnValue = "";
        }
    });
    window.addEventListener("hashchange", openLink);
}

// `p`: { engine, run(command) for the game, closed() (the field takes the keys again), test
// (the browser tests' hooks are wanted) }.
export function setUpShare(p) {
    page = p;
    useEngine(p.engine);
    editor.setUpEditor({ closed: p.closed });
    listenToPage();
    openLink();
    if (p.test) window.kemuretShare = { solver, editor, store, engine: p.engine.m, look };
    document.body.dataset.share = "1";
}
