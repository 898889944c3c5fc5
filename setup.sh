#!/usr/bin/env bash
# Installs what the project needs (Debian packages), builds it, and then plays
# the game or runs the tests.
#
#   ./setup.sh play     install, build and run the game
#   ./setup.sh test     install, build and run every test
#   ./setup.sh build    install and build only
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang clang-format clang-tidy
  zlib1g-dev libpng-dev libfreetype-dev libfontconfig-dev fonts-liberation2 fonts-dejavu-core
  libsdl2-dev libmpg123-dev libfluidsynth-dev timgm6mb-soundfont
  libgl-dev libglu1-mesa-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  xvfb xauth xdotool x11-apps imagemagick
  libgtest-dev libgmock-dev libbenchmark-dev
)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Builds the release preset: everything, or only the targets named.
build() {
  cmake --preset release >/dev/null
  if [ $# -gt 0 ]; then
    cmake --build --preset release --target "$@"
  else
    cmake --build --preset release
  fi
}

run_tests() {
  export SDL_AUDIODRIVER=dummy
  # Suites that open windows get a virtual display of their own.
  xvfb-run -a -s "-screen 0 1024x768x24" ctest --preset release -j "$(nproc)" "$@"
  run_sanitized_suites
  run_threaded_suites
  run_clang_suites
}

# The decoders and file readers again, under AddressSanitizer and UBSan, and
# the game under random input.
run_sanitized_suites() {
  cmake --preset sanitize >/dev/null
  cmake --build --preset sanitize --target sanitized-suites
  ctest --test-dir build/sanitize -L sanitized -j "$(nproc)" --output-on-failure --no-tests=ignore
  # A minute of random input for the real game; a small quarantine keeps the
  # sanitizer's own memory from reading as growth.
  cmake --build --preset sanitize --target game_soak launch-test
  SDL_AUDIODRIVER=dummy ASAN_OPTIONS=quarantine_size_mb=32 \
    ./build/sanitize/tests/integration/game_soak --seconds 60
}

# The game shell end to end, and its threads, under ThreadSanitizer.
run_threaded_suites() {
  cmake --preset tsan >/dev/null
  cmake --build --preset tsan --target threaded-suites
  ctest --preset tsan -j "$(nproc)" --no-tests=ignore
}

# Everything again built by clang, warnings as errors, and the suites that need
# no display: a second compiler's warnings, and code that only works as one
# compiler happens to build it.
run_clang_suites() {
  cmake --preset clang >/dev/null
  cmake --build --preset clang
  ctest --preset clang -j "$(nproc)" -LE display
}

case "${1:-}" in
  play)
    install_packages
    build zavrosk
    # Run from the project folder, so the saved game (rms.dat) and screenshots
    # survive a fresh build.
    exec ./build/release/apps/zavrosk/zavrosk "${@:2}"
    ;;
  test)
    install_packages
    build
    run_tests "${@:2}"
    ;;
  build)
    install_packages
    build
    ;;
  *)
    echo "usage: $0 play|test|build" >&2
    exit 2
    ;;
esac
