// SPDX-License-Identifier: GPL-3.0-or-later
// Spiel erzeugen... in the page: the desktop editor's window built from its description in
// look.js (game/look/editorlook.h), on the desktop editor's document compiled into the engine
// (editor-bridge.js). The page keeps no world of its own: every stroke, undo, shift and page
// goes to the document, and the field shows the world shown. Worlds made here are kept in
// this browser's storage (editor-store.js).
import look from "./look.js";
import * as store from "./editor-store.js";
import { askBox, button, windowFrame } from "./boxes.js";
import { doc } from "./editor-bridge.js";
import { bindPainting, chooseTile, drawField, drawPalette, makeField } from "./editor-field.js";
import { closeShift, openShift, showArrows } from "./editor-shift.js";
import { closeSolve, openSolve, solveEditorChanged } from "./editor-solve.js";
import { testPlay } from "./editor-testplay.js";
import { copyLink, download, readFile, readLocalFile } from "./editor-files.js";

const E = look.editor;
const px = (n) => `calc(var(--u) * ${n})`;
// What takes the keys once the editor is closed.
let page = { closed: () => {} };
let ed = null; // the open editor: its window and what it shows

export function setUpEditor(p) {
    page = p;
}

// ------------------------------------------------------------ what the document shows

function caption(modified) {
    ed.bar.textContent = doc.caption(ed.name) + (modified ? "*" : "");
}

// Everything that follows from the document: the field, the label, what can be done.
function refresh() {
    drawField(ed);
    ed.label.textContent = doc.label(ed.current);
    const state = doc.state();
    const able = { undo: state.canUndo, redo: state.canRedo, remove: state.count > 1 };
    for (const [command, on] of Object.entries(able))
        (ed.items[command] || []).forEach((i) => i.classList.toggle("disabled", !on));
    ed.buttons.previousWorld.disabled = ed.current === 0;
    caption(state.modified);
    showArrows(ed);
    solveEditorChanged(ed);
    store.keep(ed.name, doc.fileBytes(), state.modified);
}

function showWorld(index) {
    doc.endStroke();
    ed.current = Math.max(0, Math.min(index, doc.state().count - 1));
    refresh();
}

function saveFile() {
    return download(ed.name).then((saved) => {
        if (saved) refresh();
        return saved;
    });
}

// ------------------------------------------------------------ commands

function nextWorld() {
    if (ed.current === doc.state().count - 1) doc.insert(doc.state().count);
    showWorld(ed.current + 1);
}

function togglePatrols() {
    ed.patrols = !ed.patrols;
    (ed.items.patrols || []).forEach((i) => i.classList.toggle("checked", ed.patrols));
    drawField(ed);
}

const commands = {
    saveAndClose: () => saveFile().then((saved) => saved && closeEditor(true)),
    testPlay: () => testPlay(ed, ""),
    close: () => closeEditor(false),
    undo: () => {
        const w = doc.undo();
        if (w >= 0) showWorld(w);
    },
    redo: () => {
        const w = doc.redo();
        if (w >= 0) showWorld(w);
    },
    shift: () => openShift(ed, () => showWorld(ed.current)),
    previousWorld: () => ed.current > 0 && showWorld(ed.current - 1),
    nextWorld,
    insertBefore: () => {
        doc.insert(ed.current);
        showWorld(ed.current);
    },
    insertAfter: () => {
        doc.insert(ed.current + 1);
        showWorld(ed.current + 1);
    },
    remove: () => doc.remove(ed.current) && showWorld(ed.current),
    solvable: () => openSolve(ed, (recording) => testPlay(ed, recording)),
    patrols: togglePatrols,
    open: () => ed.input.click(),
    download: saveFile,
    copyLink: () => {
        ed.lastLink = copyLink(ed.current);
    },
};

// Runs the command of that name on the open editor.
export function run(name) {
    if (!ed || !commands[name]) return;
    doc.endStroke();
    commands[name]();
}

// ------------------------------------------------------------ the window

function menuItem(items, menu, i) {
    if (i.separatorBefore) items.appendChild(document.createElement("div")).className = "separator";
    const item = items.appendChild(document.createElement("div"));
    item.className = "item";
    item.textContent = i.caption;
    const keys = (i.keys || []).filter((k) => k);
    if (keys.length) {
        const k = item.appendChild(document.createElement("span"));
        k.className = "key";
        k.textContent = keys[0];
        for (const key of keys) ed.keys[key] = i.command;
    }
    (ed.items[i.command] = ed.items[i.command] || []).push(item);
    item.addEventListener("click", (e) => {
        e.stopPropagation();
        menu.classList.remove("open");
        if (!item.classList.contains("disabled")) run(i.command);
    });
}

