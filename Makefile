# Lumivox: the two everyday commands are `make run` and `make test`.

BUILD_DIR  ?= build
BUILD_TYPE ?= Release
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CTEST_ARGS ?=

# The sanitizer suite: the standalone app, the tools and the tests (no plug-in formats, no
# benchmark) with AddressSanitizer and UndefinedBehaviorSanitizer, in a tree of its own.
ASAN_DIR   ?= build-asan
# -O1 and line tables only: reports still name file and line, and the build takes half the time.
ASAN_OPTIMISATION := -O1 -g1 -DNDEBUG
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1 \
                 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0 \
                 UBSAN_OPTIONS=print_stacktrace=1

# The fuzz targets (tests/fuzz/), built with clang's libFuzzer in a small tree of their own.
FUZZ_DIR     ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_RUNS    ?= 100000

APP := $(BUILD_DIR)/Lumivox_artefacts/$(BUILD_TYPE)/Standalone/Lumivox

.PHONY: help deps configure build run test test-release test-fuzz test-sanitizers fuzz fuzz-build \
        sanitizer-build bench bench-peer demo screenshot idle-cpu clean

help: ## List the targets
	@grep -E '^[a-z-]+:.*## ' $(MAKEFILE_LIST) | awk -F':.*## ' '{printf "  make %-16s %s\n", $$1, $$2}'

deps: ## Install the Debian packages that are missing
	@./scripts/install-deps.sh

configure: deps ## Configure the build tree (build/, or BUILD_DIR=...)
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
		cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE); \
	fi

build: configure ## Build the app, the plug-ins, the tools, the tests and the benchmark
	cmake --build $(BUILD_DIR) --parallel $(JOBS)

run: build ## Build and start the standalone app (under Xvfb when there is no display)
	@./scripts/run-app.sh $(APP)

# One after the other, also under make -j: each part uses every core.
test: ## Build everything and run every test: Release, short fuzz runs, sanitizers
	@$(MAKE) --no-print-directory test-release
	@$(MAKE) --no-print-directory test-fuzz
	@$(MAKE) --no-print-directory test-sanitizers

test-release: build ## Run every test of the Release build
	cd $(BUILD_DIR) && ctest --output-on-failure --parallel $(JOBS) $(CTEST_ARGS)

test-fuzz: fuzz-build ## Run each fuzz target for FUZZ_RUNS inputs from a fixed seed
	cd $(FUZZ_DIR) && ctest --output-on-failure --parallel $(JOBS)

test-sanitizers: sanitizer-build ## Run every test under AddressSanitizer and UndefinedBehaviorSanitizer
	cd $(ASAN_DIR) && env $(SANITIZER_ENV) ctest --output-on-failure --parallel $(JOBS) $(CTEST_ARGS)

sanitizer-build: deps
	@if [ ! -f $(ASAN_DIR)/build.ninja ]; then \
		cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMIVOX_SANITIZE=ON \
			-DLUMIVOX_FORMATS=Standalone -DLUMIVOX_BUILD_BENCH=OFF \
			"-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$(ASAN_OPTIMISATION)" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$(ASAN_OPTIMISATION)"; \
	fi
	cmake --build $(ASAN_DIR) --parallel $(JOBS)

fuzz-build: deps
	@if [ ! -f $(FUZZ_DIR)/build.ninja ]; then \
		cmake -S tests/fuzz -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++-14; \
	fi
	cmake -S tests/fuzz -B $(FUZZ_DIR) -DLUMIVOX_FUZZ_RUNS=$(FUZZ_RUNS) >/dev/null
	cmake --build $(FUZZ_DIR) --parallel $(JOBS)

fuzz: fuzz-build ## Run each fuzz target for FUZZ_SECONDS seconds (default 60), keeping its corpus
	@for target in $$(cat $(FUZZ_DIR)/fuzz-targets.txt); do \
		./scripts/run-fuzzer.sh $(FUZZ_DIR)/$$target tests/fuzz --seconds $(FUZZ_SECONDS) || exit 1; \
	done

bench: build ## Run the speed benchmark and print the x real time figures
	@./scripts/run-bench.sh $(BUILD_DIR)

bench-peer: configure ## Compare CPU use with ZynAddSubFX, both as LV2 plug-ins (not in make test)
	@./scripts/install-deps.sh peer
	cmake -S . -B $(BUILD_DIR) >/dev/null
	cmake --build $(BUILD_DIR) --parallel $(JOBS) --target Lumivox_LV2 lumivox-peer-bench
	@./scripts/run-peer-bench.sh $(BUILD_DIR)

demo: build ## Render the demo phrase through a few presets into build/demo
	@./scripts/render-demo.sh $(BUILD_DIR)

screenshot: build ## Paint the editor headless into docs/editor.png
	$(BUILD_DIR)/src/tools/lumivox-screenshot docs/editor.png

idle-cpu: configure ## Measure the app's CPU share with its editor open and idle (a figure, not a test)
	cmake --build $(BUILD_DIR) --parallel $(JOBS) --target Lumivox_Standalone
	@./scripts/measure-idle-cpu.sh $(APP)

clean: ## Remove the build trees
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR)
