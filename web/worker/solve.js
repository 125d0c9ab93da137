// SPDX-License-Identifier: GPL-3.0-or-later
// The solver's own thread: one search at a time, asked by the page with
// { id, line, world, fewest, forgiveness }; it answers { id, progress } now and then and
// { id, result } at the end. The page cancels a search by terminating this worker.
/* global createKemuretSolver */
importScripts("kemuret-solver.js");

let current = 0;
const ready = createKemuretSolver({
    locateFile: (name) => name,
    onProgress: (text, bytes) => postMessage({ id: current, progress: text, bytes }),
});

onmessage = (e) => {
    const ask = e.data;
    ready.then((module) => {
        current = ask.id;
        if (ask.words !== undefined) {
            postMessage({ id: ask.id, words: JSON.parse(module.UTF8ToString(module._kem_solve_words(ask.world))) });
            return;
        }
        const line = new TextEncoder().encode(ask.line + "\0");
        const p = module._malloc(line.length);
        module.HEAPU8.set(line, p);
        const answer = module._kem_solve(p, ask.world || 0, ask.fewest ? 1 : 0, ask.forgiveness ? 1 : 0);
        const result = JSON.parse(module.UTF8ToString(answer));
        module._free(p);
        postMessage({ id: ask.id, result });
    });
};
