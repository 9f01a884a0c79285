# Two entry points: `make play` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test

.PHONY: play test build build-test bench fuzz deps clean package

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DCORALUNE_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

play: build
	@scripts/play $(RELEASE_DIR)/platform/desktop/coralune

build-test: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DCORALUNE_SANITIZE=ON -DCORALUNE_BENCH=OFF
	cmake --build $(TEST_DIR) -j $(JOBS)

test: build-test
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

# The Debian package of a release build, in build/release.
package: build
	cd $(RELEASE_DIR) && cpack -G DEB

bench: build
	@scripts/bench $(RELEASE_DIR)

fuzz: deps
	@scripts/fuzz

clean:
	rm -rf build
