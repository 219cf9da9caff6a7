# Front door of the build. Everything a fresh Debian 12 machine needs is
# installed by `make deps` (apt-get, as root or through sudo).
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS  ?= 1
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
# The main build uses clang: it compiles the tests (unoptimised, most of the
# tree) in about 40 % less time than GCC and the engine in slightly less.
# The sanitizer build keeps GCC, so the tree is built by both.
COMPILERS  ?= -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
# The tree builds free of warnings under both compilers, and the builds made
# here keep it so; WERROR=OFF configures a build that only reports them.
WERROR     ?= ON

.PHONY: all deps fuzz-deps configure build test test-order tiled-soak update-soak transfer-soak \
	physics-soak save-soak \
	json-plays events-soak release-soak room room-costs asan fuzz bench run install clean

all: build

deps:
	@tools/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(COMPILERS) -DMOSAIC_WERROR=$(WERROR) $(CMAKE_ARGS)

configure: $(BUILD)/build.ninja

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

# ctest hands out eight slots per core (tests/CMakeLists.txt gives each test
# its measured share of a core: a busy one all eight, one waiting on its
# peers one or two), and runs as many tests at once as there are slots. Half
# a core's slots more: without them a few waiting tests, which take little
# of a core, left no room for a busy one and a core idle beside them (a
# whole core's more starved the real-time ones on two cores).
TEST_SLOTS = $(shell echo $$((8 * $(JOBS) + 4)))
TEST_RESOURCES = $(abspath $(BUILD))/test-cores.json
test: build
	@printf '{"version": {"major": 1, "minor": 0}, "local": [{"cpus": [{"id": "0", "slots": %s}]}]}\n' \
	  $(TEST_SLOTS) > $(TEST_RESOURCES)
	ctest --test-dir $(BUILD) --output-on-failure -j $(TEST_SLOTS) --resource-spec-file $(TEST_RESOURCES)

# Every test binary run whole and under shuffle seeds (a case must pass
# whatever ran before it in its process), JOBS binaries at a time: the seeds
# of tools/test-order-seeds.txt (each that found an order fault) and four
# drawn for the run, printed, unless ORDER_SEEDS names them; the logs are in
# $(BUILD)/test-order/.
ORDER_SEEDS ?=
test-order: build
	tools/run-test-order.sh $(BUILD) $(JOBS) $(ORDER_SEEDS)

# SEEDS generated Tiled maps (from seed SEEDS_FROM), saved by Tiled and drawn
# by tessaro and tmxrasterizer; each seed that fails is kept as a fixture in
# tests/fixtures/tmx/generated/. Needs Debian's tiled.
tiled-soak: SEEDS ?= 500
tiled-soak: SEEDS_FROM ?= 1
tiled-soak: build
	python3 -S tests/shell/check_generated_tiled_maps.py $(BUILD)/tessaro samples/demo \
	  tests/fixtures/tmx/generated $(BUILD)/tests/tmp/tiled-soak --count $(SEEDS) --first $(SEEDS_FROM) \
	  --jobs $(JOBS) --record

# SEEDS generated 2D physics programs (from seed SEEDS_FROM) played by
# tessaro and by the Chipmunk oracle; a failing seed is added to the CTest
# table in tests/physics2d/seeds.txt. Then as many 3D programs against the
# Bullet oracle; a failing one prints its seed for the table of
# tests/shell/check_physics3d_programs.py.
physics-soak: SEEDS ?= 200
physics-soak: SEEDS_FROM ?= 1000
physics-soak: build
	python3 -S tests/physics2d/gen_physics2d.py $(BUILD)/tessaro $(BUILD)/tests/physics2d_oracle \
	  $(BUILD)/tests/tmp/physics-soak --count $(SEEDS) --first $(SEEDS_FROM) \
	  --record tests/physics2d/seeds.txt --runner $(BUILD)/tests/mosaic_js_runner
	python3 -S tests/shell/check_physics3d_programs.py $(BUILD)/tessaro samples/demo \
	  $(BUILD)/tests/physics3d_oracle $(BUILD)/tests/mosaic_js_runner \
	  $(BUILD)/tests/tmp/physics3d-soak $(SEEDS) $(SEEDS_FROM)

# Every kind a script makes, and every bound class's makings, grown to the
# engine's line under 1, 2 and 4 GB of address space and a thread limit and
# in memory groups, $(JOBS) games at once (the test run plays a short table);
# the script heap grown in every shape, and in 300 seeded ones in a room.
room: build
	python3 -S tests/shell/check_room.py $(BUILD)/tessaro samples/demo --jobs=$(JOBS) \
	  $(BUILD)/tests/tmp/room-all
	$(WALK_MAKINGS) makings_refused_at_each_charge.js
	$(WALK_MAKINGS) makings_out_of_memory_at_each_allocation.js
	python3 -S tests/shell/check_script_heap_shapes.py $(BUILD)/tessaro samples/demo \
	  $(BUILD)/tests/tmp/heap-shapes --plays 20 --rooms 1000000,2000000,4000000 --jobs $(JOBS)
	MOSAIC_HEAP_SHAPE_SEEDS=300 $(BUILD)/tests/test_scripting --gtest_filter='ScriptHeapShapes.*'

# The failure walks of every bound class's makings whole: each argument set
# a making makes an object of, its k-th charge refused and its k-th
# allocation failing (the test run walks the first set of each).
WALK_MAKINGS = $(BUILD)/tests/mosaic_js_runner --root $(CURDIR)/tests/js \
  --writable $(abspath $(BUILD))/tests/tmp/room-walk --global everyForm=1

