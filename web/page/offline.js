// SPDX-License-Identifier: GPL-3.0-or-later
// Registers the service worker (sw.js) that keeps this build for playing without the network.
// Where there is none (an old browser, a page opened as a file) the game plays as before.
if ("serviceWorker" in navigator && /^https?:$/.test(location.protocol)) {
    // After the game has started: its own files come first.
    window.addEventListener("load", () => {
        navigator.serviceWorker.register("sw.js", { scope: "./", updateViaCache: "none" }).catch((e) => {
            console.warn("Der Tempel des Kemuret: kein Spiel ohne Netz:", e);
        });
    });
}
