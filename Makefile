# Thin wrapper over the CMake presets; PRESET=ci turns warnings into errors. Each target
# first makes sure the Debian packages it needs are installed (tools/deps.sh reads the
# groups in tools/packages).
PRESET ?= default
BUILD_DIR_default := build
BUILD_DIR_ci := build
BUILD_DIR_sanitize := build-sanitize
BUILD_DIR_clang := build-clang
BUILD_DIR := $(BUILD_DIR_$(PRESET))
DEPS := bash tools/deps.sh
# The clang preset's compiler is a package of its own.
PRESET_DEPS := $(if $(filter clang,$(PRESET)),clang)

# Where make install puts the game; DESTDIR, if given, is put before it. OVERWRITE=yes
# lets it replace files it did not install itself.
PREFIX ?= /usr/local
OVERWRITE ?=
JOBS ?= $(shell nproc)

.PHONY: all help build game run test bench deb lint format format-check screenshots \
	install uninstall clean

all: build

help:
	@echo 'make run          build the game only and start it here'
	@echo 'make test         build everything and run every test, one job a core (JOBS=N)'
	@echo 'make build        build the game and the tests; make game: the game alone'
	@echo 'make install      install the stripped game, its manual and its notes under'
	@echo '                  PREFIX (/usr/local), before it DESTDIR if given; it refuses'
	@echo '                  to replace a file it did not install, naming it, unless'
	@echo '                  OVERWRITE=yes (make uninstall then puts that file back)'
	@echo 'make uninstall    remove what every make install installed, and the directories'
	@echo '                  they made once they are empty (needs the build directory)'
	@echo 'make clean        remove every build directory'
	@echo 'make lint         clang-tidy over every source; make format, make format-check'
	@echo 'make bench        the benchmark against its floors (about two minutes)'
	@echo 'make screenshots  the README pictures again, in docs/images'
	@echo 'make deb          the Debian package (dpkg-buildpackage, tests run), in build-deb/'
	@echo 'PRESET=default|ci|clang|sanitize picks the build (see CMakePresets.json);'
	@echo 'one test by name: ctest --test-dir build -R NAME'

build:
	@$(DEPS) build $(PRESET_DEPS)
	@test -f $(BUILD_DIR)/build.ninja || cmake --preset $(PRESET)
	cmake --build --preset $(PRESET)

# Only the game: the tests take several times as long to build.
game:
	@$(DEPS) build $(PRESET_DEPS)
	@test -f $(BUILD_DIR)/build.ninja || cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) --target zephyrkin

run: game
	$(BUILD_DIR)/zephyrkin

# The record of what was installed, and the files it replaced, stay in the build
# directory for make uninstall.
install: game
	DESTDIR='$(DESTDIR)' OVERWRITE='$(OVERWRITE)' \
	  bash tools/install.sh install $(BUILD_DIR) '$(PREFIX)' $(BUILD_DIR)/installed.txt

uninstall:
	bash tools/install.sh uninstall $(BUILD_DIR)/installed.txt

clean:
	rm -rf build build-clang build-sanitize build-deb build-fuzz build-key-fuzz

# Configures every time, so a test dependency installed since the last run is found;
# what is still left out is said last.
test:
	@$(DEPS) build test $(PRESET_DEPS)
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET)
	@status=0; ctest --preset $(PRESET) -j$(JOBS) || status=$$?; \
	  cat $(BUILD_DIR)/skipped-tests.txt 2>/dev/null; exit $$status

# The benchmark of the real program in pseudo-terminals (about two minutes; needs libvterm).
bench:
	@$(DEPS) build test $(PRESET_DEPS)
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) --target zephyrkin_bench
	$(BUILD_DIR)/bench/zephyrkin_bench --json $(BUILD_DIR)/bench.json

# The Debian package from debian/ with dpkg-buildpackage, its tests run, in build-deb/.
deb:
	@$(DEPS) build test deb
	bash tools/build-deb.sh

# clang-tidy over every source the build compiles, tests included; any warning fails.
lint:
	@$(DEPS) build test lint $(PRESET_DEPS)
	cmake --preset $(PRESET)
	bash tools/lint.sh $(BUILD_DIR)

# clang-format 14 is the version the style is tuned with; CLANG_FORMAT=... picks another.
CLANG_FORMAT ?= $(shell command -v clang-format-14 || command -v clang-format)

format:
	@$(DEPS) lint
	git ls-files -z -- '*.c' '*.cpp' '*.hpp' | xargs -0 -r $(or $(CLANG_FORMAT),clang-format) -i

format-check:
	CLANG_FORMAT=$(CLANG_FORMAT) bash tools/check-format.sh

# The README's pictures, taken from the real program in a pseudo-terminal.
screenshots:
	@$(DEPS) build test $(PRESET_DEPS)
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) --target zephyrkin-screenshots
	$(BUILD_DIR)/tools/screenshots/zephyrkin-screenshots docs/images
