# make run      builds the editor and the viewer if needed and starts the editor
# make test     builds everything and runs every test (unit and end-to-end)
# make bench    builds the programs and benchmarks, runs the benchmarks and
#               writes their figures to docs/BENCH.md
# make install  builds the two programs and installs them under PREFIX
# make key-docs writes the key table of the help's second page into the README
#               and the man page (a test checks that they agree)
#
# run, install and bench need only the programs' own packages; test needs the
# test tools as well (scripts/check-deps.sh names and installs what is missing).
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test bench install deps deps-test clean key-docs

all: build

deps:
	@bash scripts/check-deps.sh run

deps-test:
	@bash scripts/check-deps.sh test

# The first configure; the goals below switch the tests and benchmarks on as they
# need them, and leave them on.
$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target tesseran tesseran-view

run: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target tesseran tesseran-view
	$(BUILD)/tesseran

test: deps-test $(BUILD)/CMakeCache.txt
	cmake -S . -B $(BUILD) -DTESSERAN_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps $(BUILD)/CMakeCache.txt
	cmake -S . -B $(BUILD) -DTESSERAN_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	bash bench/run.sh $(BUILD)

install: build
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD)

key-docs: $(BUILD)/CMakeCache.txt
	cmake -S . -B $(BUILD) -DTESSERAN_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS) --target key_docs
	$(BUILD)/key_docs README.md man/tesseran.1
