// SPDX-License-Identifier: GPL-3.0-or-later
// The worlds made in the page, kept in this browser's own storage (localStorage) from visit to
// visit: one entry per file name, its bytes as the editor would save them. Nothing leaves it.
const PREFIX = "kemuret.welten/";

const asText = (bytes) => Array.from(bytes, (b) => String.fromCharCode(b)).join("");

// Keeps the file once it was changed in the page, and from then on every version of it.
export function keep(name, bytes, changed) {
    const key = PREFIX + name;
    if (!changed && localStorage.getItem(key) === null) return;
    try {
        localStorage.setItem(key, asText(bytes));
    } catch {
        // Storage full or switched off: the editor still holds the worlds; Speichern saves them.
    }
}

export function names() {
    const out = [];
    for (let i = 0; i < localStorage.length; ++i) {
        const key = localStorage.key(i);
        if (key.startsWith(PREFIX)) out.push(key.slice(PREFIX.length));
    }
    return out.sort();
}

export function bytes(name) {
    const text = localStorage.getItem(PREFIX + name);
    return text === null ? null : Uint8Array.from(text, (c) => c.charCodeAt(0));
}

export function remove(name) {
    localStorage.removeItem(PREFIX + name);
}
