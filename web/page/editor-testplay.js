// SPDX-License-Identifier: GPL-3.0-or-later
// Test-play: the world shown and those after it on a game of their own, in a modal window with
// the game window's field and status panel (the page's Screen); its quit picture ends the test.
// With a recording, "Lösung zeigen" plays it at the game's pace.
import look from "./look.js";
import { CLIENT, QUIT_PICTURE, Screen } from "./draw.js";
import { closeBox, messageBox, openBox, windowFrame } from "./boxes.js";
import { showVictory } from "./windows.js";
import { doc } from "./editor-bridge.js";
import { gameUnit, pictureSize } from "./fit.js";

const ARROWS = { ArrowUp: 0, ArrowRight: 1, ArrowDown: 2, ArrowLeft: 3 };
const px = (n) => `calc(var(--u) * ${n})`;

function makeCanvas(body) {
    const canvas = body.appendChild(document.createElement("canvas"));
    canvas.className = "picture";
    canvas.style.width = px(CLIENT.w);
    canvas.style.height = px(CLIENT.h);
    canvas.title = look.editor.endTest;
    const screen = new Screen(canvas, doc.layout);
    screen.setScale(pictureSize(CLIENT.w, CLIENT.h, gameUnit()));
    return { canvas, screen };
}

function onQuitPicture(canvas, e) {
    const r = canvas.getBoundingClientRect();
    const x = ((e.clientX - r.left) / r.width) * CLIENT.w,
        y = ((e.clientY - r.top) / r.height) * CLIENT.h;
    const q = QUIT_PICTURE;
    return x >= q.x && x < q.x + q.w && y >= q.y && y < q.y + q.h;
}

class TestPlay {
    constructor(ed, recording) {
        const { frame, body } = windowFrame(doc.testCaption(ed.current + 1), "testplay");
        const { canvas, screen } = makeCanvas(body);
        this.screen = screen;
        this.replay = recording || "";
        this.timer = null;
        this.waiting = false;
        canvas.addEventListener("click", (e) => onQuitPicture(canvas, e) && this.end());
        this.entry = openBox(frame, (e) => this.key(e));
        this.answer(doc.testStart(ed.current));
        this.resume();
    }

    key(e) {
        if (e.key === "Escape") this.end();
        else if (e.key in ARROWS && !this.replay && !this.waiting) this.answer(doc.testStep(ARROWS[e.key]));
        else return false;
        return true;
    }

    end() {
        clearInterval(this.timer);
        this.timer = null;
        if (this.entry) closeBox(this.entry);
        this.entry = null;
    }

    // What follows a command, as the game shows it; a load failure ends the test.
    answer(a) {
        this.screen.draw(doc.testView());
        this.follow(a.followUps, a.loadFailed);
        return a;
    }

    follow(followUps, loadFailed) {
        if (followUps.length === 0) return;
        const [first, ...rest] = followUps;
        if (first.show === "victory") {
            showVictory();
            this.follow(rest, loadFailed);
            return;
        }
        this.waiting = true;
        messageBox(first.text, "ok").then(() => {
            this.waiting = false;
            if (!this.entry) return;
            if (loadFailed) this.end();
            else if (first.continuesGame) this.answer(doc.testContinue());
            this.follow(rest, loadFailed);
        });
    }

    // Steps up to the next tick, then the tick, every tick of the game's clock.
    replayTick() {
        while (this.replay) {
            const c = this.replay[0];
            this.replay = this.replay.slice(1);
            const a = this.answer(doc.testPlay(c));
            if (a.showEnds) this.replay = "";
            if (c === "." || a.followUps.length > 0) break;
        }
    }

    resume() {
        this.timer = setInterval(() => {
            if (this.waiting || !this.entry) return;
            if (this.replay) this.replayTick();
            else this.answer(doc.testTick());
        }, look.tickMilliseconds);
    }
}

export function testPlay(ed, recording) {
    doc.endStroke();
    return new TestPlay(ed, recording);
}
