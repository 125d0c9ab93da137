// SPDX-License-Identifier: GPL-3.0-or-later
// The service worker: keeps the files of one build (VERSION and FILES above it, written by
// web/tools/offline.sh) and answers the page from them, so that after one visit the game starts
// and plays without the network. It stores nothing else and asks no one but the page's own server.
//
// A page keeps the worker it was opened with all its life (no skipWaiting, no claim), so every
// file it gets is of one build: an old page never meets a new engine. A new build's worker waits
// until the last page of the old build is closed; then it takes over and drops the old files.

const CACHE = "kemuret-" + VERSION;
const scope = new URL(self.registration.scope);

const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, "0")).join("");

// Every file of the build, each checked against its SHA-256: where the server already holds
// part of another build, the install fails and the build kept before stays in use.
async function keep() {
    const files = await Promise.all(
        Object.keys(FILES).map(async (path) => {
            const response = await fetch(new URL(path, scope), { cache: "no-store", credentials: "omit" });
            if (!response.ok) throw new Error(`${path}: ${response.status}`);
            const body = await response.arrayBuffer();
            if (hex(await crypto.subtle.digest("SHA-256", body)) !== FILES[path][0])
                throw new Error(`${path} is not of build ${VERSION}`);
            // Only the type is kept: the engine is compiled from a response of type application/wasm.
            const type = response.headers.get("Content-Type") || "application/octet-stream";
            return [path, new Response(body, { headers: { "Content-Type": type } })];
        }),
    );
    const cache = await caches.open(CACHE);
    try {
        for (const [path, response] of files) await cache.put(new URL(path, scope), response);
    } catch (e) {
        await caches.delete(CACHE);
        throw e;
    }
}

self.addEventListener("install", (event) => event.waitUntil(keep()));

self.addEventListener("activate", (event) => {
    event.waitUntil(
        caches
            .keys()
            .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name)))),
    );
});

self.addEventListener("fetch", (event) => {
    const request = event.request;
    const url = new URL(request.url);
    if (request.method !== "GET" || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
    let path = url.pathname.slice(scope.pathname.length);
    if (path === "" && request.mode === "navigate") path = "index.html";
    if (!Object.hasOwn(FILES, path)) return; // not of the build: straight to the network, and nothing kept
    // The query (?clock=test, ?touch=1) does not change the file.
    event.respondWith(
        caches
            .open(CACHE)
            .then((cache) => cache.match(new URL(path, scope)))
            .then((kept) => kept || fetch(request)),
    );
});
