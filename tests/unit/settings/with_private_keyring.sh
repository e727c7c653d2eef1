#!/bin/sh
# Runs a command inside a private D-Bus session bus with its own unlocked
# gnome-keyring-daemon, in a throw-away home directory, and stops both
# afterwards. The user's own session and keyring are never touched.
# With --stalled first, the Secret Service is one that takes every call and
# never answers (stalled_secret_service.py); the calls it received are
# logged in the file named by VORLIX_TEST_KEYRING_CALLS.
set -u

stalled=""
if [ "${1:-}" = "--stalled" ]; then
    stalled=1
    shift
fi
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/vorlix-keyring.XXXXXX") || exit 1
bus_pid=""
keyring_pid=""

stop() {
    [ -n "$keyring_pid" ] && kill "$keyring_pid" 2>/dev/null
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
    [ -n "$keyring_pid" ] && wait "$keyring_pid" 2>/dev/null
    [ -n "$bus_pid" ] && wait "$bus_pid" 2>/dev/null
    rm -rf "$work"
}
trap stop EXIT
trap 'exit 130' INT TERM

export HOME="$work/home"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset GNOME_KEYRING_CONTROL SSH_AUTH_SOCK DISPLAY WAYLAND_DISPLAY

# A session bus without service activation: only the daemon started below
# can answer as the Secret Service.
cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
# Started as our own child, so that it is reaped when stopped.
dbus-daemon --config-file="$work/bus.conf" --nofork --print-address=3 3>"$work/address" 2>"$work/bus.log" &
bus_pid=$!
tries=0
until [ -s "$work/address" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$bus_pid" 2>/dev/null; then
        echo "dbus-daemon did not start" >&2
        exit 1
    fi
    sleep 0.05
done
DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p "$work/address")
export DBUS_SESSION_BUS_ADDRESS

if [ -n "$stalled" ]; then
    export VORLIX_TEST_KEYRING_CALLS="$work/calls.log"
    : >"$VORLIX_TEST_KEYRING_CALLS"
    /usr/bin/python3 "$here/stalled_secret_service.py" "$VORLIX_TEST_KEYRING_CALLS" >"$work/keyring.log" 2>&1 &
    keyring_pid=$!
else
    # --unlock reads the login keyring's password from standard input and
    # creates that keyring when there is none, so no prompt is ever needed.
    printf '%s' "vorlix-test-keyring" >"$work/password"
    gnome-keyring-daemon --foreground --unlock --components=secrets <"$work/password" >"$work/keyring.log" 2>&1 &
    keyring_pid=$!
fi

tries=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$keyring_pid" 2>/dev/null; then
        echo "the Secret Service did not start:" >&2
        cat "$work/keyring.log" >&2
        exit 1
    fi
    sleep 0.1
done

VORLIX_TEST_PRIVATE_KEYRING=1 VORLIX_TEST_STALLED_KEYRING=$stalled "$@"
status=$?
exit "$status"
