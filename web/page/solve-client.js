// SPDX-License-Identifier: GPL-3.0-or-later
// Lösbar? off the page's thread: each search runs in the solver's Web Worker
// (solve-worker.js); cancelling ends that worker at once, and the next search starts a new one.
let worker = null;
let asked = 0;
let pending = null;

function ensureWorker() {
    if (!worker) {
        worker = new Worker("solve-worker.js");
        worker.onmessage = (e) => {
            const m = e.data;
            if (!pending || m.id !== pending.id) return;
            if (m.progress !== undefined) {
                pending.onProgress(m.progress, m.bytes);
                return;
            }
            const p = pending;
            pending = null;
            p.resolve(m.result !== undefined ? m.result : m.words);
        };
        worker.onerror = () => cancelSearch();
    }
    return worker;
}

function ask(message, onProgress) {
    cancelSearch();
    const id = ++asked;
    return new Promise((resolve) => {
        pending = { id, resolve, onProgress: onProgress || (() => {}) };
        ensureWorker().postMessage(Object.assign({ id }, message));
    });
}

// Searches one world line (300 codes) as the desktop's Lösbar? does; with `fewest`, as
// kemuret-solve --fewest. Resolves to the solver's answer, or to null when cancelled.
export function solve(line, world, { fewest = false, forgiveness = true } = {}, onProgress) {
    return ask({ line, world, fewest, forgiveness }, onProgress);
}

// The Lösbar? window's own words for world `world` (from 0).
export function solveWords(world) {
    return ask({ words: true, world });
}

// Stops the search now: the worker ends mid-search, and its answer never comes.
export function cancelSearch() {
    if (pending) {
        const p = pending;
        pending = null;
        if (worker) {
            worker.terminate();
            worker = null;
        }
        p.resolve(null);
    }
}

export const searching = () => pending !== null;
