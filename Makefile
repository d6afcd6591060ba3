# Front door of the build: `make test`, `make bench` (and `make run` once the launcher exists).
# Each target installs what it needs first, then configures and builds only what changed.

JOBS        ?= $(shell nproc)
TEST_DIR    := build/test
RELEASE_DIR := build/release

.PHONY: deps test bench clean

deps:
	@scripts/install-deps

$(TEST_DIR)/build.ninja: | deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DEMBERLAKE_SANITIZE=ON -DEMBERLAKE_WERROR=ON -DEMBERLAKE_VALIDATE=ON

$(RELEASE_DIR)/build.ninja: | deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DEMBERLAKE_TESTS=OFF -DEMBERLAKE_BENCH=ON

test: deps $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS)
	ctest --test-dir $(TEST_DIR) --output-on-failure -j $(JOBS)

bench: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target run-benchmarks

clean:
	rm -rf build
