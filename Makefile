# Entry points: `make demo` and `make test` each install what is missing,
# configure and build before they run. `make install PREFIX=<dir>` installs
# the tool, the libraries, their headers and the CMake package (default
# prefix /usr/local).

JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
TEST_DIR   := build/test
REL_DIR    := build/release
BENCH_DIR  := build/bench
# What building and running the tool needs, and all that `make demo` and
# `make install` install.
BUILD_PACKAGES := cmake g++ make libfltk1.3-dev flex libfl-dev bison
# The real consumers of the generated texts: every writer's output is compiled,
# simulated or typeset by them in the tests.
CONSUMERS  := gcc-avr avr-libc arduino-core-avr mono-mcs mono-runtime ghdl libsystemc-dev \
              berkeley-abc yosys texlive-latex-base texlive-latex-recommended \
              texlive-lang-french texlive-fonts-recommended qpdf poppler-utils ghostscript
# The tests add GoogleTest, an X server for the windows, a window manager for
# the panels' placement under title bars, ps for the memory probe and the
# consumers.
PACKAGES   := $(BUILD_PACKAGES) libgtest-dev xvfb xauth openbox procps $(CONSUMERS)
BENCH_PACKAGES := libbdd-dev time
# AFL++ on the tool and libFuzzer (clang) on the expression parser.
FUZZ_PACKAGES := afl++ clang libclang-rt-14-dev
FUZZ_DIR   := build/fuzz
FUZZ_SECONDS ?= 600
DEMO_CIRCUIT ?= counter
DEMO_DIAMETER ?= 3
PREFIX     ?= /usr/local

SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: all build-deps deps bench-deps test demo install bench clean fuzz-deps fuzz

all: demo

define install_missing
	@missing=""; for p in $(1); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing packages:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi
endef

build-deps:
	$(call install_missing,$(BUILD_PACKAGES))

deps:
	$(call install_missing,$(PACKAGES))

bench-deps: deps
	$(call install_missing,$(BENCH_PACKAGES))

# The run provides the display, openbox and ps, so a test that lacks them
# fails rather than skips. The window tests take the X server one at a time
# and it often has no client between two of them: -noreset keeps it from
# resetting then, when it would drop the next test's connection and leave
# that test without a display.
test: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DTREKGEN_SANITIZE=ON -DTREKGEN_TESTS=ON
	cmake --build $(TEST_DIR) -j$(JOBS)
	cd $(TEST_DIR) && TREKGEN_TEST_REQUIRED="display openbox ps" \
	  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
	  ctest --output-on-failure -j$(JOBS) --timeout 600

demo: build-deps
	cmake -S . -B $(REL_DIR) -DCMAKE_BUILD_TYPE=Release -DTREKGEN_TESTS=OFF
	cmake --build $(REL_DIR) -j$(JOBS)
	@if [ -x $(REL_DIR)/tool/trekgen ]; then \
	  mkdir -p build/demo && cp examples/$(DEMO_CIRCUIT).blif build/demo/ && cd build/demo && \
	  echo "$$ trekgen $(DEMO_CIRCUIT) $(DEMO_DIAMETER) -state" && \
	  env -u DISPLAY $(CURDIR)/$(REL_DIR)/tool/trekgen $(DEMO_CIRCUIT) $(DEMO_DIAMETER) -state 2>trace.txt && \
	  echo "(the exploration trace is in build/demo/trace.txt)"; \
	else \
	  echo "The library built; the trekgen command-line tool is not built yet."; \
	fi

install: build-deps
	cmake -S . -B $(REL_DIR) -DCMAKE_BUILD_TYPE=Release -DTREKGEN_TESTS=OFF
	cmake --build $(REL_DIR) -j$(JOBS)
	cmake --install $(REL_DIR) --prefix $(PREFIX)

bench: bench-deps
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DTREKGEN_TESTS=OFF -DTREKGEN_BENCH=ON
	cmake --build $(BENCH_DIR) -j$(JOBS)
	@if [ -f $(BENCH_DIR)/bench/run.sh ]; then sh $(BENCH_DIR)/bench/run.sh; else echo "No benchmark yet."; fi

fuzz-deps: deps
	$(call install_missing,$(FUZZ_PACKAGES))

# make fuzz FUZZ_SECONDS=<n>: both targets side by side for n seconds each.
fuzz: fuzz-deps
	CC=afl-clang-fast CXX=afl-clang-fast++ cmake -S . -B $(FUZZ_DIR)/afl \
	  -DCMAKE_BUILD_TYPE=Release -DTREKGEN_TESTS=OFF
	cmake --build $(FUZZ_DIR)/afl -j$(JOBS) --target trekgen
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR)/lib -DCMAKE_BUILD_TYPE=Debug -DTREKGEN_TESTS=OFF \
	  -DCMAKE_CXX_FLAGS="-O1 -fsanitize=fuzzer-no-link,address,undefined"
	cmake --build $(FUZZ_DIR)/lib -j$(JOBS) --target trekgen_bdd
	clang++ -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -I. \
	  tests/fuzz/parse_exp_fuzz.cpp $(FUZZ_DIR)/lib/bdd/libtrekgen_bdd.a \
	  $(FUZZ_DIR)/lib/utilities/libtrekgen_utilities.a -o $(FUZZ_DIR)/parse_exp_fuzz
	rm -rf $(FUZZ_DIR)/out
	sh tests/fuzz/run.sh $(FUZZ_SECONDS) $(CURDIR)/$(FUZZ_DIR)/afl/tool/trekgen \
	  $(CURDIR)/$(FUZZ_DIR)/parse_exp_fuzz $(CURDIR)/$(FUZZ_DIR)/out

clean:
	rm -rf build
