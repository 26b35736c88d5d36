# Thin driver around CMake. `make` builds, `make test` builds and runs every
# test, `make demo` plays the sample quiz in local mode on this terminal,
# `make install` installs the door kit (library, headers, CMake package and
# doorkit.pc) under PREFIX, below DESTDIR when that is set.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps configure test install demo demo-telnet bench fuzz fuzz-build stress docs clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@scripts/ensure-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Only the door and rafile, which builds the sample node's host files: the
# test suite is not needed to play.
demo: configure
	cmake --build $(BUILD) -j $(JOBS) --target quizdoor rafile
	@scripts/demo.sh $(BUILD)

# The same quiz to telnet callers on 127.0.0.1 port 2323 (DEMO_PORT), with
# no BBS behind it, until Ctrl-C.
DEMO_PORT ?= 2323
demo-telnet: configure
	cmake --build $(BUILD) -j $(JOBS) --target quizdoor doormon
	@scripts/demo-telnet.sh $(BUILD) $(DEMO_PORT)

# The kit's reference for door authors, from its public headers, in
# $(BUILD)/docs/html; an undocumented public name fails it.
docs: deps
	@mkdir -p $(BUILD)/docs
	(cat docs/Doxyfile; echo "OUTPUT_DIRECTORY = $(BUILD)/docs") | doxygen -
	@echo "reference: $(BUILD)/docs/html/index.html"

bench: deps
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DDOOR_BENCH=ON -DDOOR_TESTS=OFF >/dev/null
	cmake --build $(BUILD)-bench -j $(JOBS)
	$(BUILD)-bench/door_bench

# The fuzz targets under AddressSanitizer and UndefinedBehaviorSanitizer,
# each run for FUZZ_SECONDS from its seed corpus.
FUZZ_SECONDS ?= 5
fuzz: fuzz-build
	scripts/run-fuzzers.sh $(BUILD)-fuzz $(FUZZ_SECONDS)

fuzz-build: deps
	CXX=clang++ CC=clang cmake -S . -B $(BUILD)-fuzz -DDOOR_FUZZ=ON -DDOOR_TESTS=OFF -DDOOR_SANITIZE=ON >/dev/null
	cmake --build $(BUILD)-fuzz -j $(JOBS)

# The long runs: a minute of every fuzz target, faults at hundreds of points
# of a call, 32 nodes for ten rounds. The figures go to $(BUILD)/stress-report.txt.
stress: all fuzz-build
	scripts/stress.sh $(BUILD) $(BUILD)-fuzz

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-fuzz

# The Debian packages quizdoor and libdoorkit-dev, built in a directory of
# their own; their paths are printed.
.PHONY: package
package: deps
	@scripts/make-packages.sh $(BUILD)-package $(JOBS)
clean: clean-package
.PHONY: clean-package
clean-package:
	rm -rf $(BUILD)-package
