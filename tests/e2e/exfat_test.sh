#!/usr/bin/env bash
# On a real exFAT (a loop file mounted with exfat-fuse), which has no hard links
# and no rename that refuses to replace: the first F2 over a file keeps the old one
# as FILE~, and a termination keeps the unsaved drawing as FILE.save. Skipped
# (status 77) where loop devices or FUSE cannot be had (not root, a container
# without /dev/fuse); the same paths are tested without either in save_file_test.
. "$(dirname "$0")/lib.sh"

skip() {
    echo "SKIP: $*"
    exit 77
}
[ "$(id -u)" = 0 ] || skip "mounting a loop file needs root"
[ -c /dev/fuse ] || skip "no /dev/fuse"
for tool in mkfs.exfat mount.exfat-fuse losetup; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is missing (Debian packages exfatprogs, exfat-fuse)"
done

IMAGE=$E2E_TMP/exfat.img
MOUNT=$E2E_TMP/exfat
LOOP=
exfat_cleanup() {
    mountpoint -q "$MOUNT" 2>/dev/null && umount "$MOUNT"
    [ -n "$LOOP" ] && losetup -d "$LOOP"
    e2e_cleanup
}
trap exfat_cleanup EXIT

truncate -s 32M "$IMAGE"
mkfs.exfat "$IMAGE" >/dev/null 2>&1 || skip "mkfs.exfat failed"
LOOP=$(losetup -f --show "$IMAGE" 2>/dev/null) || skip "no loop device"
mkdir -p "$MOUNT"
mount.exfat-fuse "$LOOP" "$MOUNT" >/dev/null 2>&1 || skip "mount.exfat-fuse failed"
if ln "$IMAGE" "$MOUNT/probe" 2>/dev/null; then skip "this exFAT has hard links"; fi

E=$'\033'
OLD="$E[0m$E[2J$E[1;1H$E[40;37mA$E[0m"$'\032'
printf '%s' "$OLD" >"$MOUNT/art.ans"

e2e_start 80 25 screen-256color -- "$TESSERAN_BIN" "$MOUNT/art.ans"
e2e_pass_title
e2e_keys Right
e2e_type B
e2e_keys F2
e2e_wait_for "Saved "
e2e_wait_for "the old one is"
printf '%s' "$OLD" | cmp - "$MOUNT/art.ans~" >&2 || e2e_fail "art.ans~ is not the old file"
e2e_assert_eq "$E[0m$E[2J$E[1;1H$E[40;37mA$E[0m$E[1;2H$E[40;37mB$E[0m"$'\032' \
    "$(cat "$MOUNT/art.ans")" "art.ans after F2"

# A second and a third run ended by SIGTERM: each unsaved drawing kept, never one
# over the other.
for kept in art.ans.save art.ans.save.1; do
    e2e_start 80 25 screen-256color -- "$TESSERAN_BIN" "$MOUNT/art.ans"
    e2e_pass_title
    e2e_type C
    e2e_wait_for C
    kill -TERM "$(e2e_pid)"
    e2e_assert_eq 143 "$(e2e_wait_exit)" "SIGTERM: exit status"
    [ -s "$MOUNT/$kept" ] || e2e_fail "no $kept: $(ls -A "$MOUNT")"
done
e2e_assert_eq "art.ans art.ans.save art.ans.save.1 art.ans~" \
    "$(cd "$MOUNT" && ls -A | tr '\n' ' ' | sed 's/ $//')" "files on the exFAT (no temporaries)"
echo "exfat_test: ok"
