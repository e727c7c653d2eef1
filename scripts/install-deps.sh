#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Vorlix need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake ninja-build pkg-config \
  qt6-base-dev qt6-base-dev-tools libqt6test6 libgl-dev \
  libpugixml-dev libsecret-1-dev libglib2.0-dev gettext \
  libgtest-dev libgmock-dev libssl-dev \
  vsftpd python3 python3-pyftpdlib python3-openssl \
  clang libclang-rt-14-dev \
  gnome-keyring dbus dbus-x11 libglib2.0-bin \
  curl lftp fonts-dejavu-core ccache util-linux \
  xvfb python3-pyatspi python3-gi at-spi2-core >/dev/null
