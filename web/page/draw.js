// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing: the pictures (converted at build time), and the main window's client area on the
// screen canvas at a whole number of canvas pixels per picture pixel, as fit.js sizes it. Each
// changed cell costs one copy of its own picture, made once per scale; the frame is drawn only
// when the scale changes.
import look from "./look.js";
import { alphabet, pictures as pictureData } from "./pictures.js";

const main = look.main;
const colours = look.colours;
export const CLIENT = { w: main.client.w, h: main.client.h };
// The field's panel, as wide as the desktop draws it.
const FIELD = { x: main.field.x, y: main.field.y, w: main.field.w + main.fieldWidening, h: main.field.h };
const STATUS = main.status;
const inStatus = (r) => ({ x: STATUS.x + r.x, y: STATUS.y + r.y, w: r.w, h: r.h });
export const QUIT_PICTURE = inStatus(main.quitPicture.at);
export const FIELD_CENTRE = { x: FIELD.x + FIELD.w / 2, y: FIELD.y + FIELD.h / 2 };

function decode(name) {
    const [w, h, palette, pixels] = pictureData[name];
    const c = document.createElement("canvas");
    c.width = w;
    c.height = h;
    const ctx = c.getContext("2d");
    const img = ctx.createImageData(w, h);
    for (let i = 0; i < w * h; ++i) {
        const rgba = palette[alphabet.indexOf(pixels[i])];
        img.data[4 * i] = Math.floor(rgba / 0x1000000) & 0xff;
        img.data[4 * i + 1] = (rgba >>> 16) & 0xff;
        img.data[4 * i + 2] = (rgba >>> 8) & 0xff;
        img.data[4 * i + 3] = rgba & 0xff;
    }
    ctx.putImageData(img, 0, 0);
    return c;
}

const plain = {};
// A picture at one pixel per pixel, decoded on first use.
export function picture(name) {
    if (!plain[name]) plain[name] = decode(name);
    return plain[name];
}

// Which picture each picture element shows.
const shownIn = new WeakMap();

// A picture as an element of its own, scaled with the page: for boxes and windows. fit.js draws
// it anew for the unit of the window it lands in (redrawPicture).
export function pictureElement(name) {
    const p = picture(name);
    const c = document.createElement("canvas");
    c.width = p.width;
    c.height = p.height;
    c.getContext("2d").drawImage(p, 0, 0);
    c.className = "picture";
    c.style.width = `calc(var(--u) * ${p.width})`;
    c.style.height = `calc(var(--u) * ${p.height})`;
    shownIn.set(c, name);
    return c;
}

// A picture element drawn anew, as `sizeOf(w, h)` says for its picture of w x h pixels: `k`
// canvas pixels per picture pixel in the top-left corner of a canvas of `canvas` pixels, shown
// `css` CSS px large.
export function redrawPicture(element, sizeOf) {
    if (!shownIn.has(element)) return;
    const p = picture(shownIn.get(element));
    const { k, canvas, css } = sizeOf(p.width, p.height);
    element.width = canvas.w;
    element.height = canvas.h;
    const ctx = element.getContext("2d");
    ctx.imageSmoothingEnabled = false;
    ctx.drawImage(p, 0, 0, p.width * k, p.height * k);
    element.style.width = `${css.w}px`;
    element.style.height = `${css.h}px`;
}

function scaled(name, scale) {
    const p = picture(name);
    const c = document.createElement("canvas");
    c.width = p.width * scale;
    c.height = p.height * scale;
    const ctx = c.getContext("2d");
    ctx.imageSmoothingEnabled = false;
    ctx.drawImage(p, 0, 0, c.width, c.height);
    return c;
}

// Where each entry of the engine's view lies, and which pictures it can show.
function viewPlaces(layout) {
    const places = [];
    for (let i = 0; i < main.columns * main.rows; ++i) {
        const x = FIELD.x + main.cellInset + main.cellPixels * (i % main.columns);
        const y = FIELD.y + main.cellInset + main.cellPixels * Math.floor(i / main.columns);
        places[layout.cells + i] = { x, y, names: look.pictures.field };
    }
    for (const f of main.digitFields) {
        f.cells.forEach((r, c) => {
            places[layout[f.field] + c] = { ...inStatus(r), names: look.pictures.digits };
        });
    }
    return places;
}

