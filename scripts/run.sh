#!/usr/bin/env bash
# Prepares a ready user directory (once) and starts the program from the distribution tree.
set -euo pipefail
program=$1
medium=$(dirname "$program")
user_dir="${XDG_DATA_HOME:-$HOME/.local/share}/Vellora/User"

if [[ ! -d "$user_dir" ]]; then
    mkdir -p "$(dirname "$user_dir")"
    cp -r "$medium/User" "$user_dir"
    echo "Created your user folder $user_dir"
fi

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "Vellora is built, but there is no display to show it on (DISPLAY is not set): start it from a desktop session, or try: xvfb-run make run"
    exit 0
fi

exec "$program" "$user_dir"
