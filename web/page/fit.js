// SPDX-License-Identifier: GPL-3.0-or-later
// Fits the game, and every box and window over it, whole into the viewport the player sees.
// --u, one picture pixel in CSS px, is what page.css sizes everything by: the game's on the root,
// each box's and window's on its own frame. A picture pixel is a whole number of device pixels
// wherever one fits, so the pictures stay crisp; only where not even one device pixel per picture
// pixel fits is it drawn smaller, and then nearest-neighbour, never smoothed. What these sizes
// are is decided here; draw.js draws by them.
import { redrawPicture } from "./draw.js";

const root = document.documentElement;
const game = document.getElementById("game");
const windowLayer = document.getElementById("windows");
const modalLayer = document.getElementById("modal");
const licence = document.getElementById("licence");
let unitOfGame = 1;

const ratio = () => window.devicePixelRatio || 1;
const touchScreen = () => document.body.classList.contains("touch-screen");
const wholeDevicePixels = (u) => Math.abs(u * ratio() - Math.round(u * ratio())) < 1e-6 && u * ratio() >= 1;
// The browser shows a canvas in whole CSS pixels: one sized between two is stretched by a device
// pixel, doubling a row. So at whole device pixels a canvas is a whole number of CSS pixels, its
// picture in the top-left corner and the rest of it (less than one CSS pixel) left clear.
const cssPixels = (pictures, u) => (wholeDevicePixels(u) ? Math.ceil(pictures * u - 1e-6) : pictures * u);
// A canvas's own pixels: those device pixels, or below one device pixel the picture's own.
const canvasPixels = (pictures, u) => (wholeDevicePixels(u) ? Math.round(cssPixels(pictures, u) * ratio()) : pictures);
// Whole CSS pixels, so that nothing starts between two device pixels (and the windows' drag,
// which counts in whole pixels, moves them by exactly as far as the pointer goes).
const snap = (px) => Math.max(0, Math.floor(px));

// How a picture of w x h picture pixels is drawn at unit `u`: `k` canvas pixels per picture
// pixel, on a canvas of `canvas` pixels, shown `css` CSS px large.
export function pictureSize(w, h, u) {
    return {
        k: wholeDevicePixels(u) ? Math.round(u * ratio()) : 1,
        canvas: { w: canvasPixels(w, u), h: canvasPixels(h, u) },
        css: { w: cssPixels(w, u), h: cssPixels(h, u) },
    };
}

// The layout viewport in CSS px: what shows without scrolling. A phone's innerWidth grows with a
// page too wide for it, and a pinch zoom changes the visual viewport; neither changes this one.
function viewport() {
    return { w: root.clientWidth, h: root.clientHeight };
}

// The largest unit up to `cap` at which `fits(unit)` holds: a whole number of device pixels if
// any fits, else the largest below one device pixel.
function largestUnit(cap, fits) {
    const r = ratio();
    for (let k = Math.floor(cap * r + 1e-6); k >= 1; --k) {
        if (fits(k / r)) return k / r;
    }
    let low = 0,
        high = Math.min(cap, 1 / r);
    if (fits(high)) return high;
    for (let i = 0; i < 20; ++i) {
        const mid = (low + high) / 2;
        if (fits(mid)) low = mid;
        else high = mid;
    }
    return Math.max(low, high / 64);
}

const inside = (element, w, h) => {
    const r = element.getBoundingClientRect();
    return r.width <= w && r.height <= h;
};

// A box or window at the largest unit that shows it whole: on a desktop no larger than the game,
// on a touch screen large enough to read and to hit with a finger where there is room.
function fitFrame(frame) {
    const { w, h } = viewport();
    const cap = touchScreen() ? Math.max(unitOfGame, 2) : unitOfGame;
    const setUnit = (u) => frame.style.setProperty("--u", `${u}px`);
    const unit = largestUnit(cap, (u) => {
        setUnit(u);
        return inside(frame, w, h);
    });
    setUnit(unit);
    frame.querySelectorAll("canvas.picture").forEach((p) => redrawPicture(p, (pw, ph) => pictureSize(pw, ph, unit)));
    if (frame.parentElement !== windowLayer) return; // the modal layer centres its boxes itself
    // The windows beside the game open where the desktop opens them, moved only as far as it
    // takes to show them whole.
    const r = frame.getBoundingClientRect();
    frame.style.left = `${snap(Math.min(Math.max(0, r.left), w - r.width))}px`;
    frame.style.top = `${snap(Math.min(Math.max(0, r.top), h - r.height))}px`;
}

