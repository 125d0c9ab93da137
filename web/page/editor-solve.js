// SPDX-License-Identifier: GPL-3.0-or-later
// Lösbar? beside the editor: the search runs in the solver's worker (solve-client.js), its
// words are the desktop window's; its verdict says so once the world shown is no longer the
// one searched, and "Lösung zeigen" plays the win in test-play.
import * as solver from "./solve-client.js";
import { button, windowFrame } from "./boxes.js";
import { doc } from "./editor-bridge.js";

function element(parent, tag, className) {
    const e = parent.appendChild(document.createElement(tag));
    if (className) e.className = className;
    return e;
}

// Beside the editor where the page is wide enough, else below it.
function placeBeside(ed, frame) {
    const right = ed.frame.offsetLeft + ed.frame.offsetWidth + 8;
    const beside = right + frame.offsetWidth <= document.documentElement.clientWidth;
    frame.style.left = `${beside ? right : ed.frame.offsetLeft}px`;
    frame.style.top = `${beside ? ed.frame.offsetTop : ed.frame.offsetTop + ed.frame.offsetHeight + 8}px`;
}

function makeWindow(ed, showWin) {
    const { frame, bar, body } = windowFrame("", "solve");
    body.classList.add("solvebody");
    const w = { frame, bar, world: 0, line: "", result: null, words: null };
    w.title = element(body, "div");
    w.meter = element(body, "progress");
    w.meter.max = 1000;
    w.states = element(body, "div");
    w.verdict = element(body, "div", "verdict");
    const row = element(body, "div", "buttons");
    w.cancel = row.appendChild(
        button("", () => {
            solver.cancelSearch();
            w.cancel.disabled = true;
        }),
    );
    w.show = row.appendChild(
        button("", () => {
            if (w.result && w.result.verdict === "won" && same(ed, w)) showWin(w.result.recording);
        }),
    );
    w.close = row.appendChild(button("", () => closeSolve(ed)));
    ed.windows.appendChild(frame);
    placeBeside(ed, frame);
    return w;
}

const same = (ed, w) => ed.current === w.world && doc.line(ed.current) === w.line;

function showWords(w, t) {
    w.words = t;
    w.bar.textContent = t.caption;
    w.title.textContent = t.running;
    w.cancel.textContent = t.cancel;
    w.show.textContent = t.show;
    w.close.textContent = t.close;
    w.meter.title = t.memoryTip;
}

function search(ed, w) {
    const progress = (states, bytes) => {
        w.states.textContent = states;
        w.meter.value = Math.min(1000, (1000 * bytes) / w.words.memory);
    };
    solver.solve(w.line, w.world, { forgiveness: true }, progress).then((r) => {
        w.cancel.disabled = true;
        if (!r) return;
        w.result = r;
        w.title.textContent = r.title;
        w.states.textContent = r.searched;
        if (r.verdict !== "unknown") w.meter.value = 1000;
        solveEditorChanged(ed);
    });
}

// Searches the world shown; `showWin(recording)` plays a win in test-play.
export function openSolve(ed, showWin) {
    if (!ed.solve) ed.solve = makeWindow(ed, showWin);
    const w = ed.solve;
    w.world = ed.current;
    w.line = doc.line(ed.current);
    w.result = null;
    w.show.disabled = true;
    w.cancel.disabled = false;
    w.verdict.textContent = "";
    w.states.textContent = "";
    w.meter.value = 0;
    solver.solveWords(w.world).then((t) => {
        if (!t) return;
        showWords(w, t);
        search(ed, w);
    });
}

// The verdict of the world searched, or what it was before the world changed.
export function solveEditorChanged(ed) {
    const w = ed.solve;
    if (!w || !w.result) return;
    const still = same(ed, w);
    w.verdict.textContent = still ? w.result.text : w.result.changedText;
    w.show.disabled = !(still && w.result.verdict === "won");
}

export function closeSolve(ed) {
    solver.cancelSearch();
    if (ed.solve) ed.solve.frame.remove();
    ed.solve = null;
}
