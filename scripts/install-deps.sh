#!/usr/bin/env bash
# Installs the build and test tools a fresh Debian machine lacks; does nothing
# when they are all there.
set -euo pipefail
# clang and its runtime libraries (libFuzzer, the sanitizers) build the fuzz
# targets; clang-format checks the style; nlohmann-json3-dev reads the reports'
# JSON back in the tests; Chromium, Node.js and a font lay out and measure the
# report's web page.
packages=(g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev tmux locales clang libclang-rt-14-dev
          clang-format nlohmann-json3-dev chromium nodejs fonts-dejavu-core)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
