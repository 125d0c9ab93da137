// SPDX-License-Identifier: GPL-3.0-or-later
// Registers the service worker (sw.js) that keeps this build for playing without the network.
// Where there is none (an old browser, a page opened as a file) the game plays as before.

// Called once the game has started: its own files come first.
export function keepForOffline() {
    if (!("serviceWorker" in navigator) || !/^https?:$/.test(location.protocol)) return;
    navigator.serviceWorker.register("sw.js", { scope: "./", updateViaCache: "none" }).catch((e) => {
        console.warn("Kein Spiel ohne Netz:", e);
    });
}
