// SPDX-License-Identifier: GPL-3.0-or-later
// The engine bridge: the game's own engine, compiled to WebAssembly (web/engine.cpp), called by
// name. Every command answers with what follows it (the boxes and windows to show, in order)
// and whether the game is paused; the field and the status panel are read from its view.
import createKemuretEngine from "./kemuret-engine.js";

class Engine {
    constructor(module) {
        this.m = module;
        this.layout = this.json(module._kem_view_layout());
    }

    json(pointer) {
        return JSON.parse(this.m.UTF8ToString(pointer));
    }

    // The cells (picture ids) and the digit cells, as the engine holds them now.
    view() {
        const at = this.m._kem_view();
        return this.m.HEAPU8.subarray(at, at + this.layout.count);
    }

    // Calls `f` with the texts and byte arrays as pointers into the engine's memory.
    withMemory(items, f) {
        const encoded = items.map((item) => (typeof item === "string" ? new TextEncoder().encode(item + "\0") : item));
        const pointers = encoded.map((bytes) => {
            const p = this.m._malloc(Math.max(1, bytes.length));
            this.m.HEAPU8.set(bytes, p);
            return p;
        });
        try {
            return f(...pointers);
        } finally {
            for (const p of pointers) this.m._free(p);
        }
    }

    start() {
        return this.json(this.m._kem_start());
    }
    newGame() {
        return this.json(this.m._kem_new());
    }
    restartWorld() {
        return this.json(this.m._kem_reload());
    }
    step(heading) {
        return this.json(this.m._kem_step(heading));
    }
    tick() {
        return this.json(this.m._kem_tick());
    }
    continueGame() {
        return this.json(this.m._kem_continue());
    }
    setPaused(paused) {
        return this.json(this.m._kem_set_paused(paused ? 1 : 0));
    }
    playPath(path) {
        return this.withMemory([path], (p) => this.json(this.m._kem_play(p)));
    }
    playBytes(path, data) {
        return this.withMemory([path, data], (p, d) => this.json(this.m._kem_play_bytes(p, d, data.length)));
    }
    putFile(path, data) {
        return this.withMemory([path, data], (p, d) => this.m._kem_put_file(p, d, data.length) === 1);
    }
    // The about window's soldier: { x, y } in twips and the field picture id he shows.
    walker(restart, outerWidth, outerHeight) {
        return this.json(this.m._kem_walker(restart ? 1 : 0, outerWidth, outerHeight));
    }
    // { world, lives, points, paused, waitingForGameOver }: for the browser tests
    state() {
        return this.json(this.m._kem_state());
    }
}

export async function loadEngine() {
    return new Engine(await createKemuretEngine({ locateFile: (name) => name }));
}
