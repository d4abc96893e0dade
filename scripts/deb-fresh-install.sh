#!/usr/bin/env bash
# Installs the Debian package into a freshly bootstrapped Debian 12 root, as a new user would with
# `apt install ./vellora_*.deb`, asks the installed vellora-key before the program has ever been
# started, and starts the installed program offscreen far enough to open its main window. Needs
# root and Debian's package servers, so it is not part of `make test`.
#   scripts/deb-fresh-install.sh [package.deb] [root folder]
# The package defaults to the one `make deb` leaves in build/; the root to a temporary folder,
# removed afterwards (a given root folder is kept for a look inside).
set -euo pipefail

cd "$(dirname "$0")/.."
deb=${1:-$(ls build/vellora_*_amd64.deb 2>/dev/null | head -n 1)}
if [[ -z "$deb" || ! -f "$deb" ]]; then
    echo "No package: run 'make deb' first or name the .deb" >&2
    exit 2
fi
if [[ $(id -u) -ne 0 ]]; then
    echo "Bootstrapping a Debian root needs root" >&2
    exit 2
fi
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}

root=${2:-}
keep=1
if [[ -z "$root" ]]; then
    root=$(mktemp -d /tmp/vellora-debian12-XXXXXX)
    keep=0
fi
mounted=()
cleanup() {
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -l "${mounted[i]}" || true
    done
    if [[ $keep -eq 0 ]]; then
        rm -rf --one-file-system "$root"
    fi
}
trap cleanup EXIT

if [[ ! -f "$root/etc/debian_version" ]]; then
    command -v debootstrap > /dev/null || apt-get install -y debootstrap
    echo "== Bootstrapping Debian 12 into $root"
    debootstrap --variant=minbase bookworm "$root" "$mirror"
fi
for fs in proc sys dev; do
    mount --rbind "/$fs" "$root/$fs"
    mounted+=("$root/$fs")
done

echo "== apt install ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
chroot "$root" /usr/bin/env DEBIAN_FRONTEND=noninteractive apt-get update -q
chroot "$root" /usr/bin/env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q "./tmp/$(basename "$deb")"

home=/tmp/vellora-home
rm -rf "$root$home"
# A new user's environment inside the root.
user_env=(/usr/bin/env -i HOME=$home PATH=/usr/bin:/bin XDG_DATA_HOME=$home/data
    XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/run)

echo "== vellora-key features, before the program's first start"
key_status=0
chroot "$root" "${user_env[@]}" /usr/bin/vellora-key features > "$root/tmp/features.txt" 2>&1 || key_status=$?
head -n 5 "$root/tmp/features.txt"

echo "== Starting /usr/bin/vellora offscreen"
# The user folder exists, as after the first start's folder dialog, which needs a person.
for sub in UserData PrivateDir SpecList; do
    mkdir -p "$root$home/User/$sub"
done
log=$root$home/vellora.log
chroot "$root" "${user_env[@]}" QT_QPA_PLATFORM=offscreen \
    QT_LOGGING_RULES=vellora.instance.info=true /usr/bin/vellora $home/User > "$log" 2>&1 &
program=$!
started=0
for _ in $(seq 1 600); do
    if grep -q listening "$log"; then
        started=1
        break
    fi
    kill -0 $program 2> /dev/null || break
    sleep 0.1
done
sleep 3
running=0
kill -0 $program 2> /dev/null && running=1
kill $program 2> /dev/null || true
wait $program 2> /dev/null || true
cat "$log"

status=0
check() {
    if eval "$2"; then
        echo "ok: $1"
    else
        echo "FAILED: $1"
        status=1
    fi
}
check "vellora-key answered before the first start" \
    "[[ $key_status -eq 0 ]] && grep -q -- '--cross-section' $root/tmp/features.txt"
check "the program opened its main window" "[[ $started -eq 1 && $running -eq 1 ]]"
check "the sample package is there for new user folders" \
    "[[ -f $root/usr/share/vellora/User/Import/sample.vpk ]]"
check "the desktop entry is installed" \
    "[[ -f $root/usr/share/applications/org.vellora.Vellora.desktop ]]"
check "the copyright and changelog are in /usr/share/doc/vellora" \
    "[[ -f $root/usr/share/doc/vellora/copyright && -f $root/usr/share/doc/vellora/changelog.Debian.gz ]]"
check "both programs have their manual pages" \
    "[[ -f $root/usr/share/man/man1/vellora.1.gz && -f $root/usr/share/man/man1/vellora-key.1.gz ]]"
exit $status