function buildMenus(bar) {
    bar.className = "menubar";
    for (const m of E.menus) {
        const menu = bar.appendChild(document.createElement("div"));
        menu.className = "menu";
        const title = menu.appendChild(document.createElement("span"));
        title.className = "title";
        title.textContent = m.caption;
        const items = menu.appendChild(document.createElement("div"));
        items.className = "items";
        // The page's file commands go where the desktop's save is.
        if (m.items.some((i) => i.command === "saveAndClose")) {
            for (const c of E.pageFileCommands) menuItem(items, menu, c);
            items.appendChild(document.createElement("div")).className = "separator";
        }
        for (const i of m.items) menuItem(items, menu, i);
        title.addEventListener("mousedown", (e) => {
            e.preventDefault();
            const open = menu.classList.contains("open");
            bar.querySelectorAll(".menu.open").forEach((o) => o.classList.remove("open"));
            if (!open) menu.classList.add("open");
        });
    }
    document.addEventListener("mousedown", (e) => {
        if (!bar.contains(e.target)) bar.querySelectorAll(".menu.open").forEach((o) => o.classList.remove("open"));
    });
}

// Keys as Qt's portable text names them.
function keyName(e) {
    const names = { PageUp: "PgUp", PageDown: "PgDown", Delete: "Del" };
    let k = names[e.key] || (e.key.length === 1 ? e.key.toUpperCase() : e.key);
    if (e.shiftKey) k = "Shift+" + k;
    if (e.ctrlKey || e.metaKey) k = "Ctrl+" + k;
    return k;
}

function listenToKeys(frame) {
    frame.addEventListener("keydown", (e) => {
        const k = keyName(e);
        if (/^[0-7]$/.test(e.key) && !e.ctrlKey) chooseTile(ed, Number(e.key));
        else if (k in ed.keys) run(ed.keys[k]);
        else if (!e.key.startsWith("Arrow")) return;
        // Arrows stay with the editor, as on the desktop, where the game's window has no focus then.
        e.preventDefault();
        e.stopPropagation();
    });
}

function makeClient(body) {
    const client = body.appendChild(document.createElement("div"));
    client.className = "editorclient";
    client.style.width = px(E.client.w);
    client.style.height = px(E.client.h);
    makeField(client, ed);
    for (const b of E.buttons) {
        const el = client.appendChild(button(b.content, () => run(b.command)));
        Object.assign(el.style, { position: "absolute", left: px(b.at.x), top: px(b.at.y) });
        Object.assign(el.style, { width: px(b.at.w), height: px(b.at.h) });
        el.title = b.tip;
        el.dataset.name = b.name;
        ed.buttons[b.command] = el;
    }
    ed.label = client.appendChild(document.createElement("div"));
    ed.label.className = "worldlabel";
    const l = E.label;
    Object.assign(ed.label.style, { position: "absolute", left: px(l.x), top: px(l.y), width: px(l.w) });
    ed.label.style.height = px(l.h);
}

function makeWindow(name) {
    const { frame, bar, body } = windowFrame("", "editor");
    frame.tabIndex = 0;
    ed = { frame, bar, name, current: 0, tile: 1, stroke: 0, painting: null, patrols: false, shift: null };
    Object.assign(ed, { solve: null, items: {}, keys: {}, buttons: {}, windows: document.getElementById("windows") });
    buildMenus(body.appendChild(document.createElement("div")));
    makeClient(body);
    ed.input = body.appendChild(document.createElement("input"));
    ed.input.type = "file";
    ed.input.accept = ".gam";
    ed.input.hidden = true;
    ed.input.addEventListener("change", () => ed.input.files[0] && openFile(ed.input.files[0]));
    listenToKeys(frame);
    frame.style.left = px(8);
    frame.style.top = px(8);
    ed.windows.appendChild(frame);
    bindPainting(ed, () => caption(true), refresh);
}

// Opens the editor on the document `load()` makes; false when it makes none.
function open(name, load) {
    if (ed) closeEditor(true);
    if (!load()) return false;
    makeWindow(name);
    drawPalette(ed);
    showWorld(0);
    ed.frame.focus();
    return true;
}

// Closing asks first when there are changes not downloaded; they stay in the browser.
export function closeEditor(force) {
    if (!ed) return Promise.resolve(true);
    const asked =
        force || !doc.state().modified
            ? Promise.resolve("discard")
            : askBox(doc.unsavedQuestion(ed.name), E.unsavedButtons, 2).then((i) => ["save", "discard", "cancel"][i]);
    return asked.then((a) => {
        if (a === "cancel") return false;
        if (a === "save") return saveFile().then((saved) => saved && finish());
        return finish();
    });
}

function finish() {
    closeSolve(ed);
    closeShift(ed);
    ed.frame.remove();
    ed = null;
    page.closed();
    return true;
}

const loaded = (f) => () => {
    f();
    return true;
};

export const openNew = (name) =>
    open(
        name,
        loaded(() => doc.newFile()),
    );
export const openBytes = (name, data) => readFile(name, data, (take) => open(name, loaded(take)));
export const openFile = (file) => readLocalFile(file, (take) => open(file.name, loaded(take)));
export const openLink = (name, fragment) => open(name, () => doc.openLink(fragment));
export const isOpen = () => ed !== null;
export const modified = () => ed !== null && doc.state().modified;
export const current = () => (ed ? ed.current : -1);
export const lastLink = () => (ed ? ed.lastLink : "");
export { closeEditor as close };
