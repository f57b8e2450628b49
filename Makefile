# make play: installs what is missing, builds the game and its assets, starts it.
# make test: the same set-up, then every test: the unit and replay tests, the
# fuzzers, the sanitizer build and suite, the browser build and test, the
# Windows build and its wine tests; the suites run side by side (SUITE_JOBS).
# make check: the quick tier for a change (README, "Working on the code").
# make install: the game into PREFIX (default /usr/local), honouring DESTDIR.
# make package: a Debian package in build/ (apt install ./build/polonga_*.deb).
# make web / serve-web: the game for web browsers in build/web, served locally.
# make windows: the Windows zip and installer in build/windows (cross-built).
JOBS ?= $(shell nproc)
# How many of make test's five suites run at once: all of them where there is
# more than one core (much of each suite is one core's work, or waits on wine
# and the browser), else one after the other.
SUITE_JOBS ?= $(shell [ $(JOBS) -gt 1 ] && echo 5 || echo 1)
PREFIX ?= /usr/local
BUILD := build
GAME := $(BUILD)/game

WEB := $(BUILD)/web
PORT ?= 8080
# Debian's emscripten finds its JavaScript helpers (acorn) among Debian's
# Node.js modules, whatever Node.js runs it.
EMENV := NODE_PATH=/usr/share/nodejs
# The machine's build cache (the Windows libraries, the browser's zlib, the
# compiler cache), shared by every checkout; see scripts/cache.sh.
CACHE := $(shell scripts/cache.sh)
# What the suites need built first; make test builds once and runs its suites
# with BUILT empty, so that none of them builds the native game again.
BUILT ?= build

.PHONY: all setup build assets play install package test check test-unit test-asan test-fuzz \
        bench clean clean-cache web serve-web test-web bench-web windows windows-installer test-windows

all: build

setup:
	@scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)
	@$(MAKE) --no-print-directory assets

assets:
	scripts/build_assets.sh $(GAME)

play: build
	cd $(GAME) && ./polonga

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

package: build
	cd $(BUILD) && cpack -G DEB

# Every suite, side by side; each one's output is printed whole when it ends.
# What the browser and Windows builds install is installed first, one at a time.
test: build
	@scripts/setup.sh --web
	@scripts/setup.sh --windows
	@$(MAKE) --no-print-directory BUILT= -j $(SUITE_JOBS) --output-sync=target \
	  test-unit test-fuzz test-asan test-web test-windows

# The quick tier: the native unit tests and short replays, the text-fit test
# (all but the tests labelled "full": whole towns, hostile files, the install).
check: $(BUILT)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -LE full

test-unit: $(BUILT)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-fuzz:
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)/fuzz -DFUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD)/fuzz -j $(JOBS)
	scripts/run_fuzz.sh $(BUILD)/fuzz
	ctest --test-dir $(BUILD)/fuzz --output-on-failure

test-asan: $(BUILT)
	cmake -S . -B $(BUILD)/asan -DSANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOLONGA_GAME_DIR=$(CURDIR)/$(GAME)
	cmake --build $(BUILD)/asan -j $(JOBS)
	ctest --test-dir $(BUILD)/asan --output-on-failure -j $(JOBS)

# The game for web browsers in $(WEB): the page, the code, the packed game
# folder and the files fetched later (see web/).
web: $(BUILT)
	@scripts/setup.sh --web
	@scripts/build_web_deps.sh
	$(EMENV) emcmake cmake -S web -B $(BUILD)/web-build -DCMAKE_BUILD_TYPE=Release
	$(EMENV) cmake --build $(BUILD)/web-build -j $(JOBS)
	web/pack.sh $(GAME) $(BUILD)/web-build $(WEB)

# Serves the browser build on http://127.0.0.1:$(PORT)/ for a player.
serve-web: web
	node web/serve.mjs $(WEB) $(PORT)

# The browser build in Debian's chromium (headless), checked against the
# headless back end.
test-web: web
	node web/test/browser_test.mjs --web $(WEB) --game $(GAME) --replay $(BUILD)/replay

# The browser figures beside their targets: bytes of a first visit and a
# revisit, time to the title's first frame on loopback and at an emulated
# 20 Mbit/s, frame times, a still title's share of the main thread.
bench-web: web
	node web/test/bench_web.mjs --web $(WEB)

# The game for Windows, cross-built with Debian's mingw-w64 from libraries built
# once per machine from Debian's sources (the build cache; build/windows-deps
# points at them): the portable zip and the installer in $(WINOUT).
WINOUT := $(BUILD)/windows
WINBUILD := $(BUILD)/windows-build
windows: $(BUILT)
	@scripts/setup.sh --windows
	@scripts/build_windows_deps.sh
	cmake -S windows -B $(WINBUILD) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DPOLONGA_GAME_DIR=Z:$(CURDIR)/$(GAME) \
	  -DWINDOWS_TESTS="$(WINDOWS_TESTS)" >/dev/null
	cmake --build $(WINBUILD) -j $(JOBS)
	windows/pack.sh $(GAME) $(WINBUILD) $(WINOUT)

windows-installer: windows

# The unit tests that need neither a window nor Linux's paths and files
# (FIFOs, symlinks, a file size limit), under wine.
WINDOWS_TESTS := sjis_test png_file_test definitions_test new_town_test

# The Windows build under wine: the whole-town replay against the native one,
# the unit tests, the window under Xvfb, the installer, the imports.
# The parts with a window under Xvfb get a second try with a fresh wine:
# wine, started cold, at times refuses a program its window.
test-windows: windows
	windows/test.sh $(BUILD) $(WINBUILD) $(WINOUT) imports unit replay
	@for part in window install readonly; do \
	  windows/test.sh $(BUILD) $(WINBUILD) $(WINOUT) $$part && continue; \
	  echo "windows test: $$part failed; once more with a fresh wine"; \
	  WINEPREFIX=$(CURDIR)/$(BUILD)/windows-wine wineserver -k 2>/dev/null; \
	  windows/test.sh $(BUILD) $(WINBUILD) $(WINOUT) $$part || exit 1; \
	done

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done
	@bench/figures.sh $(BUILD)

# The checkout's build folder; the machine's build cache stays.
clean:
	rm -rf $(BUILD)

# The machine's build cache: the Windows libraries, the browser's zlib and the
# compiler cache are built again on their next use.
clean-cache:
	rm -rf "$(CACHE)"
