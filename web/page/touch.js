// SPDX-License-Identifier: GPL-3.0-or-later
// Touch: each arrow button is its arrow key. Pressing it is one key press; held, it repeats as a
// held key does, until the finger is lifted. The presses go where the keyboard's go, so a box
// that is open drops them by the same rule. And a submenu opens with a tap, not only by hovering.

const DELAY = 500, RATE = 40;  // ms: a keyboard's usual repeat
const KEYS = ["ArrowUp", "ArrowRight", "ArrowDown", "ArrowLeft"];

const press = (key, repeat) =>
    document.dispatchEvent(new KeyboardEvent("keydown", { key, code: key, repeat, bubbles: true, cancelable: true }));

const stops = [];
for (let heading = 0; heading < 4; ++heading) {
    const button = document.getElementById("touch" + heading);
    let timer = null;
    const stop = () => {
        clearTimeout(timer);
        clearInterval(timer);
        timer = null;
    };
    stops.push(stop);
    button.addEventListener("pointerdown", (e) => {
        if (e.button !== 0)
            return;
        e.preventDefault();  // the field keeps the focus; no text selection, no zoom
        stops.forEach((other) => other());  // as on a keyboard, only the last key pressed repeats
        button.setPointerCapture(e.pointerId);
        press(KEYS[heading], false);
        timer = setTimeout(() => {
            timer = setInterval(() => press(KEYS[heading], true), RATE);
        }, DELAY);
    });
    for (const type of ["pointerup", "pointercancel", "lostpointercapture"]) button.addEventListener(type, stop);
    button.addEventListener("contextmenu", (e) => e.preventDefault());  // a long press is a held key
}
// A page that loses the finger or the focus mid-press gets no pointerup: the key is let go.
window.addEventListener("blur", () => stops.forEach((stop) => stop()));
document.addEventListener("visibilitychange", () => stops.forEach((stop) => stop()));

const subs = [...document.querySelectorAll("#menubar .item.sub")];
for (const sub of subs) {
    sub.addEventListener("click", (e) => {
        if (e.target.closest(".item") === sub)
            sub.classList.toggle("open");
    });
}
for (const title of document.querySelectorAll("#menubar > .menu > .title"))
    title.addEventListener("mousedown", () => subs.forEach((sub) => sub.classList.remove("open")));
