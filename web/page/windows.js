// SPDX-License-Identifier: GPL-3.0-or-later
// The windows beside the game (help, about, victory), built from the game's description of
// them (look.js). They do not hold the game; each opens afresh after its button closed it.
import look from "./look.js";
import { button, windowFrame } from "./boxes.js";
import { pictureElement } from "./draw.js";
import { unitOf } from "./fit.js";

const layer = document.getElementById("windows");
const openWindows = {};
let context = null;

// `where()`: the page position of the main window's client area and the size of one of its
// pixels there; `closed()`: what the page does when a window closes (the field takes the keys);
// `walker(restart, w, h)`: the about window's soldier, as the engine walks him.
export function setUpWindows(c) {
    context = c;
}

const px = (n) => `calc(var(--u) * ${n})`;

// An absolutely placed child, in the desktop's pixels at 1x.
function place(parent, element, at) {
    element.style.position = "absolute";
    element.style.left = px(at.x);
    element.style.top = px(at.y);
    if (at.w !== undefined) element.style.width = px(at.w);
    if (at.h !== undefined) element.style.minHeight = px(at.h);
    parent.appendChild(element);
    return element;
}

function applyStyle(element, style) {
    element.classList.add("font-" + style.font, "ink-" + style.ink);
    // A button's caption stands in its middle.
    if (element.tagName !== "BUTTON") element.classList.add("align-" + style.align);
    element.style.fontSize = px(style.pixels);
    element.style.fontWeight = style.bold ? "bold" : "normal";
    if (style.underline) element.style.textDecoration = "underline";
    if (style.opaque) element.classList.add("opaque");
}

// One control of a window or page; `w` is the window, which its button closes.
function makeElement(parent, e, w) {
    if (e.kind === "picture") return place(parent, pictureElement(e.content), e.at);
    if (e.kind === "helpBar") return place(parent, helpBar(e.content), e.at);
    if (e.kind === "button") {
        const b = place(
            parent,
            button(e.content, () => w.close()),
            e.at,
        );
        b.style.height = px(e.at.h);
        applyStyle(b, e.style);
        return b;
    }
    const label = document.createElement("div");
    label.className = "label";
    label.textContent = e.content;
    applyStyle(label, e.style);
    return place(parent, label, e.at);
}

// The windows beside the game move with their caption bar, as windows do.
function draggable(frame, bar) {
    bar.addEventListener("pointerdown", (e) => {
        if (e.button !== 0) return;
        e.preventDefault();
        layer.appendChild(frame); // to the front
        const dx = e.pageX - frame.offsetLeft,
            dy = e.pageY - frame.offsetTop;
        bar.setPointerCapture(e.pointerId);
        const move = (m) => {
            frame.style.left = `${Math.max(0, m.pageX - dx)}px`;
            frame.style.top = `${Math.max(0, m.pageY - dy)}px`;
        };
        const stop = () => {
            bar.removeEventListener("pointermove", move);
            bar.removeEventListener("pointerup", stop);
            bar.removeEventListener("pointercancel", stop);
        };
        bar.addEventListener("pointermove", move);
        bar.addEventListener("pointerup", stop);
        bar.addEventListener("pointercancel", stop);
    });
}

// Opens the window `desc` (or brings the open one to the front) where the desktop opens it,
// relative to the game's client area; `fill(w)` adds what the description does not hold.
function openWindow(key, desc, fill) {
    if (openWindows[key]) {
        layer.appendChild(openWindows[key].frame); // to the front
        return;
    }
    const { frame, bar, body } = windowFrame(desc.caption, key);
    body.style.width = px(desc.width);
    body.style.height = px(desc.height);
    body.style.background = desc.background;
    draggable(frame, bar);
    const w = { frame, body, timers: [], close: null };
    w.close = () => {
        for (const t of w.timers) clearInterval(t);
        frame.remove();
        delete openWindows[key];
        context.closed();
    };
    openWindows[key] = w;
    for (const e of desc.elements) makeElement(body, e, w);
    if (fill) fill(w);
    layer.appendChild(frame);
    // In the page, so that its caption bar has its height; fit.js then gives the window its own
    // unit and moves it as far as it takes to show it whole.
    const { left, top, unit } = context.where();
    frame.style.left = `${Math.max(0, left + (desc.screenAt.x - look.screenAt.x) * unit)}px`;
    frame.style.top = `${Math.max(0, top + (desc.screenAt.y - look.screenAt.y) * unit - bar.offsetHeight)}px`;
    const ok = body.querySelector("button");
    if (ok && desc !== look.help.window) ok.focus();
}

