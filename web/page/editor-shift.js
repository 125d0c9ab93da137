// SPDX-License-Identifier: GPL-3.0-or-later
// The shift dialog: an arrow for each heading towards which the world shown may move (its
// edge there empty), and the square that closes it; where the desktop opens it, from the
// editor's corner.
import look from "./look.js";
import { windowFrame } from "./boxes.js";
import { pictureElement } from "./draw.js";
import { doc } from "./editor-bridge.js";
import { unitOf } from "./fit.js";

const S = look.editor.shift;
const px = (n) => `calc(var(--u) * ${n})`;

function placeAt(el, at) {
    Object.assign(el.style, { position: "absolute", left: px(at.x), top: px(at.y), width: px(at.w), height: px(at.h) });
    return el;
}

export function showArrows(ed) {
    if (!ed.shift) return;
    const movable = doc.movable(ed.current);
    ed.shift.arrows.forEach((a, k) => {
        a.style.visibility = movable[k] ? "visible" : "hidden";
    });
}

export function closeShift(ed) {
    if (ed && ed.shift) {
        ed.shift.frame.remove();
        ed.shift = null;
    }
}

// `shifted()` after the world moved.
export function openShift(ed, shifted) {
    if (ed.shift) {
        ed.windows.appendChild(ed.shift.frame);
        return;
    }
    const { frame, body } = windowFrame(S.caption, "shift");
    body.style.width = px(S.client.w);
    body.style.height = px(S.client.h);
    const arrows = S.arrows.map((a, k) => {
        const arrow = placeAt(pictureElement(a.content), a.at);
        arrow.classList.add("arrow");
        arrow.addEventListener("click", () => {
            if (doc.shift(ed.current, k)) shifted();
        });
        return body.appendChild(arrow);
    });
    const square = body.appendChild(placeAt(document.createElement("div"), S.closeSquare));
    square.className = "close-square";
    square.addEventListener("click", () => closeShift(ed));
    const unit = unitOf(ed.frame);
    frame.style.left = `${ed.frame.offsetLeft + S.screenAt.x * unit}px`;
    frame.style.top = `${ed.frame.offsetTop + S.screenAt.y * unit}px`;
    ed.shift = { frame, arrows };
    ed.windows.appendChild(frame);
    showArrows(ed);
}
