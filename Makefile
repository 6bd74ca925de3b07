# Each target installs the Debian packages that it lacks, and builds under build/.

SANITIZERS := address,undefined,float-cast-overflow,integer-divide-by-zero
FUZZ_SECONDS ?= 5

# $(call build,folder,cmake options,targets)
define build
	cmake -S . -B build/$(1) -G Ninja --log-level=WARNING -DCMAKE_BUILD_TYPE=Release -DQUELMAR_WERROR=ON $(2)
	cmake --build build/$(1) $(if $(3),--target $(3))
endef
CLANG := -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
CHECKED := $(CLANG) -DCMAKE_CXX_FLAGS_RELEASE="-O1 -gline-tables-only" -DQUELMAR_TESTS=ON -DQUELMAR_PARAMDB=ON
CTEST := ctest --output-on-failure --no-tests=error --parallel $(shell nproc) --test-dir

.PHONY: demo test bench test-arm same-numbers sanitized test-sanitizers test-threads fuzz lint format clean
.NOTPARALLEL:

demo:
	scripts/install-packages.sh build
	$(call build,native,,quelmar_demo)
	build/native/examples/quelmar_demo

test:
	scripts/install-packages.sh build test
	$(call build,native,-DQUELMAR_TESTS=ON -DQUELMAR_PARAMDB=ON)
	$(CTEST) build/native

bench:
	scripts/install-packages.sh build bench
	$(call build,native,-DQUELMAR_BENCH=ON,quelmar_bench)
	build/native/bench/quelmar_bench $(BENCH_FLAGS)

test-arm:
	scripts/install-packages.sh build test arm
	$(call build,arm,--toolchain cmake/aarch64.cmake -DQUELMAR_TESTS=ON)
	$(CTEST) build/arm

# The same frames give the same bytes with g++, with clang and on ARM.
same-numbers: test test-arm
	scripts/install-packages.sh clang
	$(call build,clang,$(CLANG) -DQUELMAR_TESTS=ON,record_frames)
	$(CTEST) build/clang -R record_frames
	cmp build/native/tests/frames.bin build/clang/tests/frames.bin
	cmp build/native/tests/frames.bin build/arm/tests/frames.bin

sanitized:
	scripts/install-packages.sh build test clang
	$(call build,sanitized,$(CHECKED) -DQUELMAR_FUZZ=ON -DQUELMAR_SANITIZE=$(SANITIZERS))

test-sanitizers: sanitized
	$(CTEST) build/sanitized

fuzz: sanitized
	scripts/fuzz.sh build/sanitized/fuzz $(FUZZ_SECONDS)

test-threads:
	scripts/install-packages.sh build test clang
	$(call build,threads,$(CHECKED) -DQUELMAR_SANITIZE=thread,interface_tests pvault_tests)
	GTEST_FILTER='*Threads*' $(CTEST) build/threads -R 'interface|pvault'

lint:
	scripts/install-packages.sh build test bench clang lint
	cmake -S . -B build/lint -G Ninja --log-level=WARNING $(CLANG) -DQUELMAR_PARAMDB=ON -DQUELMAR_BENCH=ON
	scripts/lint.sh build/lint

format:
	scripts/install-packages.sh lint
	git ls-files '*.h' '*.c' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
