#!/usr/bin/env bash
# Builds the Debian package of the configurator, fls-cli and fls-sim:
#
#   scripts/package.sh            -> build-package/fls-configurator_<version>_<arch>.deb
#
# A Release build in PACKAGE_BUILD_DIR (default build-package) of the three programs and
# what the package installs beside them (catalogue, icons, manual pages), then cpack -G DEB
# (dependencies by dpkg-shlibdeps) and lintian. Prints the package's path and size.
# FLS_PACKAGE_MAINTAINER="Name <address>" sets the Maintainer field.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

BUILD_DIR=${PACKAGE_BUILD_DIR:-build-package}
# Debian's usual hardening: checked buffer functions, read-only relocations bound at start.
CONFIG=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS=-D_FORTIFY_SOURCE=2 -fstack-protector-strong"
        "-DCMAKE_EXE_LINKER_FLAGS=-Wl,-z,relro,-z,now")
[ -n "${FLS_PACKAGE_MAINTAINER:-}" ] && CONFIG+=("-DFLS_PACKAGE_MAINTAINER=$FLS_PACKAGE_MAINTAINER")
command -v ccache >/dev/null && CONFIG+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$BUILD_DIR" "${CONFIG[@]}" >/dev/null
# Only what is installed; the tests and benchmarks are not built here. The compiler's
# output is kept in build.log and shown when the build fails.
echo "building in $BUILD_DIR (log: $BUILD_DIR/build.log)"
cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}" --target fls_package_parts >"$BUILD_DIR/build.log" 2>&1 \
  || { tail -n 60 "$BUILD_DIR/build.log" >&2; exit 1; }

(cd "$BUILD_DIR" && cpack -G DEB >cpack.log 2>&1) || { cat "$BUILD_DIR/cpack.log" >&2; exit 1; }
deb=$(ls -t "$BUILD_DIR"/fls-configurator_*.deb | head -n1)

said=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' || true)
echo "lintian: ${said:-nothing to say}"
echo "$(realpath "$deb") $(du -h "$deb" | cut -f1)"
