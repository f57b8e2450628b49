# make play: installs what is missing, builds the game and its assets, starts it.
# make test: the same set-up, then every test (plain, fuzzing, sanitizers).
# make install: the game into PREFIX (default /usr/local), honouring DESTDIR.
# make package: a Debian package in build/ (apt install ./build/polonga_*.deb).
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
BUILD := build
GAME := $(BUILD)/game

.PHONY: all setup build assets play install package test test-unit test-asan test-fuzz bench clean

all: build

setup:
	@scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)
	@$(MAKE) --no-print-directory assets

assets:
	assets/build.sh $(GAME)
	mkdir -p $(GAME)/data/savedata

play: build
	cd $(GAME) && ./polonga

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

package: build
	cd $(BUILD) && cpack -G DEB

test: build
	@$(MAKE) --no-print-directory test-unit test-fuzz test-asan

test-unit:
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-fuzz:
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)/fuzz -DFUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD)/fuzz -j $(JOBS)
	scripts/run_fuzz.sh $(BUILD)/fuzz
	ctest --test-dir $(BUILD)/fuzz --output-on-failure

test-asan:
	cmake -S . -B $(BUILD)/asan -DSANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOLONGA_GAME_DIR=$(CURDIR)/$(GAME)
	cmake --build $(BUILD)/asan -j $(JOBS)
	ctest --test-dir $(BUILD)/asan --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done
	@bench/figures.sh $(BUILD)

clean:
	rm -rf $(BUILD)
