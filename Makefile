# Entry points: `make run` and `make test` set everything up on a fresh Debian
# machine; `make check` (what CI runs) is `make test` and then the sanitizer
# runs.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
WERROR := $(if $(CI),ON,OFF)

.PHONY: all deps configure build run test check sanitize unit e2e fuzz bench package format clean

all: build

deps:
	@./scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DLUMORA_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@./scripts/run-kiosk $(BUILD_DIR)/bundle/bin/lumora $(ARGS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 600

check: test
	@$(MAKE) --no-print-directory sanitize

# The sanitizer runs: the unit and end-to-end tests (but those
# labelled "not_asan") under AddressSanitizer + UndefinedBehaviorSanitizer, the
# unit tests under ThreadSanitizer. setarch -R turns off address-space
# randomisation, whose wider ranges on some newer kernels ThreadSanitizer's fixed
# memory layout cannot take.
ASAN_DIR ?= build-asan
TSAN_DIR ?= build-tsan
sanitize: deps
	@cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DLUMORA_WERROR=$(WERROR) -DLUMORA_SANITIZE=address,undefined >/dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS)
	@cd $(ASAN_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 900 -L 'unit|e2e' -LE not_asan
	@cmake -S . -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DLUMORA_WERROR=$(WERROR) -DLUMORA_SANITIZE=thread >/dev/null
	@cmake --build $(TSAN_DIR) -j $(JOBS) --target unit_tests
	@cd $(TSAN_DIR) && setarch -R ctest --output-on-failure -j $(JOBS) --timeout 900 -L unit

unit: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) -L unit

e2e: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -L e2e

# libFuzzer runs of the parsers of outside input, FUZZ_SECONDS each, in
# their own clang build (tests/fuzz/run-fuzzers).
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz:
	@./scripts/install-deps --fuzz
	@FUZZ_SECONDS=$(FUZZ_SECONDS) WERROR=$(WERROR) JOBS=$(JOBS) ./tests/fuzz/run-fuzzers $(FUZZ_DIR)

bench: build
	@./scripts/install-deps --bench
	@./bench/run-benchmarks $(BUILD_DIR)

# The package is the release build, without the run-time checks that the
# test build keeps.
RELEASE_DIR ?= build-release
package: deps
	@cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DLUMORA_WERROR=$(WERROR) >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS) --target package

format:
	@git ls-files '*.cc' '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD_DIR)
