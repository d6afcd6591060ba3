# Front door of the build: `make test`, `make run`, `make bench`, `make fuzz`.
# Each target installs what it needs first, then configures and builds only what changed.

JOBS        ?= $(shell nproc)
TEST_DIR    := build/test
TSAN_DIR    := build/tsan
RELEASE_DIR := build/release
FUZZ_DIR    := build/fuzz
# Seconds each fuzz target runs in `make fuzz`.
FUZZ_SECONDS ?= 60
# The entry of the game's "Maps" `make run` starts.
MAP ?= 1

.PHONY: deps fuzz-deps test run bench fuzz fuzz-seeds clean

deps:
	@scripts/install-deps

fuzz-deps:
	@scripts/install-deps fuzz

$(TEST_DIR)/build.ninja: | deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DEMBERLAKE_SANITIZE=ON -DEMBERLAKE_WERROR=ON -DEMBERLAKE_VALIDATE=ON -DEMBERLAKE_UNITY=ON

# The thread tests alone, under ThreadSanitizer, with the libraries they link.
$(TSAN_DIR)/build.ninja: | deps
	cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DEMBERLAKE_TSAN=ON -DEMBERLAKE_WERROR=ON -DEMBERLAKE_VALIDATE=ON -DEMBERLAKE_UNITY=ON

# The release tree combines sources as the test trees do; the fuzz tree compiles file by file,
# so a missing include shows there.
$(RELEASE_DIR)/build.ninja: | deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DEMBERLAKE_TESTS=OFF -DEMBERLAKE_BENCH=ON -DEMBERLAKE_UNITY=ON

# libFuzzer needs clang; the libraries get its coverage, the targets its driver.
$(FUZZ_DIR)/build.ninja: | fuzz-deps
	CC=clang-16 CXX=clang++-16 cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DEMBERLAKE_TESTS=OFF -DEMBERLAKE_FUZZ=ON -DEMBERLAKE_WERROR=ON

# Both trees run even when the first fails; either failing fails the target.
test: deps $(TEST_DIR)/build.ninja $(TSAN_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS)
	cmake --build $(TSAN_DIR) -j $(JOBS)
	@failed=""; \
	ctest --test-dir $(TEST_DIR) --output-on-failure -j $(JOBS) || failed="$$failed $(TEST_DIR)"; \
	ctest --test-dir $(TSAN_DIR) --output-on-failure -j $(JOBS) || failed="$$failed $(TSAN_DIR)"; \
	if [ -n "$$failed" ]; then echo "make test: tests failed in$$failed"; exit 1; fi

# The game from the release tree: builds the launcher, writes the sample data into data_pc
# beside it and starts it on the map of entry MAP of the game's "Maps" (1, the play map; 2,
# the CI map). ARGS adds options: make run ARGS="/demo /attract". On the play map W, A, S and
# D or the left stick walk the player, the camera follows it, and Space or the first button
# holds the hose.
run: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target starter sample-data
	$(RELEASE_DIR)/bin/starter /map $(MAP) $(ARGS)

bench: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target run-benchmarks

fuzz: fuzz-deps $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	scripts/run-fuzz $(FUZZ_DIR) $(FUZZ_SECONDS)

# Rewrites the checked-in seeds with the system's own writers.
fuzz-seeds: deps $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS) --target emFuzzSeeds
	$(TEST_DIR)/bin/emFuzzSeeds fuzz/corpus

clean:
	rm -rf build
