# Hoop Rumble: `make run` plays, `make test` builds and runs every test (also under sanitizers).
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_PARALLEL ?= 6
FUZZ_TARGETS ?=

# The builds' own make runs would print every folder they enter and leave.
export MAKEFLAGS += --no-print-directory

.PHONY: all deps configure build run test test-fast bench fuzz clean format fresh-check

all: build

deps:
	@bash scripts/install-deps.sh

# The stamp is written only when a configure finished, so a failed or interrupted one (which
# can leave a CMakeCache.txt but no build files) is run again by the next make.
$(BUILD)/.configured: | deps
	@rm -f $@
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	@touch $@

configure: deps $(BUILD)/.configured

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# A window where there is a display; a headless match where there is none.
# The build's progress goes to a log: a player asked to play, and reads why only if it failed.
run: configure
	@echo "Building the game (progress in $(BUILD)/build.log)..."
	@cmake --build $(BUILD) -j $(JOBS) --target hooprumble > $(BUILD)/build.log 2>&1 || \
		{ tail -n 40 $(BUILD)/build.log; echo "The build failed; the whole log is $(BUILD)/build.log"; exit 1; }
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		$(BUILD)/src/app/hooprumble; \
	else \
		echo "No display: playing a headless match, the autopilot on your side"; \
		$(BUILD)/src/app/hooprumble --headless --autoplay --matches 1 --seed 1; \
	fi

test-fast: build
	ALSOFT_DRIVERS=null ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test: test-fast
	cmake -S . -B $(ASAN_BUILD) -DSANITIZE=ON -DHR_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ALSOFT_DRIVERS=null ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DHR_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build build-bench -j $(JOBS) --target hr_bench hr_physics_bench hr_nav_bench hr_anim_bench hr_match_bench hr_render_bench hr_relay_bench hr_online_bench
	for b in hr_bench hr_physics_bench hr_nav_bench hr_anim_bench hr_match_bench hr_render_bench hr_relay_bench hr_online_bench; do build-bench/bench/$$b || exit 1; done

# Every loader under libFuzzer (clang, address and undefined-behaviour sanitizers) for
# FUZZ_SECONDS each, FUZZ_PARALLEL at once (FUZZ_TARGETS picks some); prints the executions per
# target.
fuzz:
	@bash scripts/install-deps.sh fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DHR_FUZZ=ON -DHR_BUILD_TESTS=OFF \
		-DHR_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	bash scripts/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_PARALLEL) $(FUZZ_TARGETS)

# Runs `make test` and `make run` on a minimal Debian 12 built from nothing (needs root).
fresh-check:
	@bash scripts/fresh-check.sh

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-bench $(FUZZ_BUILD)
