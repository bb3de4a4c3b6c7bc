# Thin wrapper over the CMake presets; PRESET=ci turns warnings into errors.
PRESET ?= default
BUILD_DIR_default := build
BUILD_DIR_ci := build
BUILD_DIR_sanitize := build-sanitize
BUILD_DIR_clang := build-clang
BUILD_DIR := $(BUILD_DIR_$(PRESET))

.PHONY: all build run test configure bench

all: build

$(BUILD_DIR)/build.ninja:
	cmake --preset $(PRESET)

configure: $(BUILD_DIR)/build.ninja

build: configure
	cmake --build --preset $(PRESET)

run: build
	./$(BUILD_DIR)/zephyrkin

# The benchmark of the real program in a pseudo-terminal (about a minute; needs libvterm).
bench: build
	./$(BUILD_DIR)/bench/zephyrkin_bench --json $(BUILD_DIR)/bench.json

test: build
	@pkg-config --exists vterm 2>/dev/null || \
	  echo "NOTE: libvterm-dev is not installed: the end-to-end terminal tests are skipped."
	ctest --preset $(PRESET)

# clang-format 14 is the version the style is tuned with; CLANG_FORMAT=... picks another.
CLANG_FORMAT ?= $(shell command -v clang-format-14 || command -v clang-format)

.PHONY: format format-check

format:
	@test -n "$(CLANG_FORMAT)" || { echo "clang-format not found (Debian: clang-format-14)"; exit 1; }
	git ls-files -z -- '*.cpp' '*.hpp' | xargs -0 -r $(CLANG_FORMAT) -i

format-check:
	CLANG_FORMAT=$(CLANG_FORMAT) bash tools/check-format.sh

# The README's pictures, taken from the real program in a pseudo-terminal.
.PHONY: screenshots

screenshots: configure
	@pkg-config --exists vterm 2>/dev/null || { echo "screenshots need libvterm-dev"; exit 1; }
	cmake --build $(BUILD_DIR) --target zephyrkin-screenshots
	$(BUILD_DIR)/tools/screenshots/zephyrkin-screenshots docs/images