// A canvas that shows pictures at a whole number of screen pixels per picture pixel: each
// picture copied once per scale. The main window's client area, the editor's field and
// palette, and test-play draw through it.
export class Painter {
    constructor(canvas) {
        this.canvas = canvas;
        this.ctx = canvas.getContext("2d");
        this.scale = 0;
        this.cache = {};
    }

    // A new scale (fit.js's pictureSize): `k` canvas pixels per picture pixel on a canvas of
    // `canvas` pixels; the pictures are copied anew at that scale.
    setScale({ k, canvas }) {
        this.scale = k;
        this.canvas.width = canvas.w;
        this.canvas.height = canvas.h;
        this.cache = {};
    }

    fill(colour, x, y, w, h) {
        const s = this.scale;
        this.ctx.fillStyle = colour;
        this.ctx.fillRect(x * s, y * s, w * s, h * s);
    }

    sunkenBorder({ x, y, w, h }) {
        this.fill(colours.sunkenOuter, x, y, w - 1, 1);
        this.fill(colours.sunkenOuter, x, y, 1, h - 1);
        this.fill(colours.sunkenOuterLight, x, y + h - 1, w, 1);
        this.fill(colours.sunkenOuterLight, x + w - 1, y, 1, h);
        this.fill(colours.sunkenInner, x + 1, y + 1, w - 3, 1);
        this.fill(colours.sunkenInner, x + 1, y + 1, 1, h - 3);
        this.fill(colours.sunkenInnerLight, x + 1, y + h - 2, w - 2, 1);
        this.fill(colours.sunkenInnerLight, x + w - 2, y + 1, 1, h - 2);
    }

    copy(name, at) {
        if (!this.cache[name]) this.cache[name] = scaled(name, this.scale);
        this.ctx.drawImage(this.cache[name], at.x * this.scale, at.y * this.scale);
    }
}

// The main window's client area: its frame and panels, and the engine's view (field cells and
// digits) as it changes. Test-play's window shows one too, on a game of its own.
export class Screen extends Painter {
    constructor(canvas, layout) {
        super(canvas);
        this.places = viewPlaces(layout);
        this.shown = new Int16Array(layout.count).fill(-1);
    }

    // A new scale (fit.js): `k` canvas pixels per picture pixel on a canvas of `canvas` pixels
    // (at least the client area's); the pictures at that scale and the whole frame anew.
    setScale(size) {
        super.setScale(size);
        this.shown.fill(-1);
        this.drawFrame();
    }

    drawFrame() {
        this.fill(colours.grey, 0, 0, CLIENT.w, CLIENT.h);
        for (const p of [FIELD, STATUS]) {
            this.fill(colours.black, p.x, p.y, p.w, p.h);
            this.sunkenBorder(p);
        }
        for (const f of main.digitFields) {
            const r = inStatus(f.frame);
            this.fill(colours.green, r.x, r.y, r.w, 1);
            this.fill(colours.green, r.x, r.y + r.h - 1, r.w, 1);
            this.fill(colours.green, r.x, r.y, 1, r.h);
            this.fill(colours.green, r.x + r.w - 1, r.y, 1, r.h);
        }
        this.copy(main.quitPicture.content, QUIT_PICTURE);
        this.drawCaptions();
    }

    // The captions are text: drawn at the screen's own resolution, over the black panel.
    drawCaptions() {
        const s = this.scale;
        const style = main.captionStyle;
        this.ctx.fillStyle = colours.green;
        this.ctx.font = `${style.bold ? "bold " : ""}${style.pixels * s}px "Liberation Sans", Arimo, "DejaVu Sans", sans-serif`;
        this.ctx.textAlign = "center";
        this.ctx.textBaseline = "top";
        for (const f of main.digitFields) {
            const r = inStatus(f.captionAt);
            this.ctx.fillText(f.caption, (r.x + r.w / 2) * s, r.y * s);
        }
    }

    // Draws what changed in the engine's view since the last call.
    draw(view) {
        for (let i = 0; i < view.length; ++i) {
            if (this.shown[i] === view[i]) continue;
            this.shown[i] = view[i];
            const place = this.places[i];
            this.copy(place.names[view[i]], place);
        }
    }
}
