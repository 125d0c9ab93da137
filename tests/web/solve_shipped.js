// SPDX-License-Identifier: GPL-3.0-or-later
// The page's solver module under node: every world of a world file searched for the fewest
// ticks, one line each as kemuret-solve --fewest writes it ("FILE:N: ..."), and the seconds
// all searches took together on the last line ("seconds S").
//
//   node tests/web/solve_shipped.js build/web/kemuret-solver.js worlds/game.dat
"use strict";

const fs = require("fs");
const path = require("path");

const [modulePath, worldFile] = process.argv.slice(2);
const createKemuretSolver = require(path.resolve(modulePath));
// World lines end with CR (a CR LF's LF is the start of nothing here: worlds are 300 codes).
const lines = fs.readFileSync(worldFile, "latin1").split("\r").map((l) => l.replace(/^\n/, ""));
if (lines.length && lines[lines.length - 1] === "")
    lines.pop();

// The binary handed over: node 18+ has a fetch that cannot read files.
const wasmBinary = fs.readFileSync(path.resolve(modulePath).replace(/\.js$/, ".wasm"));
createKemuretSolver({ wasmBinary }).then((m) => {
    const started = process.hrtime.bigint();
    lines.forEach((line, i) => {
        const text = Buffer.from(line + "\0", "latin1");
        const p = m._malloc(text.length);
        m.HEAPU8.set(text, p);
        const r = JSON.parse(m.UTF8ToString(m._kem_solve(p, i, 1, 0)));
        m._free(p);
        console.log(`${worldFile}:${i + 1}: ${r.describe}`);
    });
    console.log(`seconds ${Number(process.hrtime.bigint() - started) / 1e9}`);
});
