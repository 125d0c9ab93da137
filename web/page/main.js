// SPDX-License-Identifier: GPL-3.0-or-later
// The page of the web edition. The rules are the game's own engine (engine.js); this module
// runs its commands, shows what follows each (boxes and windows, in the order the engine
// gives), and holds ticks and steps while a box is open, in one place.
import look from "./look.js";
import { loadEngine } from "./engine.js";
import { CLIENT, FIELD_CENTRE, QUIT_PICTURE, Screen, picture } from "./draw.js";
import { anyOpen, button, chooseGame, messageBox, onBoxes } from "./boxes.js";
import { closeAllWindows, setUpWindows, showAbout, showHelp, showVictory } from "./windows.js";
import { closeMenus, listen } from "./input.js";
import { fitGame, gameUnit } from "./fit.js";
import { keepForOffline } from "./offline.js";
import { listKept, makeGame, setUpShare } from "./share.js";

const params = new URLSearchParams(location.search);
const testClock = params.get("clock") === "test";
const canvas = document.getElementById("screen");
const plate = document.getElementById("pause");

let engine = null;
let screen = null;
let scale = 1;
let ended = false;
let clock = null;

// ------------------------------------------------------------ scale

// The game as large as it fits whole, its pictures crisp (fit.js).
function layout() {
    const fitted = fitGame(canvas, CLIENT.w, CLIENT.h);
    scale = fitted.k;
    plate.style.left = `calc(var(--u) * ${FIELD_CENTRE.x})`;
    plate.style.top = `calc(var(--u) * ${FIELD_CENTRE.y})`;
    if (screen) {
        screen.setScale(fitted);
        screen.draw(engine.view());
    }
}

// Where the main window's client area lies on the page, and one of its pixels there.
function where() {
    const r = canvas.getBoundingClientRect();
    return { left: r.left + window.scrollX, top: r.top + window.scrollY, unit: gameUnit() };
}

// ------------------------------------------------------------ running commands

// The one rule for ticks and hero steps: dropped while a box is open or after the end.
function held() {
    return ended || anyOpen() || !engine;
}

// Runs an engine command, shows what changed, then what the engine says follows, in order.
function run(command) {
    const answer = command();
    screen.draw(engine.view());
    // Set only when it changes: any change of the page is a new frame to paint.
    if (plate.hidden === answer.paused) plate.hidden = !answer.paused;
    follow(answer.followUps);
}

function follow(followUps) {
    if (followUps.length === 0) return;
    const [first, ...rest] = followUps;
    if (first.show === "victory") {
        showVictory();
        follow(rest);
        return;
    }
    messageBox(first.text, "ok").then(() => {
        if (first.continuesGame) run(() => engine.continueGame());
        follow(rest);
    });
}

function play(command) {
    if (!held()) run(command);
}

function quit(question) {
    messageBox(question, "question").then((a) => {
        if (a === "yes") endProgram();
    });
}

function endProgram() {
    ended = true;
    if (clock) clearInterval(clock);
    closeAllWindows();
    document.getElementById("game").hidden = true;
    // A page cannot close its own tab: what is left says that the game has ended.
    const end = document.getElementById("ended");
    end.textContent = "";
    const caption = document.createElement("p");
    caption.textContent = look.texts.title;
    end.appendChild(caption);
    end.appendChild(button("Neu starten", () => location.reload()));
    end.hidden = false;
}

// The menu entries by their ids, and the quit picture.
const commands = {
    menunew: () => play(() => engine.newGame()),
    menureload: () => play(() => engine.restartWorld()),
    menuloadgame: () => {
        if (held()) return;
        chooseGame(
            (name) => run(() => engine.playPath("/worlds/" + name)),
            (name, bytes) => run(() => engine.playBytes("/eigene/" + name, bytes)),
            listKept,
        );
    },
    menugamemake: () => !ended && makeGame(),
    menuend: () => !held() && quit(look.texts.quitFromMenu),
    menuhow: () => !ended && showHelp(),
    menuabout: () => !ended && showAbout(),
    image1: () => quit(look.texts.quitFromPicture),
};

// ------------------------------------------------------------ start-up

// The shipped world files go where the engine reads them; a missing one is simply not there,
// and loading it shows the game's own failure message.
function loadWorlds() {
    return Promise.all(
        look.shipped.map((name) =>
            fetch("worlds/" + name, { credentials: "omit", cache: "no-store" })
                .then((r) => (r.ok ? r.arrayBuffer() : null))
                .catch(() => null)
                .then((buffer) => buffer && engine.putFile("/worlds/" + name, new Uint8Array(buffer))),
        ),
    );
}

function listenToPage() {
    onBoxes({ opened: closeMenus, allClosed: () => canvas.focus() });
    setUpWindows({ where, closed: () => canvas.focus(), walker: (...a) => engine.walker(...a) });
    listen(
        {
            commands,
            held,
            step: (heading) => play(() => engine.step(heading)),
            togglePause: () => run(() => engine.setPaused(!engine.state().paused)),
            toClient: (e) => {
                // The canvas may be a little larger than the client area (fit.js).
                const r = canvas.getBoundingClientRect();
                return { x: (e.clientX - r.left) / gameUnit(), y: (e.clientY - r.top) / gameUnit() };
            },
            quitPictureAt: (x, y) =>
                x >= QUIT_PICTURE.x &&
                x < QUIT_PICTURE.x + QUIT_PICTURE.w &&
                y >= QUIT_PICTURE.y &&
                y < QUIT_PICTURE.y + QUIT_PICTURE.h,
        },
        canvas,
    );
    const coarse = window.matchMedia("(pointer: coarse)");
    const touchChanged = () => {
        document.body.classList.toggle("touch-screen", coarse.matches || params.get("touch") === "1");
        layout();
    };
    coarse.addEventListener("change", touchChanged);
    window.addEventListener("resize", layout);
    touchChanged();
}

// For the browser tests: the game's values (?test=1), and ticks from the test instead of
// the clock (?clock=test).
function startClock() {
    const tick = () => play(() => engine.tick());
    if (testClock || params.get("test") === "1")
        window.kemuretTest = {
            // Ticks as the clock would give them, through the same rule.
            tick(n) {
                for (let i = 0; i < (n || 1) && testClock; ++i) tick();
            },
            state: () => ({ ...engine.state(), held: held(), scale }),
        };
    if (!testClock) clock = setInterval(tick, look.tickMilliseconds);
}

async function start() {
    engine = await loadEngine();
    screen = new Screen(canvas, engine.layout);
    await loadWorlds();
    plate.textContent = look.texts.pause;
    document.getElementById("caption").textContent = look.texts.title;
    document.getElementById("game").hidden = false;
    document.querySelector("link[rel=icon]").href = picture(look.pictures.gameIcon).toDataURL("image/png");
    listenToPage();
    run(() => engine.start());
    canvas.focus();
    startClock();
    setUpShare({
        engine,
        run,
        closed: () => canvas.focus(),
        test: testClock || params.get("test") === "1",
    });
    document.body.dataset.ready = "1";
    keepForOffline();
}

start();
