#!/usr/bin/env bash
# Plays newcomer on a fresh Debian 12: builds a minimal root file system in a temporary folder,
# copies the tracked files in and runs the README's two commands there under chroot, as a user
# with sudo (FRESH_CHECK_USER=root runs them as root). Cleans up after itself.
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
    echo "fresh-check: needs root (debootstrap, mount and chroot); run it as root or with sudo" >&2
    exit 1
fi
cd "$(dirname "$0")/.."
as_user="${FRESH_CHECK_USER:-newcomer}"
suite=bookworm

# The Debian archive this machine already uses, from deb822 or one-line sources.
archive_for() {
    local want="$1"
    cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk -v want="$want" '
        BEGIN { RS = ""; FS = "\n" }
        {
            uri = ""; hit = 0
            for (i = 1; i <= NF; i++) {
                if ($i ~ /^URIs:/) { split(substr($i, 6), u, " "); uri = u[1] }
                if ($i ~ /^Suites:/) { n = split(substr($i, 8), s, " "); for (j = 1; j <= n; j++) if (s[j] == want) hit = 1 }
            }
            if (hit && uri != "") { print uri; exit }
        }' || true
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | sed 's/\[[^]]*\]//' |
        awk -v want="$want" '$1 == "deb" && $3 == want { print $2; exit }' || true
}
mirror="$(archive_for "$suite" | head -n 1)"
mirror="${mirror:-http://deb.debian.org/debian}"
security="$(archive_for "$suite-security" | head -n 1)"
security="${security:-http://deb.debian.org/debian-security}"

started=$SECONDS
summary=()
elapsed() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }
step() {
    local name="$1" t0=$SECONDS rc=0
    shift
    echo "==> fresh-check: $name"
    "$@" || rc=$?
    local took=$((SECONDS - t0))
    if [ $rc -eq 0 ]; then
        summary+=("$(printf '%-34s ok      %s' "$name" "$(elapsed $took)")")
        echo "==> fresh-check: $name: ok in $(elapsed $took)"
    else
        summary+=("$(printf '%-34s FAILED  %s (exit %d)' "$name" "$(elapsed $took)" $rc)")
        echo "==> fresh-check: $name: FAILED (exit $rc) after $(elapsed $took)" >&2
        report
        exit 1
    fi
}
report() {
    echo
    echo "fresh-check on Debian 12 ($suite, minbase, from $mirror) as $as_user:"
    printf '  %s\n' "${summary[@]}"
    echo "  total $(elapsed $((SECONDS - started)))"
}

if ! command -v debootstrap >/dev/null; then
    step "install debootstrap on the host" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends debootstrap
fi

root="$(mktemp -d "${FRESH_CHECK_DIR:-/var/tmp}/hooprumble-fresh.XXXXXX")"
chmod 0755 "$root"  # mktemp makes it private; the chroot's / must be open to its user
mounts=(proc sys dev/pts dev/shm)
cleanup() {
    local m
    for m in "${mounts[@]}"; do
        if mountpoint -q "$root/$m"; then umount -l "$root/$m" || true; fi
    done
    # Never delete through a mount that is still there.
    if findmnt -rn -o TARGET | grep -q "^$root/"; then
        echo "fresh-check: $root still has mounts; left it in place" >&2
        return
    fi
    rm -rf --one-file-system "$root"
    echo "fresh-check: removed $root"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

step "debootstrap minbase" debootstrap --variant=minbase --include=git,make,sudo,ca-certificates \
    "$suite" "$root" "$mirror"

prepare() {
    cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror $suite main
deb $mirror $suite-updates main
deb $security $suite-security main
SOURCES
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    # sudo looks the host name up; a new system knows its own.
    printf '127.0.0.1 localhost\n::1 localhost\n127.0.1.1 %s\n' "$(hostname)" >"$root/etc/hosts"
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys"
    mkdir -p "$root/dev/pts" "$root/dev/shm"
    mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    if [ "$as_user" != root ]; then
        chroot "$root" useradd --create-home --shell /bin/bash "$as_user"
        echo "$as_user ALL=(ALL) NOPASSWD:ALL" >"$root/etc/sudoers.d/$as_user"
        chmod 0440 "$root/etc/sudoers.d/$as_user"
    fi
}
step "prepare the chroot" prepare

home=/root
[ "$as_user" != root ] && home="/home/$as_user"
copy() {
    mkdir -p "$root$home/hooprumble"
    git ls-files -z | while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
        tar --null -T - -cf - | tar -xf - -C "$root$home/hooprumble"
    chroot "$root" chown -R "$as_user:" "$home/hooprumble"
}
step "copy the tracked files" copy

in_chroot() {
    chroot --userspec="$as_user:$as_user" "$root" env -i HOME="$home" USER="$as_user" \
        PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 TERM=dumb \
        bash -c "cd '$home/hooprumble' && $1"
}
step "make test" in_chroot "make test"
step "make run" in_chroot "make run"
report