# Every kind's making, frames and removal timed at three sizes a factor of
# ten apart (the test run times a short table): a cost that grows faster
# than the count fails its row.
room-costs: build
	python3 -S tests/shell/room_costs.py $(BUILD)/tessaro samples/demo \
	  $(BUILD)/tests/tmp/room-costs-all

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMOSAIC_SANITIZE=ON \
	  -DMOSAIC_BENCHMARKS=OFF -DMOSAIC_WERROR=$(WERROR) $(CMAKE_ARGS)

# intercept_tls_get_addr=0: GCC 12's runtime takes a dynamic TLS block that
# happens to start 16 bytes past a page for the block of glibc 2.19 and reads
# its start and size from the 16 bytes before it, which with glibc 2.36 are
# another allocation's header; the leak check at exit then scans that garbage
# range ("Tracer caught signal 11" after "DTLS 19 at 0x18d6-0x8000029d8") in
# whichever binary's libraries were so placed. glibc 2.36 takes those blocks
# from malloc, so without the interception the leak check still reaches them
# as allocations through each thread's TLS vector.
asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -E '^install\.'

# Every parser's libFuzzer harness (tests/fuzz/), built with clang and the
# sanitizers in $(FUZZ_BUILD)/, run FUZZ_SECONDS each from its seed fixtures;
# fails on any finding.
$(FUZZ_BUILD)/build.ninja:
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DMOSAIC_FUZZ=ON \
	  -DMOSAIC_TESTS=OFF -DMOSAIC_BENCHMARKS=OFF $(CMAKE_ARGS)

fuzz-deps: deps
	@tools/install-deps.sh tools/debian-packages-fuzz.txt

fuzz: fuzz-deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_harnesses
	tools/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

# Long seeded histories of hot updates (publishes, kills, a full disk),
# SEEDS of them from 1000 on, SOAK_JOBS at a time: a failing seed prints
# itself and how to replay it.
update-soak: SEEDS ?= 20
update-soak: SOAK_JOBS ?= 2
update-soak: build
	python3 -S tests/shell/check_update_history.py $(BUILD)/tessaro samples/demo tests/network/peers \
		$(BUILD)/tests/tmp/update-soak --count $(SEEDS) --soak --jobs $(SOAK_JOBS)

# Seeded patterns of saves (rates, sizes, kills, a disk that fills, the
# folder read-only, damaged or replaced, a second writer), SEEDS of them
# from SEEDS_FROM on: a failing seed prints itself and how to replay it.
save-soak: SEEDS ?= 20
save-soak: SEEDS_FROM ?= 100
save-soak: build
	python3 -S tests/shell/check_save_patterns.py $(BUILD)/tessaro samples/demo \
		$(BUILD)/tests/tmp/save-soak --count $(SEEDS) --first $(SEEDS_FROM)

# Seeded schedules of transfers over every road (XHRs, images, socket.io,
# WebSockets, links to a live socket.io peer that goes silent, XHRs sent
# again from each of their handlers, objects re-used, abort storms) against
# loopback peers and crowds of other hosts, SEEDS of them from SEEDS_FROM
# on: a
# failing seed prints itself and how to replay it.
transfer-soak: SEEDS ?= 50
transfer-soak: SEEDS_FROM ?= 100
transfer-soak: build
	python3 -S tests/shell/check_transfer_schedule.py $(BUILD)/tessaro samples/demo tests/network/peers \
		--npm $(BUILD)/tests/npm $(BUILD)/tests/tmp/transfer-soak --count $(SEEDS) --first $(SEEDS_FROM)

# The largest answers a game's server may send, played through tessaro under
# 3 and 4 GB of address space: JSON answers of millions of items parsed
# within seconds or refused within one, and 20 bodies of 536,870,000 bytes
# at once (a few minutes, a few GB of memory).
json-plays: build
	python3 -S tests/shell/check_json_answers.py $(BUILD)/tessaro $(BUILD)/tests/tmp/json-plays

# Seeded release histories of a game whose files refer to each other, each
# update played and drawn as the same release unpacked whole draws it (after
# restartGame and in a new process).
release-soak: SEEDS ?= 20
release-soak: PUBLISHES ?= 5
release-soak: build
	python3 -S tests/shell/check_release_history.py $(BUILD)/tessaro samples/demo tests/network/peers \
		$(BUILD)/tests/tmp/release-soak --count $(SEEDS) --publishes $(PUBLISHES)

# Seeded schedules of transitions, updates, hide and show and input in a
# window, each checked against every event its listeners must hear.
events-soak: SEEDS ?= 20
events-soak: build
	python3 -S tests/shell/check_transition_events.py $(BUILD)/tessaro samples/demo tests/network/peers \
		$(BUILD)/tests/tmp/events-soak --count $(SEEDS) --first 100

bench: build
	cmake --build $(BUILD) --target benchmarks -j $(JOBS)
	@for b in $(BUILD)/benchmarks/bench_*; do echo "== $$b"; $$b; done

# The demo: in a window when a display exists, else headless for RUN_FRAMES
# frames (60 a second) with a capture every second in $(RUN_OUT)/captures/.
RUN_OUT    ?= out
RUN_FRAMES ?= 300
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "Playing the demo in a window; close it to quit."; \
	  $(BUILD)/tessaro --resources samples/demo; \
	else \
	  rm -rf $(RUN_OUT)/captures && \
	  $(BUILD)/tessaro --resources samples/demo --writable $(RUN_OUT)/writable --headless \
	    --frames $(RUN_FRAMES) --fixed-step --capture-every 60 --capture-dir $(RUN_OUT)/captures && \
	  echo "No display: the demo ran $(RUN_FRAMES) frames headless; its captures are in $$(cd $(RUN_OUT)/captures && pwd)/"; \
	fi

install: build
	cmake --install $(BUILD) --prefix $(or $(PREFIX),/usr/local)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
