// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's files in the page: a *.gam from this computer, read and asked about as the
// desktop editor does (a huge file, lone LFs, cells that are no tiles); the checks before the
// download of the file the desktop editor would save; and the link of its worlds.
import { askBox, messageBox } from "./boxes.js";
import { doc } from "./editor-bridge.js";

// Reading stops here: no world file comes near it, and the engine refuses more.
const READ_LIMIT = 16 << 20;

// The name only shows; the file goes where no name can lead it elsewhere.
const pathOf = (name) => "/editor/" + name.replace(/[^A-Za-z0-9._-]/g, "_").replace(/^\./, "_");

// Resolves true when the reading `r` may go on (a huge file is asked about first).
function goOn(r) {
    return r.many ? askBox(r.many, r.manyButtons, 1).then((a) => a === 0) : Promise.resolve(true);
}

// Read line by line when the designer wants lone LFs to end lines; resolves to the reading to
// take, or null.
function askLines(path, name, r) {
    if (!r.lone) return Promise.resolve(r);
    return askBox(r.lone, r.loneButtons, 1).then((a) => {
        if (a !== 0) return r;
        const again = doc.read(path, name, null, true);
        return goOn(again).then((go) => {
            if (!go) return null;
            return again.ok ? again : messageBox(again.failure, "ok").then(() => null);
        });
    });
}

// A world file for the editor: `open(take)` opens the editor once the file is read; resolves
// to whether it opened.
export function readFile(name, data, open) {
    const path = pathOf(name);
    const r = doc.read(path, name, data, false);
    if (!r) return messageBox(doc.unreadable(name), "ok").then(() => false);
    return goOn(r)
        .then((go) => {
            if (!go) return null;
            if (!r.ok) return messageBox(r.failure, "ok").then(() => null);
            return askLines(path, name, r);
        })
        .then((taken) => {
            if (!taken) return false;
            const told = taken.emptied ? messageBox(taken.emptied, "ok") : Promise.resolve();
            return told.then(() => open(() => doc.take()));
        });
}

export function readLocalFile(file, open) {
    return file
        .slice(0, READ_LIMIT)
        .arrayBuffer()
        .then((buffer) => readFile(file.name, new Uint8Array(buffer), open));
}

// The checks before a save, then the file as the desktop editor writes it, downloaded.
// Resolves to whether it was saved.
export function download(name) {
    const q = doc.check();
    const asked = q.text === "" ? Promise.resolve(true) : askBox(q.text, q.buttons, 1).then((a) => a === 0);
    return asked.then((go) => {
        if (!go) return false;
        const a = document.createElement("a");
        a.href = URL.createObjectURL(new Blob([doc.fileBytes()], { type: "application/octet-stream" }));
        a.download = name;
        document.body.appendChild(a);
        a.click();
        a.remove();
        setTimeout(() => URL.revokeObjectURL(a.href), 1000);
        doc.markSaved();
        return true;
    });
}

// The link of the file (or of the world shown, when the file is too large for one), copied
// and shown; resolves to it.
export function copyLink(world) {
    const link = location.href.replace(/#.*$/, "") + "#" + doc.link(world);
    const shown = () => messageBox(link, "ok");
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(link).then(shown, shown);
    else shown();
    return link;
}
