#!/usr/bin/env bash
# check_deb.sh BUILD [CHROOT]
# Builds the .deb in BUILD with cpack and checks what it holds and needs:
# the files `cmake --install` puts in place, under /usr, and a Depends line
# read off the binary. With CHROOT (as root) it also installs the package
# with apt into a clean Debian 12 there, made with debootstrap when the
# folder is empty, and runs the installed kxhost.
set -euo pipefail
build=$(cd "${1:?usage: check_deb.sh BUILD [CHROOT]}" && pwd)
chroot_dir=${2:-}
cd "$build"
rm -f ./*.deb
cpack -G DEB >/dev/null
deb=$build/$(ls -- *.deb)
fail() { echo "check_deb: $*" >&2; exit 1; }

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for want in ./usr/bin/kxhost ./usr/share/man/man1/kxhost.1.gz \
            ./usr/share/bash-completion/completions/kxhost ./usr/share/kurvex/samples/NOISE.DAT; do
  grep -qxF "$want" <<<"$files" || fail "$deb holds no $want"
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libncursesw6 libstdc++6 librsvg2-2 libcairo2 libglib2.0-0; do
  grep -q "$lib " <<<"$depends " || fail "$deb: Depends does not name $lib: $depends"
done
# The PNG libraries are opened when a PNG is drawn, never linked: a start
# that maps them costs every command some fifty shared objects.
binary=$(mktemp)
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/bin/kxhost >"$binary"
needed=$(readelf -d "$binary" | grep NEEDED || true)
rm -f "$binary"
grep -Eq 'librsvg|libcairo|libglib|libgobject' <<<"$needed" && fail "kxhost links a graphics library: $needed"
dpkg-deb -I "$deb" | sed -n '/^ [A-Z][A-Za-z-]*:/,$p'
echo "check_deb: contents and Depends as they should be: $deb"
[ -z "$chroot_dir" ] && exit 0

# A clean Debian 12, once; then the package installed as a user would.
command -v debootstrap >/dev/null || fail "debootstrap is not installed (apt-get install debootstrap)"
if [ ! -x "$chroot_dir/usr/bin/apt-get" ]; then
  debootstrap --variant=minbase bookworm "$chroot_dir" >/dev/null || fail "debootstrap failed"
fi
cp /etc/resolv.conf "$chroot_dir/etc/resolv.conf"
mountpoint -q "$chroot_dir/proc" || mount -t proc proc "$chroot_dir/proc"
trap 'umount "$chroot_dir/proc" 2>/dev/null || true' EXIT
cp "$deb" "$chroot_dir/tmp/kurvex.deb"
in_chroot() { chroot "$chroot_dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }
in_chroot apt-get update -qq
in_chroot env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq /tmp/kurvex.deb >/dev/null ||
  fail "the package does not install in $chroot_dir"
in_chroot sh -ec '
  kxhost --version
  rm -rf /tmp/try && mkdir /tmp/try && cd /tmp/try
  kxhost demo </dev/null
  kxhost --state kx-demo/KURVEX.STA dump | head -n 3
  echo "$(kxhost --state kx-demo/KURVEX.STA plot --text | wc -l) lines of text graph"
  kxhost --state kx-demo/KURVEX.STA --drive A=kx-demo/ plot --out /tmp/try/graph.png
  echo "a PNG graph of $(wc -c </tmp/try/graph.png) bytes"
  if command -v man >/dev/null; then MANWIDTH=80 man kxhost 2>&1 | head -n 3; fi
'
echo "check_deb: installed and ran in the Debian 12 chroot $chroot_dir"
