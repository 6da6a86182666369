#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only those missing),
# or, given package names, those packages (only those missing).
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-tools-dev qt6-tools-dev-tools qt6-translations-l10n
  libgl-dev libsqlcipher-dev sqlcipher libicu-dev libjpeg-dev libcurl4-openssl-dev
  libxlsxwriter-dev libfreexl-dev libzip-dev libsimpleini-dev
  googletest libgtest-dev libgmock-dev
  fonts-noto-cjk xvfb imagemagick poppler-utils python3 python3-aiosmtpd python3-openpyxl python3-xlwt
  qtkeychain-qt6-dev openssl gnome-keyring dbus-daemon
)
[ $# -eq 0 ] || PACKAGES=("$@")
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
