// SPDX-License-Identifier: GPL-3.0-or-later
// "Spiel erzeugen..." in the page: the desktop editor's window built from its one description
// (kem_ed_words), on the desktop editor's document compiled into the engine (web/editor.cpp).
// The page keeps no world of its own: every stroke, undo, shift and page goes to the document,
// and the field shows the world shown. Worlds made here are kept in this browser's storage.
import * as solver from "./solve-client.js";
import * as store from "./editor-store.js";

// Commands as game/check/editorwords.h numbers them.
const CMD = { saveAndClose: 0, testPlay: 1, close: 2, undo: 3, redo: 4, shift: 5, previous: 6, next: 7,
    insertBefore: 8, insertAfter: 9, remove: 10, solvable: 11, patrols: 12 };
// The page's own commands, beyond the desktop's: a file from this computer, the download, the link.
const PAGE_CMD = { open: 100, download: 101, link: 102 };
const PAGE_ITEMS = [["Öffnen...", PAGE_CMD.open], ["Speichern", PAGE_CMD.download], ["Link kopieren", PAGE_CMD.link]];
const PATROL_COLOURS = ["#dc0000", "#005aff", "#e600c8", "#ff8c00", "#00aaaa"];

export function makeEditor(page) {
    const { engine } = page;
    const str = (p) => engine.UTF8ToString(p);
    const withString = (s, f) => {
        const bytes = new TextEncoder().encode(s + "\0");
        const p = engine._malloc(bytes.length);
        engine.HEAPU8.set(bytes, p);
        try {
            return f(p);
        } finally {
            engine._free(p);
        }
    };
    const words = JSON.parse(str(engine._kem_ed_words()));
    const px = (n) => `calc(var(--u) * ${n})`;
    const placeAt = (el, [x, y, w, h]) => {
        Object.assign(el.style, { position: "absolute", left: px(x), top: px(y), width: px(w), height: px(h) });
        return el;
    };

    let ed = null;  // the open editor: its window and what it shows
    const pictureNames = [];
    for (let id = 0; id < engine._kem_picture_count(); ++id) pictureNames.push(str(engine._kem_picture_name(id)));

    // A box with the program's title and the given buttons; resolves to the index of the one
    // pressed (`escape` for the Escape key). The first button has the focus.
    function ask(message, labels, escape) {
        return new Promise((resolve) => {
            const { frame, body } = page.windowFrame(page.text(0), "messagebox");
            const row = body.appendChild(document.createElement("div"));
            row.className = "message";
            const p = row.appendChild(document.createElement("div"));
            p.className = "text";
            p.textContent = message;
            const buttons = body.appendChild(document.createElement("div"));
            buttons.className = "buttons";
            let entry = null;
            const answer = (i) => {
                page.closeModal(entry);
                resolve(i);
            };
            const made = labels.map((l, i) => buttons.appendChild(page.button(l, () => answer(i))));
            entry = page.openModal(frame, (e) => {
                if (e.key !== "Escape")
                    return false;
                answer(escape);
                return true;
            });
            made[0].focus();
        });
    }

    // ------------------------------------------------------------ drawing the field

    function drawField() {
        const ctx = ed.field.getContext("2d");
        const [, , fw, fh] = words.field;
        ctx.fillStyle = "#808080";
        ctx.fillRect(0, 0, fw, 1);
        ctx.fillRect(0, 0, 1, fh);
        ctx.fillStyle = "#ffffff";
        ctx.fillRect(0, fh - 1, fw, 1);
        ctx.fillRect(fw - 1, 0, 1, fh);
        ctx.fillStyle = "#404040";
        ctx.fillRect(1, 1, fw - 3, 1);
        ctx.fillRect(1, 1, 1, fh - 3);
        ctx.fillStyle = "#c0c0c0";
        ctx.fillRect(1, fh - 2, fw - 2, 1);
        ctx.fillRect(fw - 2, 1, 1, fh - 2);
        const cells = engine.HEAPU8.subarray(engine._kem_ed_world(ed.current), engine._kem_ed_world(ed.current) + 300);
        for (let i = 0; i < 300; ++i) drawCell(ctx, i, cells[i]);
        if (ed.patrols)
            drawPatrols(ctx);
    }
    function cellAt(i) {
        return [words.inset + 20 * (i % 20), words.inset + 20 * Math.floor(i / 20)];
    }
    function drawCell(ctx, i, code) {
        const [x, y] = cellAt(i);
        ctx.drawImage(page.pictures["block" + Math.min(code, 7)], x, y);
    }
    function drawPatrols(ctx) {
        const paths = JSON.parse(str(engine._kem_ed_patrols(ed.current)));
        paths.forEach((cells, g) => {
            ctx.fillStyle = PATROL_COLOURS[g % PATROL_COLOURS.length];
            for (const c of cells) {
                const [x, y] = cellAt(c);
                ctx.beginPath();
                ctx.arc(x + 10, y + 10, 3.5, 0, 2 * Math.PI);
                ctx.fill();
            }
        });
    }

    function drawPalette() {
        const ctx = ed.palette.getContext("2d");
        const [, , w, slot] = words.palette;
        const [tx, ty, tw, th] = words.tile;
        ctx.fillStyle = "#c0c0c0";
        ctx.fillRect(0, 0, w, 8 * slot);
        for (let k = 0; k < 8; ++k) {
            const x = tx, y = ty + k * slot;
            ctx.fillStyle = "#808080";
            ctx.fillRect(x - 2, y - 2, tw + 4, 1);
            ctx.fillRect(x - 2, y - 2, 1, th + 4);
            ctx.fillStyle = "#ffffff";
            ctx.fillRect(x - 2, y + th + 1, tw + 4, 1);
            ctx.fillRect(x + tw + 1, y - 2, 1, th + 4);
            ctx.drawImage(page.pictures["block" + k], x, y);
            if (k === ed.tile) {
                ctx.strokeStyle = "#000";
                ctx.lineWidth = 2;
                ctx.strokeRect(x - 3, y - 3, tw + 6, th + 6);
            }
        }
    }

    // Everything that follows from the document: the field, the label, what can be done.
    function refresh() {
        drawField();
        ed.label.textContent = str(engine._kem_ed_label(ed.current));
        const state = engine._kem_ed_state();
        ed.items[CMD.undo].forEach((i) => i.classList.toggle("disabled", !(state & 1)));
        ed.items[CMD.redo].forEach((i) => i.classList.toggle("disabled", !(state & 2)));
        ed.items[CMD.remove].forEach((i) => i.classList.toggle("disabled", engine._kem_ed_count() < 2));
        ed.buttons[CMD.previous].disabled = ed.current === 0;
        ed.bar.textContent = str(withString(ed.name, engine._kem_ed_caption)) + (state & 4 ? "*" : "");
        if (ed.shift)
            showArrows();
        if (ed.solve)
            ed.solve.editorChanged();
        store.keep(ed.name, fileBytes(), !!(state & 4));
    }

    function showWorld(index) {
        engine._kem_ed_end();
        ed.current = Math.max(0, Math.min(index, engine._kem_ed_count() - 1));
        refresh();
    }

    function fileBytes() {
        const p = engine._kem_ed_file();
        return engine.HEAPU8.slice(p, p + engine._kem_ed_file_size());
    }

    // ------------------------------------------------------------ painting

    function fieldCell(e) {
        const r = ed.field.getBoundingClientRect();
        const [, , fw, fh] = words.field;
        const x = ((e.clientX - r.left) / r.width) * fw - words.inset;
        const y = ((e.clientY - r.top) / r.height) * fh - words.inset;
        if (x < 0 || y < 0 || x >= 400 || y >= 300)
            return -1;
        return Math.floor(y / 20) * 20 + Math.floor(x / 20);
    }
    // The first cell of a stroke, then every cell on the way to the next one the pointer is over;
    // outside the field the stroke waits for the pointer to come back.
    function paint(cell) {
        if (cell < 0) {
            ed.last = -1;
            return;
        }
        if (cell === ed.last)
            return;
        const changed = ed.last < 0 ? engine._kem_ed_paint(cell, ed.stroke)
            : engine._kem_ed_paint_to(ed.last, cell, ed.stroke);
        ed.last = cell;
        if (changed) {
            drawField();
            ed.bar.textContent = str(withString(ed.name, engine._kem_ed_caption)) + "*";
        }
    }
    function bindPainting() {
        const f = ed.field;
        f.addEventListener("contextmenu", (e) => e.preventDefault());
        f.addEventListener("pointerdown", (e) => {
            if (e.button !== 0 && e.button !== 2)
                return;
            e.preventDefault();
            f.setPointerCapture(e.pointerId);
            ed.stroke = e.button === 0 ? ed.tile : 0;  // the right button paints empty field
            ed.painting = e.pointerId;
            ed.last = -1;
            engine._kem_ed_begin(ed.current);
            paint(fieldCell(e));
        });
        f.addEventListener("pointermove", (e) => {
            if (ed.painting === e.pointerId)
                for (const m of e.getCoalescedEvents ? e.getCoalescedEvents() : [e]) paint(fieldCell(m));
        });
        const end = (e) => {
            if (ed.painting !== e.pointerId)
                return;
            ed.painting = null;
            engine._kem_ed_end();
            refresh();
        };
        f.addEventListener("pointerup", end);
        f.addEventListener("pointercancel", end);
        ed.palette.addEventListener("pointerdown", (e) => {
            e.preventDefault();
            const r = ed.palette.getBoundingClientRect();
            const y = ((e.clientY - r.top) / r.height) * 8 * words.palette[3];
            choose(Math.floor(y / words.palette[3]));
        });
    }
    function choose(k) {
        if (k >= 0 && k <= 7) {
            ed.tile = k;
            drawPalette();
        }
    }

    // ------------------------------------------------------------ commands

    function run(command) {
        if (!ed)
            return;
        engine._kem_ed_end();
        switch (command) {
            case CMD.saveAndClose: saveFile().then((saved) => saved && closeEditor(true)); break;
            case CMD.testPlay: testPlay(""); break;
            case CMD.close: closeEditor(false); break;
            case CMD.undo: { const w = engine._kem_ed_undo(); if (w >= 0) showWorld(w); break; }
            case CMD.redo: { const w = engine._kem_ed_redo(); if (w >= 0) showWorld(w); break; }
            case CMD.shift: openShift(); break;
            case CMD.previous: if (ed.current > 0) showWorld(ed.current - 1); break;
            case CMD.next:
                if (ed.current === engine._kem_ed_count() - 1)
                    engine._kem_ed_insert(engine._kem_ed_count());
                showWorld(ed.current + 1);
                break;
            case CMD.insertBefore: engine._kem_ed_insert(ed.current); showWorld(ed.current); break;
            case CMD.insertAfter: engine._kem_ed_insert(ed.current + 1); showWorld(ed.current + 1); break;
            case CMD.remove: if (engine._kem_ed_remove(ed.current)) showWorld(ed.current); break;
            case CMD.solvable: openSolve(); break;
            case CMD.patrols:
                ed.patrols = !ed.patrols;
                ed.items[CMD.patrols].forEach((i) => i.classList.toggle("checked", ed.patrols));
                drawField();
                break;
            case PAGE_CMD.open: ed.input.click(); break;
            case PAGE_CMD.download: saveFile(); break;
            case PAGE_CMD.link: copyLink(); break;
            default: break;
        }
    }

    // The checks before a save, then the file as the desktop editor writes it, downloaded.
    function saveFile() {
        const q = JSON.parse(str(engine._kem_ed_check()));
        const asked = q.text === "" ? Promise.resolve(true) : ask(q.text, q.buttons, 1).then((a) => a === 0);
        return asked.then((go) => {
            if (!go)
                return false;
            const bytes = fileBytes();
            const a = document.createElement("a");
            a.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
            a.download = ed.name;
            document.body.appendChild(a);
            a.click();
            a.remove();
            setTimeout(() => URL.revokeObjectURL(a.href), 1000);
            engine._kem_ed_mark_saved();
            refresh();
            return true;
        });
    }

    function copyLink() {
        const link = location.href.replace(/#.*$/, "") + "#" + str(engine._kem_ed_link(ed.current));
        ed.lastLink = link;
        const done = () => page.messageBox(link, "ok");
        if (navigator.clipboard && navigator.clipboard.writeText)
            navigator.clipboard.writeText(link).then(done, done);
        else
            done();
    }

    // ------------------------------------------------------------ the shift dialog

    function openShift() {
        if (ed.shift) {
            ed.windows.appendChild(ed.shift.frame);
            return;
        }
        const layout = words.shift;
        const { frame, body } = page.windowFrame(layout.title, "shift");
        body.style.width = px(layout.client[2]);
        body.style.height = px(layout.client[3]);
        const arrows = layout.arrows.map((place, k) => {
            const a = placeAt(page.pictureElement("arrow" + k), place);
            a.classList.add("arrow");
            a.addEventListener("click", () => {
                if (engine._kem_ed_shift(ed.current, k))
                    showWorld(ed.current);
            });
            body.appendChild(a);
            return a;
        });
        const square = placeAt(document.createElement("div"), layout.close);
        square.className = "close-square";
        square.addEventListener("click", () => closeShift());
        body.appendChild(square);
        // Where the desktop opens it, from the editor's corner here.
        frame.style.left = `${ed.frame.offsetLeft + layout.at[0]}px`;
        frame.style.top = `${ed.frame.offsetTop + layout.at[1]}px`;
        ed.shift = { frame, arrows };
        ed.windows.appendChild(frame);
        showArrows();
    }
    function showArrows() {
        const edges = engine._kem_ed_edges(ed.current);
        ed.shift.arrows.forEach((a, k) => { a.style.visibility = edges & (1 << k) ? "visible" : "hidden"; });
    }
    function closeShift() {
        if (ed && ed.shift) {
            ed.shift.frame.remove();
            ed.shift = null;
        }
    }

    // ------------------------------------------------------------ "Lösbar?"

    function openSolve() {
        const world = ed.current;
        const line = str(engine._kem_ed_line(world));
        if (!ed.solve)
            ed.solve = solveWindow();
        ed.solve.start(world, line);
    }

    function solveWindow() {
        const { frame, bar, body } = page.windowFrame("", "solve");
        body.classList.add("solvebody");
        const title = body.appendChild(document.createElement("div"));
        const meter = body.appendChild(document.createElement("progress"));
        meter.max = 1000;
        meter.value = 0;
        const states = body.appendChild(document.createElement("div"));
        const verdict = body.appendChild(document.createElement("div"));
        verdict.className = "verdict";
        const row = body.appendChild(document.createElement("div"));
        row.className = "buttons";
        const cancel = row.appendChild(page.button("", () => { solver.cancelSearch(); cancel.disabled = true; }));
        const show = row.appendChild(page.button("", () => {
            if (w.result && w.result.verdict === 0 && w.same())
                testPlay(w.result.recording);
        }));
        const close = row.appendChild(page.button("", () => {
            solver.cancelSearch();
            frame.remove();
            if (ed)
                ed.solve = null;
        }));
        ed.windows.appendChild(frame);
        const right = ed.frame.offsetLeft + ed.frame.offsetWidth + 8;
        const beside = right + frame.offsetWidth <= document.documentElement.clientWidth;
        frame.style.left = `${beside ? right : ed.frame.offsetLeft}px`;
        frame.style.top = `${beside ? ed.frame.offsetTop : ed.frame.offsetTop + ed.frame.offsetHeight + 8}px`;
        const w = {
            frame, world: 0, line: "", result: null, verdict,
            same: () => ed && ed.current === w.world && str(engine._kem_ed_line(ed.current)) === w.line,
            start(world, line) {
                w.world = world;
                w.line = line;
                w.result = null;
                show.disabled = true;
                cancel.disabled = false;
                verdict.textContent = "";
                states.textContent = "";
                meter.value = 0;
                solver.solveWords(world).then((t) => {
                    if (!t)
                        return;
                    bar.textContent = t.caption;
                    title.textContent = t.running;
                    cancel.textContent = t.cancel;
                    show.textContent = t.show;
                    close.textContent = t.close;
                    meter.title = t.memoryTip;
                    solver.solve(line, world, { forgiveness: true }, (progress, bytes) => {
                        states.textContent = progress;
                        meter.value = Math.min(1000, (1000 * bytes) / t.memory);
                    }).then((r) => {
                        cancel.disabled = true;
                        if (!r)
                            return;
                        w.result = r;
                        title.textContent = r.title;
                        states.textContent = r.searched;
                        meter.value = r.verdict === 3 ? meter.value : 1000;
                        w.editorChanged();
                    });
                });
            },
            editorChanged() {
                if (!w.result)
                    return;
                const same = w.same();
                verdict.textContent = same ? w.result.text : w.result.changedText;
                show.disabled = !(same && w.result.verdict === 0);
            },
        };
        return w;
    }

    // ------------------------------------------------------------ test-play

    // The world shown and those after it in a window of its own, modal as on the desktop;
    // with a recording, "Lösung zeigen" plays it at the game's pace.
    function testPlay(recording) {
        engine._kem_ed_end();
        const { frame, body } = page.windowFrame(str(engine._kem_ed_test_caption(ed.current + 1)), "testplay");
        const canvas = body.appendChild(document.createElement("canvas"));
        canvas.width = 404;
        canvas.height = 304 + 22;
        canvas.className = "picture";
        canvas.style.width = px(404);
        canvas.style.height = px(326);
        const row = body.appendChild(document.createElement("div"));
        row.className = "buttons";
        let entry = null, timer = null;
        const end = () => {
            clearInterval(timer);
            page.closeModal(entry);
        };
        row.appendChild(page.button(words.endTest, end));
        const shown = new Int16Array(309).fill(-1);
        const draw = () => {
            const ctx = canvas.getContext("2d");
            const view = engine.HEAPU8.subarray(engine._kem_tp_view(), engine._kem_tp_view() + 309);
            if (shown[0] === -1) {
                ctx.fillStyle = "#000";
                ctx.fillRect(0, 0, canvas.width, canvas.height);
            }
            for (let i = 0; i < 309; ++i) {
                if (shown[i] === view[i])
                    continue;
                shown[i] = view[i];
                if (i < 300)
                    ctx.drawImage(page.pictures[pictureNames[view[i]]], 2 + 20 * (i % 20), 2 + 20 * Math.floor(i / 20));
                else  // points, lives, world: each field's cell 0 is its rightmost digit
                    ctx.drawImage(page.pictures["number" + view[i]], [60, 48, 36, 24, 12, 170, 158, 280, 268][i - 300], 310);
            }
        };
        const answer = (bits) => {
            draw();
            if (bits & 1)
                page.showVictory();
            if (bits & 2) {
                clearInterval(timer);
                page.messageBox(page.text(1), "ok").then(() => { answer(engine._kem_tp_continue()); resume(); });
            } else if (bits & 4) {
                clearInterval(timer);
                page.messageBox(str(engine._kem_tp_failure()), "ok").then(end);
            }
            return bits;
        };
        let replay = recording;
        const resume = () => {
            clearInterval(timer);
            timer = setInterval(() => {
                if (replay) {
                    // Steps up to the next tick, then the tick, every 100 ms.
                    while (replay) {
                        const c = replay[0];
                        replay = replay.slice(1);
                        const bits = answer(engine._kem_tp_play(c.charCodeAt(0)));
                        if (bits & 8)
                            replay = "";
                        if (c === "." || bits & 6)
                            break;
                    }
                    return;
                }
                answer(engine._kem_tp_tick());
            }, engine._kem_tick_ms());
        };
        const ARROWS = { ArrowUp: 0, ArrowRight: 1, ArrowDown: 2, ArrowLeft: 3 };
        entry = page.openModal(frame, (e) => {
            if (e.key === "Escape")
                end();
            else if (e.key in ARROWS && !replay)
                answer(engine._kem_tp_step(ARROWS[e.key]));
            else
                return false;
            return true;
        });
        answer(engine._kem_tp_start(ed.current));
        resume();
    }

    // ------------------------------------------------------------ the window

    function buildMenus(bar) {
        bar.className = "menubar";
        for (const m of words.menus) {
            const menu = bar.appendChild(document.createElement("div"));
            menu.className = "menu";
            const title = menu.appendChild(document.createElement("span"));
            title.className = "title";
            title.textContent = m.title;
            const items = menu.appendChild(document.createElement("div"));
            items.className = "items";
            // The page's file commands go where the desktop's save is.
            const entries = m.items.some((i) => i.command === CMD.saveAndClose) ? [...PAGE_ITEMS.map(([text, command]) => ({ text, command, keys: [] })),
                { separator: true }, ...m.items] : m.items;
            for (const i of entries) {
                if (i.separator) {  // before the item; the page's own line has no item
                    items.appendChild(document.createElement("div")).className = "separator";
                    if (!i.text)
                        continue;
                }
                const item = items.appendChild(document.createElement("div"));
                item.className = "item";
                item.textContent = i.text;
                const keys = (i.keys || []).filter((k) => k);
                if (keys.length) {
                    const k = item.appendChild(document.createElement("span"));
                    k.className = "key";
                    k.textContent = keys[0].replace("Ctrl", "Strg").replace("Shift", "Umschalt");
                    for (const key of keys) ed.keys[key] = i.command;
                }
                (ed.items[i.command] = ed.items[i.command] || []).push(item);
                item.addEventListener("click", (e) => {
                    e.stopPropagation();
                    menu.classList.remove("open");
                    if (!item.classList.contains("disabled"))
                        run(i.command);
                });
            }
            title.addEventListener("mousedown", (e) => {
                e.preventDefault();
                const open = menu.classList.contains("open");
                bar.querySelectorAll(".menu.open").forEach((o) => o.classList.remove("open"));
                if (!open)
                    menu.classList.add("open");
            });
        }
        document.addEventListener("mousedown", (e) => {
            if (ed && !bar.contains(e.target))
                bar.querySelectorAll(".menu.open").forEach((o) => o.classList.remove("open"));
        });
    }

    // Keys as Qt's portable text names them.
    function keyName(e) {
        const names = { PageUp: "PgUp", PageDown: "PgDown", Delete: "Del" };
        let k = names[e.key] || (e.key.length === 1 ? e.key.toUpperCase() : e.key);
        if (e.shiftKey)
            k = "Shift+" + k;
        if (e.ctrlKey || e.metaKey)
            k = "Ctrl+" + k;
        return k;
    }

    function open(name, how) {
        if (ed)
            closeEditor(true);
        const ok = how();
        if (!ok)
            return false;
        const { frame, bar, body } = page.windowFrame("", "editor");
        frame.tabIndex = 0;
        ed = { frame, bar, name, current: 0, tile: 1, stroke: 0, painting: null, patrols: false, shift: null,
            solve: null, items: {}, keys: {}, buttons: {}, windows: document.getElementById("windows") };
        const menubar = body.appendChild(document.createElement("div"));
        buildMenus(menubar);
        const client = body.appendChild(document.createElement("div"));
        client.className = "editorclient";
        client.style.width = px(words.client[0]);
        client.style.height = px(words.client[1]);
        ed.field = placeAt(client.appendChild(document.createElement("canvas")), words.field);
        ed.field.width = words.field[2];
        ed.field.height = words.field[3];
        ed.field.className = "editorfield";
        const [plx, ply, pw, slot] = words.palette;
        ed.palette = placeAt(client.appendChild(document.createElement("canvas")), [plx, ply, pw, 8 * slot]);
        ed.palette.width = pw;
        ed.palette.height = 8 * slot;
        ed.palette.title = words.paletteTip;
        ed.palette.className = "palette";
        for (const b of words.buttons) {
            const button = placeAt(client.appendChild(page.button(b.text, () => run(b.command))), b.place);
            button.title = b.tip;
            button.dataset.name = b.name;
            ed.buttons[b.command] = button;
        }
        ed.label = placeAt(client.appendChild(document.createElement("div")), words.label);
        ed.label.className = "worldlabel";
        ed.input = body.appendChild(document.createElement("input"));
        ed.input.type = "file";
        ed.input.accept = ".gam";
        ed.input.hidden = true;
        ed.input.addEventListener("change", () => ed.input.files[0] && openFile(ed.input.files[0]));
        frame.addEventListener("keydown", (e) => {
            const k = keyName(e);
            if (/^[0-7]$/.test(e.key) && !e.ctrlKey) {
                choose(Number(e.key));
            } else if (k in ed.keys) {
                run(ed.keys[k]);
            } else if (!e.key.startsWith("Arrow")) {
                return;
            }
            // Arrows stay with the editor, as on the desktop, where the game's window has no focus then.
            e.preventDefault();
            e.stopPropagation();
        });
        frame.style.left = "8px";
        frame.style.top = "8px";
        ed.windows.appendChild(frame);
        bindPainting();
        drawPalette();
        showWorld(0);
        frame.focus();
        return true;
    }

    // Closing asks first when there are changes not downloaded; they stay in the browser.
    function closeEditor(force) {
        if (!ed)
            return Promise.resolve(true);
        const state = engine._kem_ed_state();
        const asked = force || !(state & 4) ? Promise.resolve("discard")
            : ask(str(withString(ed.name, engine._kem_ed_unsaved)), words.unsavedButtons, 2)
                .then((i) => ["save", "discard", "cancel"][i]);
        return asked.then((a) => {
            if (a === "cancel")
                return false;
            const finish = () => {
                solver.cancelSearch();
                closeShift();
                if (ed.solve)
                    ed.solve.frame.remove();
                ed.frame.remove();
                ed = null;
                page.screen.focus();
                return true;
            };
            if (a === "save")
                return saveFile().then((saved) => saved && finish());
            return finish();
        });
    }

    function openFile(file) {
        file.slice(0, 16 << 20).arrayBuffer().then((buffer) => openBytes(file.name, new Uint8Array(buffer)));
    }
    // A world file for the editor, told and asked about as the desktop editor does: a huge
    // file, lines that end with a lone LF, cells that are no tiles.
    function openBytes(name, data) {
        // The name only shows; the file goes where no name can lead it elsewhere.
        const path = "/editor/" + name.replace(/[^A-Za-z0-9._-]/g, "_").replace(/^\./, "_");
        const put = withString(path, (pp) => {
            const d = engine._malloc(Math.max(1, data.length));
            engine.HEAPU8.set(data, d);
            const ok = engine._kem_put_file(pp, d, data.length);
            engine._free(d);
            return ok;
        });
        const read = (byLine) => JSON.parse(str(withString(path, (pp) => withString(name,
            (pn) => engine._kem_ed_read(pp, pn, byLine ? 1 : 0)))));
        const goOn = (r) => (r.many ? ask(r.many, r.manyButtons, 1).then((a) => a === 0) : Promise.resolve(true));
        if (!put)
            return page.messageBox(str(withString(name, engine._kem_ed_unreadable)), "ok").then(() => false);
        let r = read(false);
        return goOn(r).then((go) => {
            if (!go)
                return false;
            if (!r.ok)
                return page.messageBox(r.failure, "ok").then(() => false);
            const lines = r.lone ? ask(r.lone, r.loneButtons, 1).then((a) => {
                if (a !== 0)
                    return true;
                r = read(true);
                return goOn(r).then((again) => again && (r.ok || page.messageBox(r.failure, "ok").then(() => false)));
            }) : Promise.resolve(true);
            return lines.then((go2) => {
                if (!go2)
                    return false;
                const told = r.emptied ? page.messageBox(r.emptied, "ok") : Promise.resolve();
                return told.then(() => open(name, () => { engine._kem_ed_take(); return true; }));
            });
        });
    }

    return {
        openNew(name) {
            return open(name, () => { engine._kem_ed_new(); return true; });
        },
        openBytes,
        openFile,
        openLink(name, fragment) {
            return open(name, () => withString(fragment, engine._kem_ed_open_link));
        },
        close: closeEditor,
        isOpen: () => ed !== null,
        modified: () => ed !== null && (engine._kem_ed_state() & 4) !== 0,
        run,
        choose,
        current: () => (ed ? ed.current : -1),
        lastLink: () => (ed ? ed.lastLink : ""),
    };
}
