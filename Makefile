# Thin driver around CMake. `make` builds, `make test` builds and runs every
# test, `make demo` plays the sample quiz in local mode on this terminal,
# `make install` installs the door, its tools and the door kit (library,
# headers, CMake package and doorkit.pc) under PREFIX, below DESTDIR when
# that is set.
#
# Two builds: the developer's in $(BUILD) (make, make test: every test,
# debug information, warnings are errors) and the user's in
# $(RELEASE_BUILD) (make install, make demo: an optimised build of only
# what is installed or played, no test, warnings stay warnings).
BUILD ?= build
RELEASE_BUILD ?= $(BUILD)-release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
RELEASE_CMAKE_FLAGS ?=
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps deps-build configure release-configure release test install demo demo-telnet bench fuzz fuzz-build stress docs clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

# deps: what the developer's build and its tests, benchmarks, fuzzers and
# docs checks need; deps-build: the smaller list a user's build needs.
deps:
	@scripts/ensure-deps.sh test

deps-build:
	@scripts/ensure-deps.sh build

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

release-configure: deps-build
	@cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DDOOR_TESTS=OFF -DDOOR_WERROR=OFF \
	  $(RELEASE_CMAKE_FLAGS) >/dev/null

release: release-configure
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

install: release
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_BUILD) --prefix "$(PREFIX)"

# Only the door and rafile, which builds the sample node's host files: the
# test suite is not needed to play.
demo: release-configure
	cmake --build $(RELEASE_BUILD) -j $(JOBS) --target quizdoor rafile
	@scripts/demo.sh $(RELEASE_BUILD)

# The same quiz to telnet callers on 127.0.0.1 port 2323 (DEMO_PORT), with
# no BBS behind it, until Ctrl-C.
DEMO_PORT ?= 2323
demo-telnet: release-configure
	cmake --build $(RELEASE_BUILD) -j $(JOBS) --target quizdoor doormon
	@scripts/demo-telnet.sh $(RELEASE_BUILD) $(DEMO_PORT)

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
	rm -rf $(BUILD) $(RELEASE_BUILD) $(BUILD)-bench $(BUILD)-fuzz $(BUILD)-package

# The Debian packages quizdoor and libdoorkit-dev, built in a directory of
# their own; their paths are printed. dpkg-shlibdeps (dpkg-dev) names the
# shared libraries the door depends on.
.PHONY: package
package:
	@EXTRA_PACKAGES=dpkg-dev scripts/ensure-deps.sh build
	@scripts/make-packages.sh $(BUILD)-package $(JOBS)
