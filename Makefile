# Two commands do all the set-up on a fresh machine: `make run` and `make test`.
JOBS        ?= $(shell nproc)
BUILD_TYPE  ?= RelWithDebInfo
BUILD       ?= build
FUZZ_SECONDS ?= 30
# Seconds one fuzzer input may take before libFuzzer calls it a hang.
FUZZ_TIMEOUT ?= 30

CONFIGURE = cmake -S . -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

.PHONY: deps configure build test test-isa run test-aarch64 sanitize tsan fuzz bench clean

deps:
	@bash scripts/install-deps

configure: deps
	@$(CONFIGURE) -B $(BUILD) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The instruction set levels this processor runs (as the baseband's kernel registries find them).
cpu_has = $(shell grep -qw $(1) /proc/cpuinfo 2>/dev/null && echo yes)
ISA_LEVELS ?= generic \
  $(if $(and $(call cpu_has,avx2),$(call cpu_has,bmi2),$(call cpu_has,fma)),avx2) \
  $(if $(and $(call cpu_has,avx512f),$(call cpu_has,avx512bw),$(call cpu_has,avx512dq),$(call cpu_has,avx512vl)),avx512)

# The baseband tests (the golden hashes of both roads among them) once per level, the kernels
# capped by ZUVEVURIRU_ISA; then the virtual-radio session of `make run` at the generic level.
test-isa: build
	@set -e; for isa in $(ISA_LEVELS); do \
	  echo "test-isa: baseband tests at $$isa"; \
	  ZUVEVURIRU_ISA=$$isa ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -L baseband; \
	done
	@ZUVEVURIRU_ISA=generic $(MAKE) --no-print-directory run

# A short session on the virtual radio that ends by itself: virtualsdr0 sends five HT frames
# through the baseband (its waveforms also written to <build>/run-signals.bbsignals), virtualsdr1
# on the same frequency decodes them and the example plugin prints one line per frame.
# ARGS="..." runs other sentences.
session_args = --plugin-dir $(1)/examples/plugins -d info \
  ';' -i virtualsdr1 --freq 5200 --print-frames \
  ';' -i virtualsdr0 --freq 5200 --preset TR_CBW_20_HT --tx-to-file $(1)/run-signals --send-frames 5 \
  ';' --quit 2
ARGS ?= $(call session_args,$(BUILD))

run: build
	@if [ -x $(BUILD)/app/Zuvevuriru ]; then $(BUILD)/app/Zuvevuriru $(ARGS); \
	else echo "The console program is not built yet; the libraries are."; fi

# The cross build for aarch64 in $(AARCH64_BUILD): Debian's cross compiler, the arm64 libraries
# unpacked into $(AARCH64_BUILD)/sysroot (never installed), every program run under qemu-aarch64.
# Built: the baseband test programs, the console program and the example plugin (with line tables
# only, as the sanitizer builds); run: the baseband tests and the script checks (the fused-product
# check of the aarch64 objects among them), then the session of `make run`, which must decode its
# five frames. CTEST_ARGS="..." adds options of ctest. (A tree configured before keeps its toolchain
# file, which CMake would otherwise call an unused variable at every call.)
AARCH64_BUILD ?= build-aarch64
AARCH64_SYSROOT = $(abspath $(AARCH64_BUILD))/sysroot
test-aarch64: deps
	@bash scripts/install-deps deps-packages-aarch64
	@bash scripts/aarch64-sysroot $(AARCH64_SYSROOT)
	@$(CONFIGURE) -B $(AARCH64_BUILD) --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
	  -DZUV_AARCH64_SYSROOT=$(AARCH64_SYSROOT) -DZUV_BENCH=OFF \
	  -DCMAKE_C_FLAGS_RELWITHDEBINFO='-O2 -g1 -DNDEBUG' -DCMAKE_CXX_FLAGS_RELWITHDEBINFO='-O2 -g1 -DNDEBUG' >/dev/null
	@cmake --build $(AARCH64_BUILD) -j $(JOBS) --target baseband_tests Zuvevuriru example_plugin_txrx
	@ctest --test-dir $(AARCH64_BUILD) --output-on-failure -j $(JOBS) -L 'baseband|scripts' $(CTEST_ARGS)
	@log=$(AARCH64_BUILD)/run.log; status=0; \
	  qemu-aarch64 -L $(AARCH64_SYSROOT) $(AARCH64_BUILD)/app/Zuvevuriru $(call session_args,$(AARCH64_BUILD)) \
	    >$$log 2>&1 || status=$$?; cat $$log; \
	  [ $$status -eq 0 ] || { echo "test-aarch64: the session ended with status $$status"; exit 1; }; \
	  n=$$(grep -c '^\[virtualsdr1\] received HT MCS 0 CBW 20, .* 87 MPDU octets$$' $$log); \
	  [ "$$n" -eq 5 ] || { echo "test-aarch64: the session decoded $$n of its 5 frames"; exit 1; }

# AddressSanitizer and UndefinedBehaviorSanitizer over the test suite.
sanitize: deps
	@$(CONFIGURE) -B build-asan -DZUV_SANITIZE=ON -DZUV_BENCH=OFF >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir build-asan --output-on-failure -j $(JOBS) $(if $(SAN_TESTS),-L '$(SAN_TESTS)')

# ThreadSanitizer over the tests of threaded code, built with the generic kernels alone (as for a
# processor of another architecture), so that this build is also tested.
tsan: deps
	@$(CONFIGURE) -B build-tsan -DZUV_TSAN=ON -DZUV_GENERIC_KERNELS_ONLY=ON -DZUV_BENCH=OFF >/dev/null
	@cmake --build build-tsan -j $(JOBS) $(if $(TSAN_TARGETS),--target $(TSAN_TARGETS))
	@TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure -j $(JOBS) $(if $(TSAN_TESTS),-L '$(TSAN_TESTS)')

# Every libFuzzer target for FUZZ_SECONDS from its seed corpus, all of them at once (each runs on
# one core). An input that runs longer than FUZZ_TIMEOUT seconds fails its fuzzer as a crash does:
# a failing fuzzer prints the lines naming the fault and the input it wrote (build-fuzz/<name>-
# timeout-..., -crash-...), then the end of its log.
fuzz: deps
	@CC=clang CXX=clang++ $(CONFIGURE) -B build-fuzz -DZUV_FUZZ=ON -DZUV_TESTS=OFF -DZUV_BENCH=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzzers
	@set -e; pids=""; names=""; for f in build-fuzz/fuzz/*_fuzz; do \
	  [ -x "$$f" ] || continue; name=$$(basename $$f); \
	  mkdir -p build-fuzz/corpus/$$name; \
	  echo "fuzz: $$name for $(FUZZ_SECONDS)s"; \
	  seeds=""; [ -d fuzz/corpus/$$name ] && seeds=fuzz/corpus/$$name; \
	  flags=""; [ -f fuzz/$$name.flags ] && flags=$$(grep -v '^#' fuzz/$$name.flags); \
	  $$f -max_total_time=$(FUZZ_SECONDS) -timeout=$(FUZZ_TIMEOUT) -artifact_prefix=build-fuzz/$$name- \
	    -print_final_stats=1 $$flags build-fuzz/corpus/$$name $$seeds >build-fuzz/$$name.log 2>&1 & \
	  pids="$$pids $$!"; names="$$names $$name"; \
	done; failed=0; set -- $$names; for pid in $$pids; do \
	  if wait $$pid; then echo "fuzz: $$1 passed"; tail -n 3 build-fuzz/$$1.log; \
	  else echo "fuzz: $$1 FAILED"; \
	    grep -E 'ERROR: libFuzzer|ALARM: working|Test unit written to|^SUMMARY' build-fuzz/$$1.log || true; \
	    tail -n 40 build-fuzz/$$1.log; failed=1; fi; shift; \
	done; exit $$failed

bench: build
	@for b in $(BUILD)/bench/*_bench; do [ -x "$$b" ] && $$b; done; true

clean:
	rm -rf $(BUILD) build-asan build-tsan build-fuzz $(AARCH64_BUILD)
