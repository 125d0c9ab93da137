// SPDX-License-Identifier: GPL-3.0-or-later
// The page of the web edition. The rules are the game's own engine, compiled to WebAssembly;
// this script only draws what the engine shows, passes keys and clicks on, and shows the boxes
// and windows the engine asks for.
"use strict";
import { fitGame, unitOf } from "./fit.js";
import "./touch.js";

(function () {
    // ------------------------------------------------------------ layout (as the desktop)

    // Window layouts are designed in twips; 15 twips make one pixel.
    const tw = (twips) => Math.floor((twips + 7) / 15);
    const twRect = (l, t, w, h) => ({ x: tw(l), y: tw(t), w: tw(w), h: tw(h) });

    const W = tw(7695), H = tw(4785);  // the client area, Panel3D1
    // Panel3D2, two pixels wider than designed so that the last column is not cut.
    const FIELD = { x: tw(120), y: tw(120), w: tw(6040) + 2, h: tw(4575) };
    const STATUS = twRect(6240, 120, 1335, 4575);  // Panel3D3
    const INSET = 1;  // the cells start one pixel inside the field panel
    const inStatus = (r) => ({ x: STATUS.x + r.x, y: STATUS.y + r.y, w: r.w, h: r.h });
    const SHAPES = [120, 960, 1800].map((t) => inStatus(twRect(120, t, 1095, 615)));
    const LABELS = [[240, "Punkte"], [1080, "Leben"], [1920, "Level"]].map(([t, text]) =>
        Object.assign(inStatus(twRect(120, t, 1095, 255)), { text }));
    const DIGITS = [  // cell 0 is the rightmost of each field
        [0, 1, 2, 3, 4].map((i) => inStatus(twRect(840 - 120 * i, 480, 90, 165))),
        [0, 1].map((i) => inStatus(twRect(660 - 120 * i, 1320, 90, 165))),
        [0, 1].map((i) => inStatus(twRect(660 - 120 * i, 2160, 90, 165))),
    ];
    const IMAGE1 = inStatus(twRect(420, 3600, 450, 390));  // the quit picture
    const GREY = "#c0c0c0";

    const params = new URLSearchParams(location.search);
    // Only for the browser tests: ticks come from the test instead of the clock.
    const testClock = params.get("clock") === "test";

    // ------------------------------------------------------------ pictures

    function makePicture(name) {
        const [w, h, palette, pixels] = kemuretPictures[name];
        const c = document.createElement("canvas");
        c.width = w;
        c.height = h;
        const ctx = c.getContext("2d");
        const img = ctx.createImageData(w, h);
        for (let i = 0; i < w * h; ++i) {
            const rgba = palette[kemuretPictureAlphabet.indexOf(pixels[i])];
            img.data[4 * i] = Math.floor(rgba / 0x1000000) & 0xff;
            img.data[4 * i + 1] = (rgba >>> 16) & 0xff;
            img.data[4 * i + 2] = (rgba >>> 8) & 0xff;
            img.data[4 * i + 3] = rgba & 0xff;
        }
        ctx.putImageData(img, 0, 0);
        return c;
    }
    const pictures = {};
    for (const name of Object.keys(kemuretPictures)) pictures[name] = makePicture(name);

    // A picture as an element of its own, scaled with the page: for boxes and windows.
    function pictureElement(name) {
        const c = document.createElement("canvas");
        const p = pictures[name];
        c.width = p.width;
        c.height = p.height;
        c.getContext("2d").drawImage(p, 0, 0);
        c.className = "picture";
        c.style.width = `calc(var(--u) * ${p.width})`;
        c.style.height = `calc(var(--u) * ${p.height})`;
        return c;
    }

    // ------------------------------------------------------------ the engine

    // Outcome bits as web/engine.cpp hands them over.
    const VICTORY = 1, GAME_OVER = 2, LOAD_FAILED = 4;
    const TEXT = { title: 0, gameOver: 1, quitMenu: 2, quitPicture: 3, chooseTitle: 4, chooseFilter: 5 };
    let engine = null;
    let pictureNames = [];
    const text = (id) => engine.UTF8ToString(engine._kem_text(id));

    // ------------------------------------------------------------ drawing

    const screen = document.getElementById("screen");
    const sctx = screen.getContext("2d");
    // Everything at 1x, as the desktop draws it; the screen canvas shows it scaled.
    const base = document.createElement("canvas");
    base.width = W;
    base.height = H;
    const bctx = base.getContext("2d");
    let scale = 1;
    const shown = new Int16Array(300 + 9).fill(-1);

    function sunkenBorder(r) {
        const { x: l, y: t, w, h } = r;
        const fill = (colour, x, y, ww, hh) => {
            bctx.fillStyle = colour;
            bctx.fillRect(x, y, ww, hh);
        };
        fill("#808080", l, t, w - 1, 1);
        fill("#808080", l, t, 1, h - 1);
        fill("#ffffff", l, t + h - 1, w, 1);
        fill("#ffffff", l + w - 1, t, 1, h);
        fill("#404040", l + 1, t + 1, w - 3, 1);
        fill("#404040", l + 1, t + 1, 1, h - 3);
        fill(GREY, l + 1, t + h - 2, w - 2, 1);
        fill(GREY, l + w - 2, t + 1, 1, h - 2);
    }

    function drawFrame() {
        bctx.fillStyle = GREY;
        bctx.fillRect(0, 0, W, H);
        for (const p of [FIELD, STATUS]) {
            bctx.fillStyle = "#000000";
            bctx.fillRect(p.x, p.y, p.w, p.h);
            sunkenBorder(p);
        }
        bctx.fillStyle = "#00ff00";
        for (const s of SHAPES) {
            bctx.fillRect(s.x, s.y, s.w, 1);
            bctx.fillRect(s.x, s.y + s.h - 1, s.w, 1);
            bctx.fillRect(s.x, s.y, 1, s.h);
            bctx.fillRect(s.x + s.w - 1, s.y, 1, s.h);
        }
        bctx.drawImage(pictures.computer, IMAGE1.x, IMAGE1.y);
        shown.fill(-1);
    }

    function cellRect(i) {
        return { x: FIELD.x + INSET + 20 * (i % 20), y: FIELD.y + INSET + 20 * Math.floor(i / 20), w: 20, h: 20 };
    }
    const digitRects = [...DIGITS[0], ...DIGITS[1], ...DIGITS[2]];

    // Copies what changed in the engine's view onto the 1x picture, then onto the screen.
    function redraw() {
        if (!engine)
            return;
        const view = engine.HEAPU8.subarray(engine._kem_view(), engine._kem_view() + shown.length);
        for (let i = 0; i < shown.length; ++i) {
            if (shown[i] === view[i])
                continue;
            shown[i] = view[i];
            const r = i < 300 ? cellRect(i) : digitRects[i - 300];
            bctx.drawImage(i < 300 ? pictures[pictureNames[view[i]]] : pictures["number" + view[i]], r.x, r.y);
            present(r);
        }
    }

    function present(r) {
        sctx.drawImage(base, r.x, r.y, r.w, r.h, r.x * scale, r.y * scale, r.w * scale, r.h * scale);
    }

    function presentAll() {
        sctx.imageSmoothingEnabled = false;
        present({ x: 0, y: 0, w: W, h: H });
        // The captions are text: drawn at the screen's own resolution, over the black panel.
        sctx.fillStyle = "#00ff00";
        sctx.font = `bold ${11 * scale}px "Liberation Sans", Arimo, "DejaVu Sans", sans-serif`;
        sctx.textAlign = "center";
        sctx.textBaseline = "top";
        for (const l of LABELS) sctx.fillText(l.text, (l.x + l.w / 2) * scale, l.y * scale);
    }

    // ------------------------------------------------------------ scaling

    // The game as large as it fits whole, pictures crisp (fit.js); the canvas holds a whole number
    // of its pixels per picture pixel (and may be a little larger than the game).
    function layout() {
        const fitted = fitGame(screen, W, H);
        scale = fitted.scale;
        screen.width = fitted.width;
        screen.height = fitted.height;
        presentAll();
    }

    // ------------------------------------------------------------ boxes

    // Modal boxes, one above the other; while any is open, ticks and steps are dropped.
    const modalLayer = document.getElementById("modal");
    const boxes = [];

    function openModal(element, onKey) {
        closeMenus();
        const entry = { element, onKey };
        boxes.push(entry);
        modalLayer.appendChild(element);
        modalLayer.hidden = false;
        return entry;
    }
    function closeModal(entry) {
        const at = boxes.indexOf(entry);
        if (at >= 0)
            boxes.splice(at, 1);
        entry.element.remove();
        modalLayer.hidden = boxes.length === 0;
        if (boxes.length === 0)
            screen.focus();
    }

    function windowFrame(caption, className) {
        const frame = document.createElement("div");
        frame.className = "window " + className;
        const bar = document.createElement("div");
        bar.className = "caption";
        bar.textContent = caption;
        frame.appendChild(bar);
        const body = document.createElement("div");
        body.className = "body";
        frame.appendChild(body);
        return { frame, bar, body };
    }

    function button(label, onClick) {
        const b = document.createElement("button");
        b.type = "button";
        b.textContent = label;
        b.addEventListener("click", onClick);
        return b;
    }

    // A message box with the program's title: "ok" or "question" (Ja/Nein, Ja the default).
    // Resolves to "ok", "yes" or "no".
    function messageBox(message, kind) {
        return new Promise((resolve) => {
            const { frame, body } = windowFrame(text(TEXT.title), "messagebox");
            const row = document.createElement("div");
            row.className = "message";
            if (kind === "question") {
                const icon = document.createElement("div");
                icon.className = "question-icon";
                icon.textContent = "?";
                row.appendChild(icon);
            }
            const p = document.createElement("div");
            p.className = "text";
            // Plain text; a CR (with or without LF) breaks the line.
            p.textContent = message.replace(/\r\n?/g, "\n");
            row.appendChild(p);
            body.appendChild(row);
            const buttons = document.createElement("div");
            buttons.className = "buttons";
            body.appendChild(buttons);
            let entry = null;
            const answer = (a) => {
                closeModal(entry);
                resolve(a);
            };
            const choices = kind === "question" ? [["Ja", "yes"], ["Nein", "no"]] : [["OK", "ok"]];
            const made = choices.map(([label, a]) => buttons.appendChild(button(label, () => answer(a))));
            const escape = kind === "question" ? "no" : "ok";
            entry = openModal(frame, (e) => {
                if (e.key === "Escape")
                    answer(escape);
                else if (e.key === "Enter" && document.activeElement && document.activeElement.tagName !== "BUTTON")
                    answer(kind === "question" ? "yes" : "ok");
                else
                    return false;
                return true;
            });
            made[0].focus();
        });
    }

    // ------------------------------------------------------------ running commands

    let ended = false;
    // The one rule for ticks and hero steps: dropped while a box is open or after the end.
    function held() {
        return ended || boxes.length > 0 || !engine;
    }
    function play(command) {
        if (held())
            return;
        run(command);
    }

    // Runs an engine command, shows what changed, then the windows and boxes it asks for:
    // the victory window first, then "Game Over" or the load failure.
    function run(command) {
        const events = command();
        redraw();
        if (events & VICTORY)
            showVictory();
        if (events & GAME_OVER) {
            messageBox(text(TEXT.gameOver), "ok").then(() => run(() => engine._kem_continue()));
        } else if (events & LOAD_FAILED) {
            messageBox(engine.UTF8ToString(engine._kem_failure()), "ok");
        }
    }

    const step = (heading) => () => engine._kem_step(heading);
    const tick = () => engine._kem_tick();

    function menunew() {
        run(() => engine._kem_new());
    }
    function menureload() {
        run(() => engine._kem_reload());
    }
    function quit(question) {
        messageBox(question, "question").then((a) => {
            if (a === "yes")
                endProgram();
        });
    }
    const menuend = () => quit(text(TEXT.quitMenu));
    const image1Click = () => quit(text(TEXT.quitPicture));

    function endProgram() {
        ended = true;
        if (clock)
            clearInterval(clock);
        for (const w of Object.values(openWindows)) w.close();
        document.getElementById("game").hidden = true;
        // A page cannot close its own tab: what is left says that the game has ended.
        const end = document.getElementById("ended");
        end.textContent = "";
        const caption = document.createElement("p");
        caption.textContent = text(TEXT.title);
        end.appendChild(caption);
        end.appendChild(button("Neu starten", () => location.reload()));
        end.hidden = false;
    }

    // ------------------------------------------------------------ "Spiel laden..."

    const SHIPPED = ["game.dat", "kapitel2.gam", "kapitel3.gam", "kapitel4.gam"];
    // Reading stops here: the engine refuses a larger file without the page holding all of it.
    const READ_LIMIT = 16 * 1024 * 1024 + 1;

    function playPath(path) {
        const bytes = new TextEncoder().encode(path + "\0");
        const p = engine._malloc(bytes.length);
        engine.HEAPU8.set(bytes, p);
        run(() => engine._kem_play(p));
        engine._free(p);
    }

    // Puts a chosen file where the engine reads it and plays it.
    function playChosen(name, data) {
        const path = new TextEncoder().encode("/eigene/" + name + "\0");
        const p = engine._malloc(path.length);
        const d = engine._malloc(Math.max(1, data.length));
        engine.HEAPU8.set(path, p);
        engine.HEAPU8.set(data, d);
        run(() => engine._kem_play_bytes(p, d, data.length));
        engine._free(d);
        engine._free(p);
    }

    function menuloadgame() {
        const { frame, body } = windowFrame(text(TEXT.chooseTitle), "chooser");
        let entry = null;
        const list = document.createElement("div");
        list.className = "shipped";
        for (const name of SHIPPED) {
            list.appendChild(button(name, () => {
                closeModal(entry);
                playPath("/worlds/" + name);
            }));
        }
        body.appendChild(list);
        const own = document.createElement("label");
        own.className = "own";
        own.textContent = text(TEXT.chooseFilter) + " ";
        const input = document.createElement("input");
        input.type = "file";
        input.id = "file";
        input.accept = ".gam";
        input.addEventListener("change", () => {
            const file = input.files && input.files[0];
            if (!file)
                return;
            closeModal(entry);
            file.slice(0, READ_LIMIT).arrayBuffer().then(
                (buffer) => playChosen(file.name, new Uint8Array(buffer)),
                () => playChosen(file.name, new Uint8Array(0)));
        });
        own.appendChild(input);
        body.appendChild(own);
        const buttons = document.createElement("div");
        buttons.className = "buttons";
        buttons.appendChild(button("Abbrechen", () => closeModal(entry)));
        body.appendChild(buttons);
        entry = openModal(frame, (e) => {
            if (e.key !== "Escape")
                return false;
            closeModal(entry);
            return true;
        });
        list.firstChild.focus();
    }

    // ------------------------------------------------------------ windows beside the game

    // Help, about and victory: they do not hold the game; each opens afresh after O.K.
    const openWindows = {};
    const windowLayer = document.getElementById("windows");

    // `left`, `top`: where the desktop opens the client area, relative to the game's.
    function openWindow(key, caption, className, clientW, clientH, left, top, fill) {
        if (openWindows[key]) {
            windowLayer.appendChild(openWindows[key].frame);  // to the front
            return;
        }
        const { frame, body } = windowFrame(caption, className);
        body.style.width = `calc(var(--u) * ${tw(clientW)})`;
        body.style.height = `calc(var(--u) * ${tw(clientH)})`;
        const origin = screen.getBoundingClientRect();
        const unit = unitOf(document.documentElement);
        frame.style.left = `${Math.max(0, origin.left + window.scrollX + tw(left) * unit)}px`;
        frame.style.top = `${Math.max(0, origin.top + window.scrollY + tw(top) * unit - 18 * unit)}px`;
        draggable(frame, frame.querySelector(".caption"));
        const w = { frame, body, close: null, timers: [] };
        w.close = () => {
            for (const t of w.timers) clearInterval(t);
            frame.remove();
            delete openWindows[key];
            screen.focus();
        };
        openWindows[key] = w;
        fill(w);
        windowLayer.appendChild(frame);
    }

    // The windows beside the game move with their caption bar, as windows do.
    function draggable(frame, bar) {
        bar.addEventListener("pointerdown", (e) => {
            if (e.button !== 0)
                return;
            e.preventDefault();
            windowLayer.appendChild(frame);  // to the front
            const dx = e.pageX - frame.offsetLeft, dy = e.pageY - frame.offsetTop;
            bar.setPointerCapture(e.pointerId);
            const move = (m) => {
                frame.style.left = `${Math.max(0, m.pageX - dx)}px`;
                frame.style.top = `${Math.max(0, m.pageY - dy)}px`;
            };
            const stop = () => {
                bar.removeEventListener("pointermove", move);
                bar.removeEventListener("pointerup", stop);
                bar.removeEventListener("pointercancel", stop);
            };
            bar.addEventListener("pointermove", move);
            bar.addEventListener("pointerup", stop);
            bar.addEventListener("pointercancel", stop);
        });
    }

    // An absolutely placed child in twips, as the desktop's window layout has it.
    function place(parent, element, l, t, w, h) {
        element.style.position = "absolute";
        element.style.left = `calc(var(--u) * ${tw(l)})`;
        element.style.top = `calc(var(--u) * ${tw(t)})`;
        if (w !== undefined)
            element.style.width = `calc(var(--u) * ${tw(w)})`;
        if (h !== undefined)
            element.style.minHeight = `calc(var(--u) * ${tw(h)})`;
        parent.appendChild(element);
        return element;
    }
    function label(parent, content, l, t, w, h, className) {
        const d = document.createElement("div");
        d.className = "label " + (className || "");
        d.textContent = content;
        return place(parent, d, l, t, w, h);
    }
    function okButton(parent, w, l, t, bw, bh) {
        const b = place(parent, button("O.K.", () => w.close()), l, t, bw, bh);
        b.style.height = `calc(var(--u) * ${tw(bh)})`;
        return b;
    }

    function showVictory() {
        openWindow("victory", "Super", "victory", 2145, 1905, 3810 - 2265, 3705 - 2505, (w) => {
            place(w.body, pictureElement("victory_face"), 780, 120);
            label(w.body, "Du hast es geschafft!", 0, 1200, 2175, 255, "white serif");
            okButton(w.body, w, 480, 1560, 1335, 255).focus();
        });
    }

    function menuabout() {
        openWindow("about", "Über...", "about", 4275, 3090, 2910 - 2265, 3600 - 2505, (w) => {
            label(w.body, "Der Tempel des Kemuret", 0, 240, 4335, 615, "white times big");
            label(w.body, "Version 2.0", 0, 960, 4215, 1215, "white times");
            okButton(w.body, w, 1320, 2160, 1815, 375).focus();
            // The soldier walks clockwise round the window, 100 twips a step every 10 ms.
            const views = ["waechter0", "waechter2", "waechter3", "waechter1"].map(pictureElement);
            let direction = 2, left = 3960, top = 0;
            let current = place(w.body, views[1], 0, 0);
            const move = () => {
                current.style.left = `calc(var(--u) * ${Math.round(left / 15)})`;
                current.style.top = `calc(var(--u) * ${Math.round(top / 15)})`;
            };
            const showView = (k) => {
                if (current !== views[k]) {
                    place(w.body, views[k], 0, 0);
                    current.remove();
                    current = views[k];
                }
            };
            move();
            w.timers.push(setInterval(() => {
                const unit = unitOf(w.frame);
                const outerW = (w.frame.offsetWidth / unit) * 15, outerH = (w.frame.offsetHeight / unit) * 15;
                if (direction === 0) {
                    if (top < 10) direction = 1;
                    else { showView(0); top -= 100; }
                } else if (direction === 1) {
                    if (left > outerW - 400) direction = 2;
                    else { showView(3); left += 100; }
                } else if (direction === 2) {
                    if (top > outerH - 900) direction = 3;
                    else { showView(1); top += 100; }
                } else {
                    if (left < 10) direction = 0;
                    else { showView(2); left -= 100; }
                }
                move();
            }, 10));
        });
    }

    function menuhow() {
        openWindow("help", "Hilfe", "help", 5895, 5775, 0, 1875 - 2505, (w) => {
            const topics = [[0, 1095, "Hilfe"], [1080, 1215, "Geschichte"], [2280, 1095, "Regeln"],
                [3360, 1095, "Editor"], [4440, 1095, "Über..."]];
            const pages = topics.map(() => {
                const p = document.createElement("div");
                p.className = "page";
                return place(w.body, p, 0, 360, 5895, 4695);
            });
            const buttons = topics.map(([l, width, caption], i) => {
                const b = place(w.body, button(caption, () => choose(i)), l, 0, width, 495);
                b.className = "topic";
                b.style.height = `calc(var(--u) * ${tw(495)})`;
                return b;
            });
            const choose = (i) => {
                pages.forEach((p, k) => p.classList.toggle("front", k === i));
                buttons.forEach((b, k) => b.classList.toggle("front", k === i));
            };
            const heading = (page, content, t, underline) =>
                label(page, content, 0, t, 5895, 360, "heading" + (underline ? " underline" : ""));
            // Page 0: how to use the help.
            heading(pages[0], "Wie wird diese Hilfe benutzt?", 720);
            label(pages[0], "Sie sehen am oberen Rand dieses Fensters eine solche Leiste:", 120, 1440, 5535, 255);
            const bar = place(pages[0], document.createElement("div"), 240, 2040, 4905, 1080);
            bar.className = "helptop";
            const barCaption = document.createElement("div");
            barCaption.className = "caption";
            barCaption.textContent = "Hilfe";
            bar.appendChild(barCaption);
            for (const [l, width, caption] of topics.slice(0, 3)) {
                const b = place(bar, document.createElement("div"), l, 330, width, 495);
                b.className = "topic fake";
                b.textContent = caption;
            }
            label(pages[0], "Sie zeigt alle Themen. Um zu einem Thema zu gelangen, klicken sie einfach auf die " +
                "entsprechende Leiste.", 240, 3240, 5175, 615);
            // Page 1: the story.
            heading(pages[1], "So kam es dazu:", 720);
            label(pages[1], "Die Freundin von Ferko wurde vom Pharaonen \"Kemuret\" in die Vergangenheit entführt. " +
                "Ferko wurde per Zeitmaschine auch in die Zeit der Pyramiden katapultiert. Jetzt ist es " +
                "seine Aufgabe, seine Freundin zu suchen. Dazu muß er einige Gärten des Pharaonen " +
                "\"Kemuret\" durchqueren. ", 480, 1440, 4935, 2295);
            place(pages[1], pictureElement("pyramid_palms"), 1440, 2760);
            // Page 2: the rules.
            heading(pages[2], "Die Regeln", 480, true);
            const rows = [
                [960, 4, "Das ist unser kleiner Held Ferko.", 2895],
                [1320, 0, "Das ist ein leeres Feld. Über die kann Ferko laufen.", 4455],
                [1680, 3, "Das ist ein Stück Wald. Über die kann Ferko trampeln, aber nicht die Soldaten.", 4455],
                [2160, 1, "Das ist eine Mauer. ", 3735],
                [2520, 7, "Das ist ein Stein. Ferko kann ihn verschieben, aber nur wenn dahinter ein leeres Feld ist.",
                    5055],
                [3000, 2, "Das ist eine Münze. Wenn Ferko alle Münzen hat offnet sich die Tür.", 4695],
                [3480, 5, "Das ist die Tür.", 4695],
                [3840, 6, "Und das ist ein Soldat. Komm ihm nicht zu nahe!", 4575],
            ];
            for (const [t, block, content, width] of rows) {
                place(pages[2], pictureElement("block" + block), 240, t);
                label(pages[2], content, 720, t, width, 255);
            }
            label(pages[2], "Gesteuert wird über die Pfeiltasten.", 0, 4440, 5895, 255, "centre");
            // Page 3: the editor.
            heading(pages[3], "Der Editor", 240).classList.add("bold");
            place(pages[3], pictureElement("editor_small"), 1320, 1080);
            const lines = document.createElementNS("http://www.w3.org/2000/svg", "svg");
            lines.setAttribute("viewBox", `0 0 ${tw(5895)} ${tw(4695)}`);
            lines.classList.add("lines");
            for (const [x1, y1, x2, y2] of [[4080, 1800, 3600, 1920], [4080, 2760, 3720, 2640],
                [1200, 1920, 2400, 2040], [1920, 3000, 3000, 2880], [2040, 2880, 1920, 3000],
                [2400, 2820, 3240, 3120]]) {
                const l = document.createElementNS("http://www.w3.org/2000/svg", "line");
                l.setAttribute("x1", tw(x1) + 0.5);
                l.setAttribute("y1", tw(y1) + 0.5);
                l.setAttribute("x2", tw(x2) + 0.5);
                l.setAttribute("y2", tw(y2) + 0.5);
                lines.appendChild(l);
            }
            place(pages[3], lines, 0, 0, 5895, 4695).style.height = `calc(var(--u) * ${tw(4695)})`;
            label(pages[3], "Klick auf das Feld, mit dem du malen möchtest.", 3960, 1200, 1815, 975);
            label(pages[3], "Hier kannst du per Mausklick deine Welten erschaffen.", 0, 1560, 1215, 1215, "right");
            label(pages[3], "O.K.:Welt speichern und beenden", 4080, 2520, 1815, 615);
            label(pages[3], "Eine Seite vor und zurück.    Ganzes Fenster verschieben.", 600, 3120, 4455, 255,
                "opaque");
            label(pages[3], "Über den Menüpunkt \"Editor\" im Menü \"Spiel\" kannst du neue Welten erschaffen oder " +
                "solche laden.", 120, 3840, 5655, 375, "centre");
            // Page 4: about the program.
            heading(pages[4], "Über das Programm", 720, true);
            const ok = okButton(w.body, w, 2040, 5280, 1815, 375);
            ok.classList.add("plain");
            choose(0);
        });
    }

    // ------------------------------------------------------------ menus

    const menus = [...document.querySelectorAll("#menubar > .menu")];
    function closeMenus() {
        for (const m of menus) m.classList.remove("open");
    }
    for (const m of menus) {
        m.querySelector(".title").addEventListener("mousedown", (e) => {
            e.preventDefault();
            const open = m.classList.contains("open");
            closeMenus();
            if (!open)
                m.classList.add("open");
        });
        m.querySelector(".title").addEventListener("mouseenter", () => {
            if (menus.some((o) => o.classList.contains("open")) && !m.classList.contains("open")) {
                closeMenus();
                m.classList.add("open");
            }
        });
    }
    document.addEventListener("mousedown", (e) => {
        if (!e.target.closest || !e.target.closest("#menubar"))
            closeMenus();
    });
    const commands = { menunew, menureload, menuloadgame, menuend, menuhow, menuabout };
    for (const [id, f] of Object.entries(commands)) {
        document.getElementById(id).addEventListener("click", (e) => {
            e.stopPropagation();
            closeMenus();
            screen.focus();
            if (engine && !ended)
                f();
        });
    }

    // ------------------------------------------------------------ keys, clicks, touch

    const ARROWS = { ArrowUp: 0, ArrowRight: 1, ArrowDown: 2, ArrowLeft: 3 };
    document.addEventListener("keydown", (e) => {
        // F1 and F5 are the game's: no help page, no reload.
        if (e.key === "F1" || e.key === "F5") {
            e.preventDefault();
            if (!held() && !e.repeat) {
                closeMenus();
                (e.key === "F1" ? menunew : menuend)();
            }
            return;
        }
        if (boxes.length > 0) {
            const top = boxes[boxes.length - 1];
            if (top.onKey(e))
                e.preventDefault();
            else if (e.key in ARROWS)
                e.preventDefault();  // no scrolling behind the box
            return;
        }
        if (e.key in ARROWS) {
            e.preventDefault();
            closeMenus();
            play(step(ARROWS[e.key]));
        } else if (e.key === "Tab" && (document.activeElement === screen || document.activeElement === document.body)) {
            e.preventDefault();  // the field is the only tab stop
        }
    });

    screen.addEventListener("click", (e) => {
        const r = screen.getBoundingClientRect();
        const x = ((e.clientX - r.left) / r.width) * W, y = ((e.clientY - r.top) / r.height) * H;
        if (x >= IMAGE1.x && x < IMAGE1.x + IMAGE1.w && y >= IMAGE1.y && y < IMAGE1.y + IMAGE1.h && !held())
            image1Click();
    });

    const coarse = window.matchMedia("(pointer: coarse)");
    const touchChanged = () => {
        document.body.classList.toggle("touch-screen", coarse.matches || params.get("touch") === "1");
        layout();
    };
    coarse.addEventListener("change", touchChanged);
    window.addEventListener("resize", layout);

    // ------------------------------------------------------------ start-up

    let clock = null;

    function favicon() {
        const icon = document.querySelector("link[rel=icon]");
        icon.href = pictures.pyramid_icon.toDataURL("image/png");
    }

    function loadWorlds() {
        // The shipped world files go where the engine reads them; a missing one is simply
        // not there, and loading it shows the game's own failure message.
        return Promise.all(SHIPPED.map((name) =>
            fetch("worlds/" + name, { credentials: "omit", cache: "no-store" })
                .then((r) => (r.ok ? r.arrayBuffer() : null))
                .catch(() => null)
                .then((buffer) => {
                    if (!buffer)
                        return;
                    const data = new Uint8Array(buffer);
                    const path = new TextEncoder().encode("/worlds/" + name + "\0");
                    const p = engine._malloc(path.length), d = engine._malloc(Math.max(1, data.length));
                    engine.HEAPU8.set(path, p);
                    engine.HEAPU8.set(data, d);
                    engine._kem_put_file(p, d, data.length);
                    engine._free(d);
                    engine._free(p);
                })));
    }

    function start(module) {
        engine = module;
        pictureNames = [];
        for (let id = 0; id < engine._kem_picture_count(); ++id)
            pictureNames.push(engine.UTF8ToString(engine._kem_picture_name(id)));
        return loadWorlds().then(() => {
            document.getElementById("game").hidden = false;
            drawFrame();
            touchChanged();
            favicon();
            run(() => engine._kem_start());
            presentAll();
            screen.focus();
            if (testClock) {
                window.kemuretTest = {
                    // Ticks as the clock would give them, through the same rule.
                    tick(n) {
                        for (let i = 0; i < (n || 1); ++i) play(tick);
                    },
                    state: () => ({ world: engine._kem_value(0), lives: engine._kem_value(1),
                        points: engine._kem_value(2), held: held(), scale }),
                };
            } else {
                clock = setInterval(() => play(tick), engine._kem_tick_ms());
            }
            document.body.dataset.ready = "1";
        });
    }

    createKemuretEngine({ locateFile: (name) => name }).then(start);
})();
