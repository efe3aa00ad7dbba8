#!/usr/bin/env bash
# Makes the Debian package of a built tree into a temporary folder and checks what a user gets:
# every file, dependencies on the packages of the libraries the programs load, stripped programs,
# compressed man pages, metadata the desktop's tools accept, and lintian without errors.
# Usage: package_test.sh BUILD_DIR VERSION
set -euo pipefail
# No stop goes unexplained: ctest shows only what the script printed.
trap 'echo "FAIL: line $LINENO: \"$BASH_COMMAND\" exited $?" >&2' ERR
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack did not make the package" >&2
  exit 1
fi
debs=("$work"/verdalune_"$version"_*.deb)
[[ -f ${debs[0]} && ${#debs[@]} -eq 1 ]] || { echo "FAIL: no single verdalune_${version}_*.deb in $(ls "$work")" >&2; exit 1; }
deb=${debs[0]}
root=$work/root
dpkg-deb -x "$deb" "$root"

for path in \
  usr/bin/verdalune usr/bin/verdalune-cli \
  usr/share/applications/verdalune.desktop \
  usr/share/metainfo/org.verdalune.Verdalune.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/verdalune.svg \
  usr/share/man/man1/verdalune.1.gz usr/share/man/man1/verdalune-cli.1.gz \
  usr/share/bash-completion/completions/verdalune-cli \
  usr/share/verdalune/translations/verdalune_ru.qm \
  usr/share/doc/verdalune/copyright usr/share/doc/verdalune/changelog.gz; do
  [[ -f $root/$path ]] || fail "the package lacks /$path"
done
for size in 16 22 24 32 48 64 128 256; do
  icon=usr/share/icons/hicolor/${size}x${size}/apps/verdalune.png
  [[ $(file -b "$root/$icon" 2>&1) == *"PNG image data, $size x $size"* ]] || fail "no ${size}px PNG icon at /$icon"
done

for program in verdalune verdalune-cli; do
  [[ $(file -b "$root/usr/bin/$program") == *", stripped"* ]] || fail "/usr/bin/$program is not stripped"
  page=$root/usr/share/man/man1/$program.1.gz
  gzip -t "$page" 2>/dev/null || fail "$program.1.gz is not gzip"
  # sed reads the whole page: a reader that stops early would fail the pipe under pipefail.
  [[ $(zcat "$page" 2>/dev/null | sed -n 1p) == *"\"Verdalune $version\""* ]] || fail "$program.1 does not name version $version"
done

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == verdalune ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version), not $version"
[[ $(field Recommends) == *qt6-translations-l10n* ]] || fail "Recommends: $(field Recommends)"
depends=$(field Depends)
[[ $depends == *qt6-qpa-plugins* ]] || fail "Depends lacks qt6-qpa-plugins: $depends"
# Each library a program loads is a dependency, with the version its symbols need.
cache=$(ldconfig -p)
for library in $(objdump -p "$root"/usr/bin/* | awk '$1 == "NEEDED" {print $2}' | sort -u); do
  path=$(awk -v l="$library" '$1 == l && /x86-64/ && !found {print $NF; found = 1}' <<<"$cache")
  [[ -n $path ]] || { fail "$library, which the programs load, is not in the linker's cache"; continue; }
  owner=$(dpkg -S "$(realpath "$path")" 2>/dev/null || dpkg -S "$path" 2>/dev/null || true)
  owner=${owner%%:*}
  [[ -n $owner ]] || { fail "no installed package holds $path (for $library)"; continue; }
  [[ ", $depends" == *", $owner ("* ]] || fail "Depends has no versioned $owner (for $library): $depends"
done

appstreamcli validate --no-net "$root/usr/share/metainfo/org.verdalune.Verdalune.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log" >&2; fail "appstreamcli rejects the metainfo"; }
desktop-file-validate "$root/usr/share/applications/verdalune.desktop" >&2 || fail "desktop-file-validate rejects the desktop file"
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; fail "lintian finds errors"; }

((failures == 0)) || exit 1
echo "package $(basename "$deb"): contents, dependencies, metadata and lintian checked"
