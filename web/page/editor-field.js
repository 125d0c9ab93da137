// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's field and palette: drawn through the page's painter (draw.js) from the world
// the document holds, and painted with mouse or finger. A drag paints every cell on its way;
// the line between two cells is the document's (kem_ed_paint_to).
import look from "./look.js";
import { Painter } from "./draw.js";
import { gameUnit, pictureSize } from "./fit.js";
import { doc } from "./editor-bridge.js";

const E = look.editor;
const M = look.main;
const colours = look.colours;
const px = (n) => `calc(var(--u) * ${n})`;

function placed(parent, tag, at, className) {
    const el = parent.appendChild(document.createElement(tag));
    Object.assign(el.style, { position: "absolute", left: px(at.x), top: px(at.y), width: px(at.w), height: px(at.h) });
    el.className = className;
    return el;
}

// The field and the palette in the editor's client area, their pictures as crisp as the game's.
export function makeField(client, ed) {
    ed.field = placed(client, "canvas", E.field, "editorfield");
    ed.fieldPainter = new Painter(ed.field);
    ed.fieldPainter.setScale(pictureSize(E.field.w, E.field.h, gameUnit()));
    ed.palette = placed(client, "canvas", E.palette.at, "palette");
    ed.palette.title = E.palette.tip;
    ed.palettePainter = new Painter(ed.palette);
    ed.palettePainter.setScale(pictureSize(E.palette.at.w, E.palette.at.h, gameUnit()));
}

function cellAt(i) {
    return {
        x: E.cellInset + M.cellPixels * (i % M.columns),
        y: E.cellInset + M.cellPixels * Math.floor(i / M.columns),
    };
}

function drawPatrols(ed) {
    const p = ed.fieldPainter;
    const s = p.scale;
    const r = (M.cellPixels * E.patrols.dot) / 40;
    doc.patrols(ed.current).forEach((cells, g) => {
        p.ctx.fillStyle = E.patrols.colours[g % E.patrols.colours.length];
        for (const c of cells) {
            const { x, y } = cellAt(c);
            p.ctx.beginPath();
            p.ctx.arc((x + M.cellPixels / 2) * s, (y + M.cellPixels / 2) * s, r * s, 0, 2 * Math.PI);
            p.ctx.fill();
        }
    });
}

export function drawField(ed) {
    const p = ed.fieldPainter;
    p.sunkenBorder({ x: 0, y: 0, w: E.field.w, h: E.field.h });
    doc.cells(ed.current).forEach((code, i) => p.copy(E.palette.pictures[Math.min(code, 7)], cellAt(i)));
    if (ed.patrols) drawPatrols(ed);
}

export function drawPalette(ed) {
    const p = ed.palettePainter;
    const { tile, slot } = E.palette;
    p.fill(colours.grey, 0, 0, E.palette.at.w, E.palette.at.h);
    E.palette.pictures.forEach((name, k) => {
        const x = tile.x,
            y = tile.y + k * slot;
        p.fill(colours.sunkenOuter, x - 2, y - 2, tile.w + 4, 1);
        p.fill(colours.sunkenOuter, x - 2, y - 2, 1, tile.h + 4);
        p.fill(colours.white, x - 2, y + tile.h + 1, tile.w + 4, 1);
        p.fill(colours.white, x + tile.w + 1, y - 2, 1, tile.h + 4);
        p.copy(name, { x, y });
        if (k === ed.tile) {
            p.fill(colours.black, x - 4, y - 4, tile.w + 8, 2);
            p.fill(colours.black, x - 4, y + tile.h + 2, tile.w + 8, 2);
            p.fill(colours.black, x - 4, y - 4, 2, tile.h + 8);
            p.fill(colours.black, x + tile.w + 2, y - 4, 2, tile.h + 8);
        }
    });
}

export function chooseTile(ed, k) {
    if (k >= 0 && k < E.palette.pictures.length) {
        ed.tile = k;
        drawPalette(ed);
    }
}

function fieldCell(ed, e) {
    const r = ed.field.getBoundingClientRect();
    const x = ((e.clientX - r.left) / r.width) * E.field.w - E.cellInset;
    const y = ((e.clientY - r.top) / r.height) * E.field.h - E.cellInset;
    const cell = M.cellPixels;
    if (x < 0 || y < 0 || x >= M.columns * cell || y >= M.rows * cell) return -1;
    return Math.floor(y / cell) * M.columns + Math.floor(x / cell);
}

// The first cell of a stroke, then every cell on the way to the next one the pointer is over;
// outside the field the stroke waits for the pointer to come back.
function paint(ed, cell, painted) {
    if (cell < 0) {
        ed.last = -1;
        return;
    }
    if (cell === ed.last) return;
    const changed = ed.last < 0 ? doc.paint(cell, ed.stroke) : doc.paintTo(ed.last, cell, ed.stroke);
    ed.last = cell;
    if (changed) {
        drawField(ed);
        painted();
    }
}

// `painted()` after a cell changed, `ended()` when a stroke ends.
export function bindPainting(ed, painted, ended) {
    const f = ed.field;
    f.addEventListener("contextmenu", (e) => e.preventDefault());
    f.addEventListener("pointerdown", (e) => {
        if (e.button !== 0 && e.button !== 2) return;
        e.preventDefault();
        f.setPointerCapture(e.pointerId);
        ed.stroke = e.button === 0 ? ed.tile : 0; // the right button paints empty field
        ed.painting = e.pointerId;
        ed.last = -1;
        doc.beginStroke(ed.current);
        paint(ed, fieldCell(ed, e), painted);
    });
    f.addEventListener("pointermove", (e) => {
        if (ed.painting !== e.pointerId) return;
        for (const m of e.getCoalescedEvents ? e.getCoalescedEvents() : [e]) paint(ed, fieldCell(ed, m), painted);
    });
    const end = (e) => {
        if (ed.painting !== e.pointerId) return;
        ed.painting = null;
        doc.endStroke();
        ended();
    };
    f.addEventListener("pointerup", end);
    f.addEventListener("pointercancel", end);
    ed.palette.addEventListener("pointerdown", (e) => {
        e.preventDefault();
        const r = ed.palette.getBoundingClientRect();
        chooseTile(ed, Math.floor((((e.clientY - r.top) / r.height) * E.palette.at.h) / E.palette.slot));
    });
}
