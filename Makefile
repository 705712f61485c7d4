# The two commands of the README, each doing all of its own set-up on a
# fresh Debian machine.
#   make demo   installs what is missing, builds, and runs TAV's main job
#   make test   installs what is missing, builds the checked build, runs every
#               test, then the Windows tests under Wine
#   make windows  cross-builds the Windows programs into build-windows/bin
#   make fuzz   builds the libFuzzer harnesses (clang, build-fuzz) and runs
#               each for FUZZ_SECONDS (default 60)
#   make install [PREFIX=/usr/local] [DESTDIR=]   and   make uninstall
#   make deb    builds the Debian package tav_VERSION_ARCH.deb here
#   make windows-zip  builds tav-VERSION-win64.zip here from the Windows build

PREFIX ?= /usr/local
# The real test archives that are not part of the tree (RAR, which no
# Debian main program makes): the shared folder beside the checkout unless
# named; .ci/run names it before it makes its clean copy. The tests that
# need them fail when the folder is missing.
TAV_FIXTURES ?= $(abspath $(CURDIR)/../shared/fixtures)
export TAV_FIXTURES
DESTDIR ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
# The compiler by the g++ package's own name: CMake would else take c++, an
# alternatives link that clang can own as well.
CXX = g++
PACKAGES := $(shell sed 's/#.*//' packages/debian.txt)
WINDOWS_PACKAGES := $(shell sed 's/#.*//' packages/debian-windows.txt)
# The Windows programs are built with the same CMake files and a toolchain.
WINDOWS_CMAKE := -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake

.PHONY: all deps deps-windows install-missing build demo test windows fuzz install uninstall deb windows-zip clean

all: build

# Installs the Debian packages that are missing: with apt-get when run as
# root, otherwise it prints the exact line to run and stops.
deps:
	@$(MAKE) --no-print-directory install-missing LIST="$(PACKAGES)"

# npm fetches 7-Zip for Windows for the Wine tests; Debian's npm only where
# there is no npm command at all (a machine's own Node.js would conflict).
deps-windows:
	@$(MAKE) --no-print-directory install-missing LIST="$(WINDOWS_PACKAGES)"
	@command -v npm > /dev/null 2>&1 || $(MAKE) --no-print-directory install-missing LIST=npm

install-missing:
	@missing=""; \
	for p in $(LIST); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "installing:$$missing"; \
	    DEBIAN_FRONTEND=noninteractive apt-get update -q && \
	    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $$missing; \
	  else \
	    echo "missing Debian packages; run:"; \
	    echo "  sudo apt-get install -y$$missing"; \
	    exit 1; \
	  fi; \
	fi

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=$(CXX) -DTAV_TESTS=OFF -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build build -j $(JOBS)

demo: build
	sh samples/demo.sh build/bin

test: deps deps-windows
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=$(CXX) -DTAV_SANITIZE=ON -DTAV_TESTS=ON
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B build-test-windows $(WINDOWS_CMAKE) -DCMAKE_BUILD_TYPE=Debug -DTAV_TESTS=ON \
	  -DTAV_CONFIGURATION_COMPILER=$(CURDIR)/build-test/bin/tav
	cmake --build build-test-windows -j $(JOBS)
	sh tests/wine/run-tests.sh build-test-windows build-test
	sh tests/package/check_windows_zip.sh build-test-windows

# The configuration is compiled by the tav of the build machine.
windows: build deps-windows
	cmake -S . -B build-windows $(WINDOWS_CMAKE) -DCMAKE_BUILD_TYPE=Release -DTAV_TESTS=OFF \
	  -DTAV_CONFIGURATION_COMPILER=$(CURDIR)/build/bin/tav
	cmake --build build-windows -j $(JOBS)

# The Windows programs and their configuration as make install puts them
# (all in bin/ on Windows), with README-windows.txt in CR LF, in one folder
# of the zip, the programs stripped; the manual pages stay out.
# WINDOWS_BUILD names another cross build and ZIP_DIR another place for the
# zip (the tests use their own).
VERSION = $(shell sed -n 's/^project[(]TAV VERSION \([0-9.]*\)[)]*.*/\1/p' CMakeLists.txt)
WINDOWS_BUILD ?= build-windows
WINDOWS_ZIP = tav-$(VERSION)-win64
ZIP_DIR ?= $(CURDIR)
windows-zip: $(if $(filter build-windows,$(WINDOWS_BUILD)),windows)
	rm -rf $(WINDOWS_BUILD)/zip $(ZIP_DIR)/$(WINDOWS_ZIP).zip
	cmake --install $(WINDOWS_BUILD) --strip --prefix $(CURDIR)/$(WINDOWS_BUILD)/zip/stage > /dev/null
	mkdir -p $(WINDOWS_BUILD)/zip/$(WINDOWS_ZIP)
	cp $(WINDOWS_BUILD)/zip/stage/bin/* $(WINDOWS_BUILD)/zip/$(WINDOWS_ZIP)/
	sed 's/$$/\r/' config/windows/README-windows.txt > $(WINDOWS_BUILD)/zip/$(WINDOWS_ZIP)/README-windows.txt
	cd $(WINDOWS_BUILD)/zip && zip -q -X -r $(abspath $(ZIP_DIR))/$(WINDOWS_ZIP).zip $(WINDOWS_ZIP)
	rm -rf $(WINDOWS_BUILD)/zip
	@echo "built $(ZIP_DIR)/$(WINDOWS_ZIP).zip"

# A build of its own, so that the test build stays as it is.
fuzz: deps
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DTAV_FUZZ=ON -DTAV_TESTS=OFF
	cmake --build build-fuzz -j $(JOBS) --target fuzzers
	sh fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

install: build
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"
	@# whatis and apropos read man's index, which a package's trigger
	@# updates; a plain install does it here.
	@if [ -z "$(DESTDIR)" ] && command -v mandb >/dev/null; then \
	  mandb -q "$(PREFIX)/share/man" || echo "note: mandb could not update the index of $(PREFIX)/share/man"; \
	fi

uninstall:
	cmake -DMANIFEST=build/install_manifest.txt -DDESTDIR="$(DESTDIR)" -P cmake/uninstall.cmake

# The package is built from a copy of the tree in build-deb, so that neither
# the checkout nor its parent directory gets the build's files; tests are
# not run there (nocheck): make test runs them.
DEB_VERSION = $(shell dpkg-parsechangelog -S Version 2>/dev/null)
DEB_ARCH = $(shell dpkg --print-architecture 2>/dev/null)
deb: deps
	rm -rf build-deb && mkdir -p build-deb/tav
	tar -c --exclude='./build*' --exclude=./.git --exclude='./*.deb' --exclude='./*.zip' . | tar -x -C build-deb/tav
	cd build-deb/tav && DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -b --no-sign -j$(JOBS)
	mv build-deb/tav_$(DEB_VERSION)_$(DEB_ARCH).deb .
	rm -rf build-deb
	@echo "built tav_$(DEB_VERSION)_$(DEB_ARCH).deb"

clean:
	rm -rf build build-test build-windows build-test-windows build-fuzz build-deb
