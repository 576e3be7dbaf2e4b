# Two commands on a fresh machine: `make demo` and `make test`.
JOBS ?= $(shell nproc)
SCENE ?= examples/hole.json
OUT ?= build/demo.svg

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

bench: deps
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS)
	@for b in build/bench/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf build
