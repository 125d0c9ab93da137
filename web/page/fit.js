// SPDX-License-Identifier: GPL-3.0-or-later
// Fits the game, and every box and window over it, whole into the viewport the player sees.
// --u, one picture pixel in CSS px, is what page.css sizes everything by: the game's on the root,
// each box's and window's on its own frame. A picture pixel is a whole number of device pixels
// wherever one fits, so the pictures stay crisp; only where not even one device pixel per picture
// pixel fits is it drawn smaller, and then nearest-neighbour, never smoothed.

const root = document.documentElement;
const game = document.getElementById("game");
const windowLayer = document.getElementById("windows");
const modalLayer = document.getElementById("modal");
const licence = document.getElementById("licence");
let gameUnit = 1;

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
        if (fits(k / r))
            return k / r;
    }
    let low = 0, high = Math.min(cap, 1 / r);
    if (fits(high))
        return high;
    for (let i = 0; i < 20; ++i) {
        const mid = (low + high) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid;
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
    const cap = touchScreen() ? Math.max(gameUnit, 2) : gameUnit;
    const setUnit = (u) => frame.style.setProperty("--u", `${u}px`);
    const unit = largestUnit(cap, (u) => {
        setUnit(u);
        return inside(frame, w, h);
    });
    setUnit(unit);
    sharpenAll(frame, unit);
    if (frame.parentElement !== windowLayer)
        return;  // the modal layer centres its boxes itself
    // The windows beside the game open where the desktop opens them, moved only as far as it
    // takes to show them whole.
    const r = frame.getBoundingClientRect();
    frame.style.left = `${snap(Math.min(Math.max(0, r.left), w - r.width))}px`;
    frame.style.top = `${snap(Math.min(Math.max(0, r.top), h - r.height))}px`;
}

// The pictures in boxes and windows by the field's rule: each drawn anew at a whole number of
// device pixels per picture pixel; below one device pixel at their own size, scaled
// nearest-neighbour (page.css: image-rendering).
const originals = new WeakMap();
function sharpen(picture, u) {
    let source = originals.get(picture);
    if (!source) {
        source = document.createElement("canvas");
        source.width = picture.width;
        source.height = picture.height;
        source.getContext("2d").drawImage(picture, 0, 0);
        originals.set(picture, source);
    }
    const k = wholeDevicePixels(u) ? Math.round(u * ratio()) : 1;
    picture.width = canvasPixels(source.width, u);
    picture.height = canvasPixels(source.height, u);
    const ctx = picture.getContext("2d");
    ctx.imageSmoothingEnabled = false;
    ctx.drawImage(source, 0, 0, source.width * k, source.height * k);
    picture.style.width = `${cssPixels(source.width, u)}px`;
    picture.style.height = `${cssPixels(source.height, u)}px`;
}
const sharpenAll = (frame, u) => frame.querySelectorAll("canvas.picture").forEach((p) => sharpen(p, u));

const frames = () => [...windowLayer.children, ...modalLayer.children].filter((e) => e.classList.contains("window"));

const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

// The licence line sits in the bottom-left corner. Where the game reaches down to it, it goes
// into the room beside the game, narrower; where there is none, the game leaves it its height.
// Gives the height the game must leave free.
function placeLicence(w, h) {
    if (!licence || licence.open)
        return 0;
    licence.style.maxWidth = "";
    const g = game.getBoundingClientRect();
    if (!overlap(g, licence.getBoundingClientRect()))
        return 0;
    licence.style.maxWidth = `${Math.max(0, Math.floor(g.left) - 2)}px`;
    const l = licence.getBoundingClientRect();
    if (!overlap(g, l) && l.height <= h)
        return 0;
    licence.style.maxWidth = "";
    return licence.getBoundingClientRect().height;
}

// Closed again, it goes back to its place: the page lays everything out anew on a resize.
if (licence) {
    licence.addEventListener("toggle", () => {
        if (!licence.open)
            window.dispatchEvent(new Event("resize"));
    });
}

// Lays the game out at the largest unit that shows it whole, centred; then every open box and
// window. Returns the unit, the whole number of canvas pixels per picture pixel and the canvas's size.
export function fitGame(screen, width, height) {
    const { w, h: viewHeight } = viewport();
    document.body.classList.toggle("upright", touchScreen() && viewHeight > w);
    layGame(screen, width, height, w, viewHeight);
    const below = placeLicence(w, viewHeight);
    if (below > 0)
        layGame(screen, width, height, w, viewHeight - below);
    for (const frame of frames()) fitFrame(frame);
    const scale = wholeDevicePixels(gameUnit) ? Math.round(gameUnit * ratio()) : 1;
    return { unit: gameUnit, scale, width: canvasPixels(width, gameUnit), height: canvasPixels(height, gameUnit) };
}

// The game at the largest unit at which it fits w x h, centred there.
function layGame(screen, width, height, w, h) {
    game.style.left = "0px";
    game.style.top = "0px";
    const setUnit = (u) => {
        root.style.setProperty("--u", `${u}px`);
        screen.style.width = `${cssPixels(width, u)}px`;
        screen.style.height = `${cssPixels(height, u)}px`;
    };
    gameUnit = largestUnit(Math.min(w / width, h / height), (u) => {
        setUnit(u);
        return inside(game, w, h);
    });
    setUnit(gameUnit);
    const r = game.getBoundingClientRect();
    game.style.left = `${snap((w - r.width) / 2)}px`;
    game.style.top = `${snap((h - r.height) / 2)}px`;
}

// One picture pixel of a box or window in CSS px.
export function unitOf(frame) {
    return parseFloat(getComputedStyle(frame).getPropertyValue("--u")) || gameUnit;
}

// Each box and window is fitted as it opens (and again when it comes to the front); a picture
// put into one later (the about window's walking soldier) is drawn by the same rule.
const opened = new MutationObserver((records) => {
    for (const record of records) {
        for (const node of record.addedNodes) {
            if (!node.classList)
                continue;
            const layer = node.parentElement;
            if (node.classList.contains("window") && (layer === windowLayer || layer === modalLayer))
                fitFrame(node);
            else if (node.classList.contains("picture") && node.closest(".window"))
                sharpen(node, unitOf(node.closest(".window")));
        }
    }
});
opened.observe(windowLayer, { childList: true, subtree: true });
opened.observe(modalLayer, { childList: true, subtree: true });
