# Shared by scripts/play and scripts/test: loud steps and the one-time set-up.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

# One configuration for every script (warnings are errors, as in CI), so
# running scripts/play after scripts/test rebuilds nothing; DL_WERROR=OFF in
# the environment turns it off.
DL_WERROR="${DL_WERROR:-ON}"

step() { printf '\n==> %s\n' "$*" >&2; CURRENT_STEP="$*"; }
trap 'printf "\n*** FAILED during: %s\n" "${CURRENT_STEP:-start-up}" >&2' ERR

# Installs the Debian packages of tools/debian-packages.txt that are missing.
install_packages() {
  step "checking Debian packages"
  local wanted missing=()
  wanted=$(grep -v -e '^#' -e '^$' tools/debian-packages.txt)
  for p in $wanted; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    step "installing ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# build_preset PRESET [TARGET...]
build_preset() {
  local preset=$1; shift
  step "configuring preset $preset"
  cmake --preset "$preset" -DDL_WERROR="$DL_WERROR" >/dev/null
  step "building preset $preset"
  if [ $# -gt 0 ]; then
    cmake --build --preset "$preset" -j"$(nproc)" --target "$@"
  else
    cmake --build --preset "$preset" -j"$(nproc)"
  fi
}
