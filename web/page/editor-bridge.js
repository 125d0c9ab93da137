// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's bridge: the desktop editor's document, its checks, its file and a game of its
// own for test-play, compiled into the engine's module (web/editor.cpp, web/share.cpp) and
// called by name. Answers that hold more than one value come as JSON.
import look from "./look.js";

const CELLS = look.main.columns * look.main.rows;
export let doc = null;

class EditorBridge {
    constructor(engine) {
        this.engine = engine;
        this.m = engine.m;
        // Test-play's view has the game's layout: the page's Screen draws it.
        this.layout = engine.layout;
    }

    json(pointer) {
        return this.engine.json(pointer);
    }
    text(pointer) {
        return this.m.UTF8ToString(pointer);
    }
    withText(items, f) {
        return this.engine.withMemory(items, f);
    }

    // ---- texts that depend on the document
    caption(name) {
        return this.withText([name], (p) => this.text(this.m._kem_ed_caption(p)));
    }
    label(world) {
        return this.text(this.m._kem_ed_label(world));
    }
    unsavedQuestion(name) {
        return this.withText([name], (p) => this.text(this.m._kem_ed_unsaved(p)));
    }
    unreadable(name) {
        return this.withText([name], (p) => this.text(this.m._kem_ed_unreadable(p)));
    }
    testCaption(firstWorld) {
        return this.text(this.m._kem_ed_test_caption(firstWorld));
    }

    // ---- the document
    newFile() {
        this.m._kem_ed_new();
    }
    // A file the page holds, read as the desktop editor reads it (see kem_ed_read); `take()`
    // then makes it the document.
    read(path, name, data, byLine) {
        if (data && !this.engine.putFile(path, data)) return null;
        return this.withText([path, name], (p, n) => this.json(this.m._kem_ed_read(p, n, byLine ? 1 : 0)));
    }
    take() {
        this.m._kem_ed_take();
    }
    openLink(fragment) {
        return this.withText([fragment], (p) => this.m._kem_ed_open_link(p) === 1);
    }
    // { canUndo, canRedo, modified, count }
    state() {
        return this.json(this.m._kem_ed_state());
    }
    cells(world) {
        const at = this.m._kem_ed_world(world);
        return this.m.HEAPU8.subarray(at, at + CELLS);
    }
    beginStroke(world) {
        this.m._kem_ed_begin(world);
    }
    paint(cell, code) {
        return this.m._kem_ed_paint(cell, code) > 0;
    }
    paintTo(from, to, code) {
        return this.m._kem_ed_paint_to(from, to, code) > 0;
    }
    endStroke() {
        this.m._kem_ed_end();
    }
    // The world shown after it, or -1 when there was nothing to undo or redo.
    undo() {
        return this.m._kem_ed_undo();
    }
    redo() {
        return this.m._kem_ed_redo();
    }
    markSaved() {
        this.m._kem_ed_mark_saved();
    }
    // [up, right, down, left]: towards which the world may move.
    movable(world) {
        return this.json(this.m._kem_ed_edges(world)).movable;
    }
    shift(world, heading) {
        return this.m._kem_ed_shift(world, heading) === 1;
    }
    insert(index) {
        this.m._kem_ed_insert(index);
    }
    remove(world) {
        return this.m._kem_ed_remove(world) === 1;
    }
    // { text: "" } when every world is playable, else the question and its two buttons.
    check() {
        return this.json(this.m._kem_ed_check());
    }
    fileBytes() {
        const p = this.m._kem_ed_file();
        return this.m.HEAPU8.slice(p, p + this.m._kem_ed_file_size());
    }
    line(world) {
        return this.text(this.m._kem_ed_line(world));
    }
    link(world) {
        return this.text(this.m._kem_ed_link(world));
    }
    // One array of cells per guard.
    patrols(world) {
        return this.json(this.m._kem_ed_patrols(world));
    }

    // ---- test-play: each command answers as the game's do ({ followUps, loadFailed, showEnds })
    testStart(world) {
        return this.json(this.m._kem_tp_start(world));
    }
    testView() {
        const at = this.m._kem_tp_view();
        return this.m.HEAPU8.subarray(at, at + this.layout.count);
    }
    testStep(heading) {
        return this.json(this.m._kem_tp_step(heading));
    }
    testTick() {
        return this.json(this.m._kem_tp_tick());
    }
    testContinue() {
        return this.json(this.m._kem_tp_continue());
    }
    // One character of a recorded win.
    testPlay(character) {
        return this.json(this.m._kem_tp_play(character.charCodeAt(0)));
    }

    // ---- links
    // { opened, path } or { opened: false, failure }
    linkOpen(fragment) {
        return this.withText([fragment], (p) => this.json(this.m._kem_link_open(p)));
    }
}

export function useEngine(engine) {
    doc = new EditorBridge(engine);
}
