# The two commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= 2
PROGRAM := $(BUILD_DIR)/medium/vellora/vellora

.PHONY: run test build deps clean

deps:
	@scripts/install-deps.sh

build: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
		cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo; fi
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

run: build
	@scripts/run.sh $(PROGRAM)

clean:
	rm -rf $(BUILD_DIR)
