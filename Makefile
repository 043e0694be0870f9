# The two commands of the README:
#   make run   installs what is missing, builds, and runs the game on the demo project
#   make test  installs what is missing, builds (build-test/), and runs every test (CTest)
# Optional: SANITIZE=address,undefined or SANITIZE=thread builds into its own folder.

BUILD_TYPE ?= RelWithDebInfo
SANITIZE   ?=
JOBS       ?= $(shell nproc)
BUILD_DIR  ?= build$(if $(SANITIZE),-$(subst $(comma),-,$(SANITIZE)))
# The tests build into a folder of their own at the Test build type (-Og, line
# tables): a test run starts thousands of short processes and gains nothing
# from -O2, which took two fifths more compile time (see the README's build time
# budget). `make run` and `make bench` keep BUILD_TYPE in BUILD_DIR.
TEST_BUILD_TYPE ?= Test
TEST_DIR   ?= build-test$(if $(SANITIZE),-$(subst $(comma),-,$(SANITIZE)))

comma := ,
CCACHE := $(shell command -v ccache 2>/dev/null)
CMAKE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DOX_SANITIZE=$(SANITIZE) \
               $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE) -DCMAKE_C_COMPILER_LAUNCHER=$(CCACHE))

.PHONY: all deps configure build run test fuzz-regression fuzz-targets bench format clean

all: build

deps:
	bash scripts/install-deps

# Configured once; Ninja re-runs CMake by itself when a CMakeLists changes.
$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

configure: deps
	$(MAKE) $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The demo project from its folders; PACKAGED=1 runs it from its ".vlq"
# packages alone. Without a display it runs headless for a while and says so.
run: build
	cd $(BUILD_DIR)/GameApp$(if $(PACKAGED),/Packaged) && OX_LOG_CONFIG="+stdout" ./GameApp

test: deps
	$(MAKE) build BUILD_DIR=$(TEST_DIR) BUILD_TYPE=$(TEST_BUILD_TYPE)
	ctest --test-dir $(TEST_DIR) --output-on-failure -j $(JOBS)
	$(MAKE) fuzz-regression

# The loaders' fuzz targets replay their seed corpora once under AddressSanitizer
# and UndefinedBehaviorSanitizer (clang, libFuzzer; only the libraries they need),
# all in one executable (FuzzReplay); fuzz-targets builds each target's own
# executable for fuzzing campaigns (build-fuzz/fuzz/Fuzz<Name>).
build-fuzz/build.ninja:
	cmake --preset fuzz $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE) -DCMAKE_C_COMPILER_LAUNCHER=$(CCACHE))

fuzz-regression: deps
	$(MAKE) build-fuzz/build.ninja
	cmake --build build-fuzz -j $(JOBS)
	ctest --test-dir build-fuzz --output-on-failure -j $(JOBS)

fuzz-targets: deps
	$(MAKE) build-fuzz/build.ninja
	cmake --build build-fuzz -j $(JOBS) --target fuzz-targets

bench: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target bench
	@echo "Benchmarks are in $(BUILD_DIR)/bench/"

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build build-*
