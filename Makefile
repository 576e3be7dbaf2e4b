# Two commands on a fresh machine: `make demo` and `make test`.
JOBS ?= $(shell nproc)
SCENE ?= examples/hole.json
OUT ?= build/demo.svg
# Seconds each fuzz target runs under `make fuzz`; FUZZ_TARGETS picks some.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= gpc bytes scene renderer

.PHONY: all deps build asan test demo bench fuzz clean

all: build

deps:
	@scripts/install-deps

build: deps
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)

asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

test: build asan
	ctest --preset default -j $(JOBS)
	ctest --preset asan -j $(JOBS)

demo: build
	build/default/tools/kvclip $(SCENE) $(OUT)
	@echo "demo: picture written to $(OUT)"

bench:
	@scripts/install-deps --bench
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS)
	@for b in build/bench/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# Builds the libFuzzer targets with clang (a project of its own in fuzz/) and
# runs each from its seed corpus; crashes land in fuzz/regressions/<target>/,
# which `make test` replays.
fuzz: deps
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_TARGETS="$(FUZZ_TARGETS)" JOBS=$(JOBS) fuzz/run.sh

clean:
	rm -rf build
