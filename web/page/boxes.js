// SPDX-License-Identifier: GPL-3.0-or-later
// Modal boxes, one above the other: message boxes with the game's caption and the chooser of
// the menu entry menuloadgame. While any is open, ticks and steps are dropped (main.js asks `anyOpen`).
import look from "./look.js";

const layer = document.getElementById("modal");
const open = [];
// What the page does when a box opens (the menus close) and when the last one closes.
const hooks = { opened: () => {}, allClosed: () => {} };

export function onBoxes({ opened, allClosed }) {
    hooks.opened = opened;
    hooks.allClosed = allClosed;
}

export function anyOpen() {
    return open.length > 0;
}

// The topmost box's answer to a key: true when it took the key.
export function boxKey(e) {
    return open.length > 0 && open[open.length - 1].onKey(e);
}

export function openBox(element, onKey) {
    hooks.opened();
    const entry = { element, onKey };
    open.push(entry);
    layer.appendChild(element);
    layer.hidden = false;
    return entry;
}

export function closeBox(entry) {
    const at = open.indexOf(entry);
    if (at >= 0) open.splice(at, 1);
    entry.element.remove();
    layer.hidden = open.length === 0;
    if (open.length === 0) hooks.allClosed();
}

export function windowFrame(caption, className) {
    const frame = document.createElement("div");
    frame.className = "window " + className;
    const bar = document.createElement("div");
    bar.className = "caption";
    bar.textContent = caption;
    frame.appendChild(bar);
    const body = document.createElement("div");
    body.className = "body";
    frame.appendChild(body);
    return { frame, bar, body };
}

export function button(label, onClick) {
    const b = document.createElement("button");
    b.type = "button";
    b.textContent = label;
    b.addEventListener("click", onClick);
    return b;
}

function messageRow(message, kind) {
    const row = document.createElement("div");
    row.className = "message";
    if (kind === "question") {
        const icon = document.createElement("div");
        icon.className = "question-icon";
        icon.textContent = "?";
        row.appendChild(icon);
    }
    const p = document.createElement("div");
    p.className = "text";
    // Plain text; a CR (with or without LF) breaks the line.
    p.textContent = message.replace(/\r\n?/g, "\n");
    row.appendChild(p);
    return row;
}

// A message box with the program's title: "ok" or "question" (Ja/Nein, Ja the default).
// Resolves to "ok", "yes" or "no".
export function messageBox(message, kind) {
    return new Promise((resolve) => {
        const { frame, body } = windowFrame(look.texts.title, "messagebox");
        body.appendChild(messageRow(message, kind));
        const buttons = document.createElement("div");
        buttons.className = "buttons";
        body.appendChild(buttons);
        let entry = null;
        const answer = (a) => {
            closeBox(entry);
            resolve(a);
        };
        const t = look.texts;
        const choices =
            kind === "question"
                ? [
                      [t.yes, "yes"],
                      [t.no, "no"],
                  ]
                : [[t.ok, "ok"]];
        const made = choices.map(([label, a]) => buttons.appendChild(button(label, () => answer(a))));
        const question = kind === "question";
        entry = openBox(frame, (e) => {
            if (e.key === "Escape") answer(question ? "no" : "ok");
            else if (e.key === "Enter" && document.activeElement && document.activeElement.tagName !== "BUTTON")
                answer(question ? "yes" : "ok");
            else return false;
            return true;
        });
        made[0].focus();
    });
}

// Reading stops here: the engine refuses a larger file without the page holding all of it.
const READ_LIMIT = 16 * 1024 * 1024 + 1;

function ownFileInput(onOwn) {
    const own = document.createElement("label");
    own.className = "own";
    own.textContent = look.texts.chooseGameFilter + " ";
    const input = document.createElement("input");
    input.type = "file";
    input.id = "file";
    input.accept = ".gam";
    input.addEventListener("change", () => {
        const file = input.files && input.files[0];
        if (!file) return;
        file.slice(0, READ_LIMIT)
            .arrayBuffer()
            .then(
                (buffer) => onOwn(file.name, new Uint8Array(buffer)),
                () => onOwn(file.name, new Uint8Array(0)),
            );
    });
    own.appendChild(input);
    return own;
}

// menuloadgame: the shipped files, or one of the player's own. `onShipped(name)`,
// `onOwn(name, bytes)` are called once the box is closed.
export function chooseGame(onShipped, onOwn) {
    const { frame, body } = windowFrame(look.texts.chooseGameTitle, "chooser");
    let entry = null;
    const list = document.createElement("div");
    list.className = "shipped";
    for (const name of look.shipped) {
        list.appendChild(
            button(name, () => {
                closeBox(entry);
                onShipped(name);
            }),
        );
    }
    body.appendChild(list);
    body.appendChild(
        ownFileInput((name, bytes) => {
            closeBox(entry);
            onOwn(name, bytes);
        }),
    );
    const buttons = document.createElement("div");
    buttons.className = "buttons";
    buttons.appendChild(button("Abbrechen", () => closeBox(entry)));
    body.appendChild(buttons);
    entry = openBox(frame, (e) => {
        if (e.key !== "Escape") return false;
        closeBox(entry);
        return true;
    });
    list.firstChild.focus();
}