const frames = () => [...windowLayer.children, ...modalLayer.children].filter((e) => e.classList.contains("window"));

const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

// The licence line sits in the bottom-left corner. Where the game reaches down to it, it goes
// into the room beside the game, narrower; where there is none, the game leaves it its height.
// Gives the height the game must leave free.
function placeLicence(h) {
    if (!licence || licence.open) return 0;
    licence.style.maxWidth = "";
    const g = game.getBoundingClientRect();
    if (!overlap(g, licence.getBoundingClientRect())) return 0;
    licence.style.maxWidth = `${Math.max(0, Math.floor(g.left) - 2)}px`;
    const l = licence.getBoundingClientRect();
    if (!overlap(g, l) && l.height <= h) return 0;
    licence.style.maxWidth = "";
    return licence.getBoundingClientRect().height;
}

// Closed again, it goes back to its place: the page lays everything out anew on a resize.
if (licence) {
    licence.addEventListener("toggle", () => {
        if (!licence.open) window.dispatchEvent(new Event("resize"));
    });
}

// Lays the game out at the largest unit that shows it whole, centred; then every open box and
// window. `canvas` shows the game's client area of `width` x `height` picture pixels. Returns the
// unit and how its canvas is drawn (pictureSize).
export function fitGame(canvas, width, height) {
    const { w, h } = viewport();
    document.body.classList.toggle("upright", touchScreen() && h > w);
    layGame(canvas, width, height, w, h);
    const below = placeLicence(h);
    if (below > 0) layGame(canvas, width, height, w, h - below);
    for (const frame of frames()) fitFrame(frame);
    return { unit: unitOfGame, ...pictureSize(width, height, unitOfGame) };
}

// The game at the largest unit at which it fits w x h, centred there.
function layGame(canvas, width, height, w, h) {
    game.style.left = "0px";
    game.style.top = "0px";
    const setUnit = (u) => {
        root.style.setProperty("--u", `${u}px`);
        canvas.style.width = `${cssPixels(width, u)}px`;
        canvas.style.height = `${cssPixels(height, u)}px`;
    };
    unitOfGame = largestUnit(Math.min(w / width, h / height), (u) => {
        setUnit(u);
        return inside(game, w, h);
    });
    setUnit(unitOfGame);
    const r = game.getBoundingClientRect();
    game.style.left = `${snap((w - r.width) / 2)}px`;
    game.style.top = `${snap((h - r.height) / 2)}px`;
}

// One picture pixel of the game in CSS px.
export function gameUnit() {
    return unitOfGame;
}

// One picture pixel of a box or window in CSS px.
export function unitOf(frame) {
    return parseFloat(getComputedStyle(frame).getPropertyValue("--u")) || unitOfGame;
}

// Each box and window is fitted as it opens (and again when it comes to the front); a picture
// put into one later (the about window's walking soldier) is drawn by the same rule.
const opened = new MutationObserver((records) => {
    for (const record of records) {
        for (const node of record.addedNodes) {
            if (!node.classList) continue;
            const layer = node.parentElement;
            if (node.classList.contains("window") && (layer === windowLayer || layer === modalLayer)) fitFrame(node);
            else if (node.classList.contains("picture") && node.closest(".window")) {
                const u = unitOf(node.closest(".window"));
                redrawPicture(node, (pw, ph) => pictureSize(pw, ph, u));
            }
        }
    }
});
opened.observe(windowLayer, { childList: true, subtree: true });
opened.observe(modalLayer, { childList: true, subtree: true });
