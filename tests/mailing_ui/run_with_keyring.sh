#!/bin/sh
# Runs a test program on a session bus of its own with an unlocked
# gnome-keyring whose files live in a temporary folder, so that no real
# keyring is touched.
set -eu
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
exec dbus-run-session -- sh -c '
  printf nexalia-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  NEXALIA_KEYRING_SESSION=1 exec "$@"' sh "$@"
