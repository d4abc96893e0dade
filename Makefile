# The two commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
# `make test` builds and runs every test a second time here, under AddressSanitizer and
# UndefinedBehaviorSanitizer; the build-time tools run sanitized too. The first report fails.
# -O1 with line tables only: quicker to build, and reports still point at source lines.
SANITIZE_DIR ?= build-asan
JOBS ?= 2
PROGRAM := $(BUILD_DIR)/medium/vellora/vellora
SANITIZER_ENV := ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: run test build sanitized deps deb clean

deps:
	@scripts/install-deps.sh

build: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
		cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo; fi
	@cmake --build $(BUILD_DIR) -j $(JOBS)

sanitized: deps
	@if [ ! -f $(SANITIZE_DIR)/build.ninja ]; then \
		cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
			-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DVELLORA_SANITIZE=ON \
			-DVELLORA_BENCH=OFF; fi
	@$(SANITIZER_ENV) cmake --build $(SANITIZE_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory sanitized
	@cd $(SANITIZE_DIR) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# The Debian package, built by CPack from the plain build into build/.
deb: build
	@cd $(BUILD_DIR) && cpack -G DEB

run: build
	@scripts/run.sh $(PROGRAM)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
