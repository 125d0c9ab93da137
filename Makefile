# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands of the README: `make play` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test build deps configure asan bench bench-solver docs package check-spdx clean web play-web test-web bench-web lint-web

deps:
	@./scripts/deps.sh

# Configured once, and again when the presets or the packages change (the build itself runs
# CMake again when a CMakeLists.txt changes). One make at a time configures and builds build/,
# so that several may run side by side (CI does).
configure: deps
	@mkdir -p build
	@flock build/.lock sh -c '[ -f build/CMakeCache.txt ] && [ build/.configured -nt CMakePresets.json ] && \
		[ build/.configured -nt scripts/deps.sh ] || \
		{ ./scripts/quietly.sh build/configure.log "Configuring" cmake --preset dev && touch build/.configured; }'

build: configure
	@flock build/.lock ./scripts/quietly.sh build/build.log "Building (log: build/build.log)" \
		cmake --build --preset dev -j $(JOBS)

# In the player's own folder (scripts/play.sh), which starts with the shipped worlds.
play: build
	@if [ -z "$${DISPLAY:-}" ] && [ -z "$${WAYLAND_DISPLAY:-}" ]; then \
		echo "kemuret: no display found - start it on a desktop, or headless with: xvfb-run -a make play"; \
		exit 1; \
	fi
	@./scripts/play.sh worlds build/bin/kemuret

# Only the summary when every test passes; the failing tests with their output otherwise.
test: build
	@./scripts/quietly.sh --ctest build/test.log "Testing (log: build/test.log)" ctest --preset dev -j $(JOBS)
	@grep -E "tests passed|Total Test time" build/test.log

asan: deps
	@./scripts/quietly.sh build-asan/configure.log "Configuring the sanitizer build" cmake --preset asan
	@./scripts/quietly.sh build-asan/build.log "Building with sanitizers (log: build-asan/build.log)" \
		cmake --build --preset asan -j $(JOBS)
	@./scripts/quietly.sh --ctest build-asan/test.log "Testing with sanitizers (log: build-asan/test.log)" \
		ctest --preset asan -j $(JOBS)
	@grep -E "tests passed|Total Test time" build-asan/test.log

bench: build
	@./build/bin/bench

# The solver with its default options on every shipped world: time and peak memory per world.
bench-solver: build
	@./build/bin/bench-solver

# The figures in docs/worlds.md and the chart docs/difficulty.png, from the tools.
docs: build
	@./scripts/worlds-doc.sh
	@./scripts/difficulty-chart.sh

# The fuzz targets (clang, ASan, UBSan) side by side for FUZZ_SECONDS each, then the soak
# for SOAK_EVENTS events: make fuzz FUZZ_SECONDS=3600
FUZZ_SECONDS ?= 60
SOAK_EVENTS ?= 1000000
fuzz: deps
	@grep -qsx "CMAKE_HOME_DIRECTORY:INTERNAL=$(CURDIR)" build-fuzz/CMakeCache.txt || rm -rf build-fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@sh fuzz/run.sh build-fuzz $(FUZZ_SECONDS) $(SOAK_EVENTS)

# The web edition (emscripten): build/web works from any static HTTP server.
web: deps
	@./scripts/quietly.sh build/web.log "Building the web edition (log: build/web.log)" ./web/build.sh

# Serves build/web on 127.0.0.1:WEB_PORT without an access log (scripts/serve-web.py).
WEB_PORT ?= 8700
play-web: web
	@/usr/bin/python3 scripts/serve-web.py build/web $(WEB_PORT)

# The page in a real headless Chromium, held against the desktop's own drawing.
test-web: build web
	@./scripts/quietly.sh build/test-web.log "Testing the web edition in Chromium (log: build/test-web.log)" \
		/usr/bin/python3 tests/web/test_page.py build/web build/bin/kemuret-web-reference worlds
	@grep -E "^Ran |^OK" build/test-web.log

# The page's code held by ESLint (no function over 80 lines, as the C++) and Prettier, from
# npm with the committed lock file; npm ci runs again only when the lock file changed.
lint-web: deps
	@cd web && { [ node_modules/.package-lock.json -nt package-lock.json ] || npm ci --no-audit --no-fund >/dev/null; }
	@cd web && npm run --silent lint

# A 41-guard tick as WebAssembly (node) against native, the page's weight, and Chromium's CPU
# while 41 guards walk on the page against a bare page.
bench-web: build web
	@./bench/web-tick.sh

# The .deb (into /usr; -O2, stripped), from a build of its own: build-package/kemuret_*.deb.
# Compiled with Debian's flags (dpkg-buildflags), hardening included, as Debian builds packages.
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
package: deps
	@KEMURET_DEB_CPPFLAGS="$$($(DEB_FLAGS) CPPFLAGS)" KEMURET_DEB_CXXFLAGS="$$($(DEB_FLAGS) CXXFLAGS)" \
		KEMURET_DEB_LDFLAGS="$$($(DEB_FLAGS) LDFLAGS)" cmake --preset package >/dev/null
	@cmake --build --preset package -j $(JOBS)
	@cd build-package && cpack -G DEB

# Lists the source files that lack the licence's SPDX line.
check-spdx:
	@./scripts/check-spdx.sh

clean:
	@rm -rf build build-asan build-package build-fuzz build-cov
