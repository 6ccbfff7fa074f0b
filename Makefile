# `make` builds the optimised programs into build/; `make test` builds a sanitized
# configuration in build/test/ and runs every test against it.

JOBS ?= $(shell nproc)
# The Node.js that scripts/setup installs when the machine's is too old for the page's
# tools comes first for the page's build and tests.
export PATH := $(CURDIR)/.tools/node/bin:$(PATH)
BUILD := build
TEST_BUILD := build/test

.PHONY: all setup run test bench clean

all: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

setup:
	@bash scripts/setup

run: all
	./$(BUILD)/merovant

test: setup
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMEROVANT_SANITIZE=ON \
		"-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1"
	cmake --build $(TEST_BUILD) -j $(JOBS)
	bash scripts/run-tests $(TEST_BUILD)

bench: all
	./$(BUILD)/merovant_bench
	# The learned reading of the ads on the folds it did not learn from, per part and language.
	./$(BUILD)/merovant-train ad_parts corpus/ads --evaluate 5
	xvfb-run -a -s "-screen 0 1280x1024x24" python3 bench/bridge_load.py --program $(BUILD)/merovant \
		--driver WebKitWebDriver --artifacts $(BUILD)/artifacts/bridge_load
	xvfb-run -a -s "-screen 0 1280x1024x24" python3 bench/applications_scale.py --program $(BUILD)/merovant \
		--driver WebKitWebDriver --artifacts $(BUILD)/artifacts/applications_scale

clean:
	rm -rf $(BUILD)