export function closeAllWindows() {
    for (const w of Object.values(openWindows)) w.close();
}

export function showVictory() {
    openWindow("victory", look.victory);
}

// The soldier walks clockwise round the window, as the engine walks him.
function walk(w) {
    const soldier = place(w.body, document.createElement("div"), { x: 0, y: 0 });
    soldier.className = "walker";
    let shown = -1;
    const show = ({ x, y, picture }) => {
        const per = look.walker.twipsPerPixel;
        soldier.style.left = px(Math.round(x / per));
        soldier.style.top = px(Math.round(y / per));
        if (picture !== shown) {
            soldier.replaceChildren(pictureElement(look.pictures.field[picture]));
            shown = picture;
        }
    };
    show(context.walker(true, 0, 0));
    w.timers.push(
        setInterval(() => {
            // The outer size, frame and caption bar included, in twips, by the window's own unit.
            const unit = unitOf(w.frame);
            const per = look.walker.twipsPerPixel;
            show(context.walker(false, (w.frame.offsetWidth / unit) * per, (w.frame.offsetHeight / unit) * per));
        }, look.walker.tickMilliseconds),
    );
}

export function showAbout() {
    openWindow("about", look.about, walk);
}

// The help's first picture: the top of the help window with its first topic buttons.
function helpBar(caption) {
    const bar = document.createElement("div");
    bar.className = "helptop";
    const title = document.createElement("div");
    title.className = "caption";
    title.textContent = caption;
    const { w, frame, caption: captionHeight } = look.help.bar;
    place(bar, title, { x: frame, y: frame, w: w - 2 * frame });
    title.style.height = px(captionHeight);
    title.style.lineHeight = px(captionHeight);
    for (const t of look.help.topics.slice(0, look.help.barTopics)) {
        const at = { ...t.button, x: t.button.x + frame, y: t.button.y + frame + captionHeight };
        const b = place(bar, document.createElement("div"), at);
        b.className = "topic fake";
        b.textContent = t.caption;
    }
    return bar;
}

function helpLines(page, lines) {
    const area = look.help.pageArea;
    const svg = document.createElementNS("http://www.w3.org/2000/svg", "svg");
    svg.setAttribute("viewBox", `0 0 ${area.w} ${area.h}`);
    svg.classList.add("lines");
    for (const [x1, y1, x2, y2] of lines) {
        const l = document.createElementNS("http://www.w3.org/2000/svg", "line");
        l.setAttribute("x1", x1 + 0.5);
        l.setAttribute("y1", y1 + 0.5);
        l.setAttribute("x2", x2 + 0.5);
        l.setAttribute("y2", y2 + 0.5);
        svg.appendChild(l);
    }
    place(page, svg, { x: 0, y: 0, w: area.w, h: area.h }).style.height = px(area.h);
}

function fillHelp(w) {
    const help = look.help;
    const pages = help.pages.map((desc) => {
        const page = place(w.body, document.createElement("div"), help.pageArea);
        page.className = "page";
        for (const e of desc.elements) {
            makeElement(page, e, w);
            // The editor's lines lie above its picture, below its texts.
            if (e.kind === "picture" && desc.lines.length > 0) helpLines(page, desc.lines);
        }
        return page;
    });
    const buttons = help.topics.map((t, i) => {
        const b = place(
            w.body,
            button(t.caption, () => choose(i)),
            t.button,
        );
        b.className = "topic";
        applyStyle(b, help.topicStyle);
        b.style.height = px(t.button.h);
        return b;
    });
    const choose = (i) => {
        pages.forEach((p, k) => p.classList.toggle("front", k === i));
        buttons.forEach((b, k) => b.classList.toggle("front", k === i));
    };
    w.body.querySelector("button").classList.add("plain");
    choose(0);
}

export function showHelp() {
    openWindow("help", look.help.window, fillHelp);
}
