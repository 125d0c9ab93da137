// SPDX-License-Identifier: GPL-3.0-or-later
// Keys, menus, clicks and touch: each becomes a command of the page (main.js), which decides
// whether the game takes it now. An arrow button is its arrow key, held or tapped.
import look from "./look.js";
import { boxKey, anyOpen } from "./boxes.js";

const ARROWS = { ArrowUp: 0, ArrowRight: 1, ArrowDown: 2, ArrowLeft: 3 };
let menus = [];

function element(tag, className, attributes) {
    const e = document.createElement(tag);
    e.className = className;
    for (const [k, v] of Object.entries(attributes || {})) e.setAttribute(k, v);
    return e;
}

// The menu bar as the game's description has it; an entry the page has no command for is
// shown disabled.
function buildMenuBar(commands) {
    const bar = document.getElementById("menubar");
    const open = [bar];
    for (const m of look.menuBar) {
        const parent = open[m.level];
        if (m.kind === "separator") {
            parent.appendChild(element("div", "separator", { id: m.name }));
            continue;
        }
        const attributes = { id: m.name, role: "menuitem", ...(m.level === 0 ? { tabindex: "-1" } : {}) };
        const item = element("div", m.level === 0 ? "menu" : "item", attributes);
        const title = m.level === 0 ? element("span", "title") : item;
        title.prepend(m.caption);
        if (m.level === 0) item.append(title);
        if (m.shortcut) item.appendChild(element("span", "key")).textContent = m.shortcut;
        if (m.kind === "menu") {
            if (m.level > 0) {
                item.classList.add("sub");
                item.appendChild(element("span", "key")).textContent = "\u25B8";
            }
            open[m.level + 1] = item.appendChild(element("div", "items", { role: "menu" }));
        } else if (!commands[m.name]) {
            item.classList.add("disabled");
        }
        parent.appendChild(item);
    }
    menus = [...bar.querySelectorAll(":scope > .menu")];
}

export function closeMenus() {
    for (const m of menus) m.classList.remove("open");
    for (const sub of document.querySelectorAll("#menubar .item.sub.open")) sub.classList.remove("open");
}

function listenToMenus(commands, screen) {
    buildMenuBar(commands);
    for (const m of menus) {
        const title = m.querySelector(".title");
        title.addEventListener("mousedown", (e) => {
            e.preventDefault();
            const open = m.classList.contains("open");
            closeMenus();
            if (!open) m.classList.add("open");
        });
        title.addEventListener("mouseenter", () => {
            if (menus.some((o) => o.classList.contains("open")) && !m.classList.contains("open")) {
                closeMenus();
                m.classList.add("open");
            }
        });
    }
    document.addEventListener("mousedown", (e) => {
        if (!e.target.closest || !e.target.closest("#menubar")) closeMenus();
    });
    // A submenu opens with a tap too, not only by hovering: a finger does not hover.
    for (const sub of document.querySelectorAll("#menubar .item.sub")) {
        sub.addEventListener("click", (e) => {
            if (e.target.closest(".item") === sub) sub.classList.toggle("open");
        });
    }
    // Each entry by its id: "menunew" runs commands.menunew.
    for (const [id, f] of Object.entries(commands)) {
        const entry = document.getElementById(id);
        if (!entry) continue;
        entry.addEventListener("click", (e) => {
            e.stopPropagation();
            closeMenus();
            screen.focus();
            f();
        });
    }
}

// The menu entries' shortcuts ("F1": "menunew"): the game's keys, not the browser's.
const SHORTCUTS = Object.fromEntries(look.menuBar.filter((m) => m.shortcut).map((m) => [m.shortcut, m.name]));

// Shortcuts choose their entries (no help page, no reload); P and Pause pause; arrows step.
function onKey(e, { commands, step, togglePause, held }, screen) {
    if (e.key in SHORTCUTS) {
        e.preventDefault();
        if (!held() && !e.repeat) {
            closeMenus();
            commands[SHORTCUTS[e.key]]();
        }
        return;
    }
    if (anyOpen()) {
        // A box takes its keys; arrows never scroll the page behind it.
        if (boxKey(e) || e.key in ARROWS) e.preventDefault();
        return;
    }
    if (e.key in ARROWS) {
        e.preventDefault();
        closeMenus();
        step(ARROWS[e.key]);
    } else if ((e.key === "p" || e.key === "P" || e.key === "Pause") && !e.repeat) {
        // Held down, P would start and end the pause ten times a second.
        if (!held() && !e.ctrlKey && !e.altKey && !e.metaKey) togglePause();
    } else if (e.key === "Tab" && (document.activeElement === screen || document.activeElement === document.body)) {
        e.preventDefault(); // the field is the only tab stop
    }
}

// `page`: { commands (by menu id), step(heading), togglePause(), held(), quitPictureAt(x, y),
// toClient(event) }.
export function listen(page, screen) {
    listenToMenus(page.commands, screen);
    document.addEventListener("keydown", (e) => onKey(e, page, screen));
    screen.addEventListener("click", (e) => {
        const { x, y } = page.toClient(e);
        if (page.quitPictureAt(x, y) && !page.held()) page.commands.image1();
    });
    listenToArrows();
}

// ------------------------------------------------------------ touch

const REPEAT_DELAY = 500,
    REPEAT_EVERY = 40; // ms: a keyboard's usual repeat
// Each held arrow button's way to let go of it.
const letGo = [];
const letGoAll = () => letGo.forEach((stop) => stop());

// A key press as the keyboard gives it, so that it meets the same rules (onKey).
const press = (key, repeat) =>
    document.dispatchEvent(new KeyboardEvent("keydown", { key, code: key, repeat, bubbles: true, cancelable: true }));

// Pressed, one key press; held, it repeats as a held key does, until the finger is lifted.
function holdable(button, key) {
    let timer = null;
    const stop = () => {
        clearTimeout(timer);
        clearInterval(timer);
        timer = null;
    };
    letGo.push(stop);
    button.addEventListener("pointerdown", (e) => {
        if (e.button !== 0) return;
        e.preventDefault(); // the field keeps the focus; no text selection, no zoom
        letGoAll(); // as on a keyboard, only the last key pressed repeats
        button.setPointerCapture(e.pointerId);
        press(key, false);
        timer = setTimeout(() => {
            timer = setInterval(() => press(key, true), REPEAT_EVERY);
        }, REPEAT_DELAY);
    });
    for (const type of ["pointerup", "pointercancel", "lostpointercapture"]) button.addEventListener(type, stop);
    button.addEventListener("contextmenu", (e) => e.preventDefault()); // a long press is a held key
}

function listenToArrows() {
    const keyOf = (heading) => Object.keys(ARROWS).find((key) => ARROWS[key] === heading);
    for (const b of document.querySelectorAll("#touch [data-heading]")) holdable(b, keyOf(Number(b.dataset.heading)));
    // A page that loses the finger or the focus mid-press gets no pointerup: the key is let go.
    window.addEventListener("blur", letGoAll);
    document.addEventListener("visibilitychange", letGoAll);
}
