# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Fresh Debian roots for building and testing Velandor on a release other than the host's.
# Sourced by scripts/test-debian.sh and scripts/release.sh; needs root (or sudo), debootstrap and
# Debian's archive.
#
# A pristine root of each release (debootstrap --variant=minbase, plus git, sudo and the CA
# certificates) is made once and cached in ${XDG_CACHE_HOME:-$HOME/.cache}/velandor/roots/. Every
# use gets a copy of it of its own, which is thrown away afterwards. Commands run in the copy in
# a mount and PID namespace of their own, where /proc, /sys and /dev are mounted: when the command
# ends, however it ends, the kernel unmounts them and ends every process it left behind, so
# nothing under the copy is still mounted when it is removed.
#
#   debian_root_enter RELEASE   makes the copy; its path is in $DEBIAN_ROOT
#   debian_root_run CMD...      runs CMD in it, as root, with a clean environment
#   debian_root_leave           removes it (also done on exit)

# shellcheck source=scripts/packages.sh
source "$(dirname "${BASH_SOURCE[0]}")/packages.sh"

debian_root_cache=${XDG_CACHE_HOME:-$HOME/.cache}/velandor/roots
debian_root_mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
DEBIAN_ROOT=

# The tools, from the host's packages: debootstrap and the archive's keys (on Ubuntu too).
debian_root_tools() {
    install_missing debootstrap debian-archive-keyring
}

# The cached pristine root of RELEASE, made when missing; prints its path.
debian_root_pristine() {
    local release=$1
    case $release in
        bookworm | trixie | sid) ;;
        *) echo "Unknown release '$release': bookworm, trixie or sid." >&2; return 1 ;;
    esac
    local pristine=$debian_root_cache/$release
    # The marker is written last, so an interrupted debootstrap is never taken for a root.
    if [ ! -f "$pristine.complete" ]; then
        debian_root_tools >&2
        debian_root_remove "$pristine" || return 1
        mkdir -p "$debian_root_cache"
        local started=$SECONDS
        echo "Making a Debian $release root in $pristine (once; it is cached)..." >&2
        # debootstrap mounts /proc and /sys in the new root: in a mount namespace of its own,
        # they go away with it even when it is killed half-way.
        as_root unshare --mount --propagation private debootstrap --variant=minbase \
            --include=ca-certificates,git,sudo \
            --keyring=/usr/share/keyrings/debian-archive-keyring.gpg \
            "$release" "$pristine" "$debian_root_mirror" >"$debian_root_cache/$release.log" 2>&1 ||
            { tail -n 20 "$debian_root_cache/$release.log" >&2; return 1; }
        # The release's updates and security fixes, as an installed system has them. Sid has
        # neither; it is only used for gamescope, which is in contrib.
        if [ "$release" = sid ]; then
            echo "deb $debian_root_mirror sid main contrib" |
                as_root tee "$pristine/etc/apt/sources.list" >/dev/null
            # Sid's Release file is valid for a week only: a mirror or clock a little off would
            # stop every install.
            echo 'Acquire::Check-Valid-Until "false";' |
                as_root tee "$pristine/etc/apt/apt.conf.d/50velandor-valid-until" >/dev/null
        else
            as_root tee "$pristine/etc/apt/sources.list" >/dev/null <<EOF
deb $debian_root_mirror $release main
deb $debian_root_mirror $release-updates main
deb http://deb.debian.org/debian-security $release-security main
EOF
        fi
        as_root touch "$pristine.complete"
        echo "Debian $release root made in $((SECONDS - started)) s." >&2
    fi
    printf '%s\n' "$pristine"
}

# Removes copies left by runs that were killed before they could remove their own (the kernel
# has already unmounted everything under them).
debian_root_remove_stale() {
    local copy pid
    for copy in "$debian_root_cache"/copy.*; do
        [ -d "$copy" ] || continue
        pid=${copy##*.}
        kill -0 "$pid" 2>/dev/null && continue
        debian_root_remove "$copy"
    done
}

# Removes a root, refusing while anything is mounted under it.
debian_root_remove() {
    local copy=$1
    if awk -v dir="$copy" '$2 == dir || index($2, dir "/") == 1 { found = 1 } END { exit !found }' \
        /proc/self/mounts; then
        echo "Not removing $copy: something is still mounted under it." >&2
        return 1
    fi
    as_root rm -rf --one-file-system "$copy"
}

debian_root_enter() {
    local release=$1 pristine
    pristine=$(debian_root_pristine "$release") || return 1
    debian_root_remove_stale
    # Named after this shell's PID, so that a later run knows when it is stale.
    DEBIAN_ROOT=$debian_root_cache/copy.$release.$$
    trap debian_root_leave EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    as_root cp -a --reflink=auto "$pristine" "$DEBIAN_ROOT"
    as_root cp /etc/resolv.conf "$DEBIAN_ROOT/etc/resolv.conf"
    # A copy is thrown away after use: dpkg need not wait for every file it unpacks to reach the
    # disk (a quarter of a large install's time).
    echo force-unsafe-io | as_root tee "$DEBIAN_ROOT/etc/dpkg/dpkg.cfg.d/velandor-unsafe-io" \
        >/dev/null
    # Downloaded packages are kept between runs (only the downloads: each copy installs afresh).
    mkdir -p "$debian_root_cache/apt-$release"
    debian_root_release=$release
}

debian_root_leave() {
    [ -n "$DEBIAN_ROOT" ] || return 0
    debian_root_remove "$DEBIAN_ROOT"
    DEBIAN_ROOT=
}

debian_root_run() {
    [ -n "$DEBIAN_ROOT" ] || { echo "debian_root_run: no root entered" >&2; return 1; }
    # The namespace's first process mounts what the root needs, then becomes the command.
    # shellcheck disable=SC2016
    as_root unshare --mount --pid --fork --propagation private \
        env ROOT="$DEBIAN_ROOT" APT_CACHE="$debian_root_cache/apt-$debian_root_release" \
        CI="${CI:-}" SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-}" \
        bash -c '
            set -e
            mount -t proc proc "$ROOT/proc"
            mount --rbind /sys "$ROOT/sys"
            mount --rbind /dev "$ROOT/dev"
            mount -t tmpfs -o mode=1777 tmpfs "$ROOT/dev/shm"
            mount --bind "$APT_CACHE" "$ROOT/var/cache/apt/archives"
            exec chroot "$ROOT" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
                PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
                CI="${CI:-}" ${SOURCE_DATE_EPOCH:+SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH"} "$@"' \
        debian-root "$@"
}
