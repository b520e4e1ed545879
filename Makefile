# Lumivox: the two everyday commands are `make run` and `make test`.

BUILD_DIR  ?= build
BUILD_TYPE ?= Release
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CTEST_ARGS ?=

APP := $(BUILD_DIR)/Lumivox_artefacts/$(BUILD_TYPE)/Standalone/Lumivox

.PHONY: help deps configure build run test bench bench-peer demo screenshot idle-cpu clean

help: ## List the targets
	@grep -E '^[a-z-]+:.*## ' $(MAKEFILE_LIST) | awk -F':.*## ' '{printf "  make %-11s %s\n", $$1, $$2}'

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

test: build ## Build everything and run every test
	cd $(BUILD_DIR) && ctest --output-on-failure --parallel $(JOBS) $(CTEST_ARGS)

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

clean: ## Remove the build tree
	rm -rf $(BUILD_DIR)
