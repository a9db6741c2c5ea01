#!/usr/bin/env bash
# Installs the build $1 into a temporary prefix as `cmake --install` does for a system-wide
# copy, checks the installed tree, validates the desktop entry and the metadata, asks the
# installed program for --version and --help without a display, and makes the Debian package.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "$*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix/usr" >/dev/null
sizes=(16 32 48 64 128 256)
expected=(
    bin/mokeran
    share/applications/mokeran.desktop
    share/doc/mokeran/changelog.gz
    share/doc/mokeran/copyright
    share/icons/hicolor/scalable/apps/mokeran.svg
    share/man/man1/mokeran.1.gz
    share/man/ja/man1/mokeran.1.gz
    share/metainfo/org.example.mokeran.metainfo.xml
)
for size in "${sizes[@]}"; do expected+=("share/icons/hicolor/${size}x$size/apps/mokeran.png"); done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix/usr" && find . -type f | cut -c3- | sort) ||
    fail "The installed tree is not as expected."
for size in "${sizes[@]}"; do
    file "$prefix/usr/share/icons/hicolor/${size}x$size/apps/mokeran.png" |
        grep -q "PNG image data, $size x $size" || fail "The ${size}px icon is not ${size}px."
done

# Not an error, a warning or a hint of the validators.
hints=$(desktop-file-validate "$prefix/usr/share/applications/mokeran.desktop" 2>&1) ||
    fail "desktop-file-validate: $hints"
[ -z "$hints" ] || fail "desktop-file-validate: $hints"
grep -qx 'Name=SR2 もけらん' "$prefix/usr/share/applications/mokeran.desktop" || fail "Name"
metainfo="$prefix/usr/share/metainfo/org.example.mokeran.metainfo.xml"
report=$(appstreamcli validate --no-color "$metainfo" 2>&1) || fail "appstreamcli: $report"
! grep -E '^[EW]:' <<<"$report" || fail "appstreamcli: $report"
grep -q "<release version=\"$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")\"" "$metainfo" ||
    fail "The metadata's release is not the program's version."
[ -z "$(man -l "$prefix/usr/share/man/man1/mokeran.1.gz" 2>&1 >/dev/null)" ] ||
    fail "The manual page warns."
# groff breaks no line of Japanese text, and says so: the page must still be made.
LANG=C.UTF-8 man -l "$prefix/usr/share/man/ja/man1/mokeran.1.gz" 2>/dev/null | grep -q 'もけらん' ||
    fail "The Japanese manual page is not made."

version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/usr/bin/mokeran" --version)
[ "$version" = "mokeran $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" ] ||
    fail "Unexpected version: $version"
env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/usr/bin/mokeran" --help |
    grep -q -- '--version' || fail "--help does not list --version"
# Refused with the usage, in the desktop's language: English for any but Japanese and C.
for case in "en_GB.UTF-8:^Usage: " "ja_JP.UTF-8:^使い方: " "C:^使い方: "; do
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="${case%%:*}" \
        "$prefix/usr/bin/mokeran" --bogus 2>"$prefix/refused" || status=$?
    [ "$status" = 2 ] && grep -q "${case#*:}" "$prefix/refused" ||
        fail "LANG=${case%%:*}: an unknown option was not refused with the usage (exit $status)."
done

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$prefix/deb" >/dev/null
deb=$(ls "$prefix"/deb/mokeran_*.deb)
[[ "$(dpkg-deb -f "$deb" Depends)" == *libqt6widgets6* ]] || fail "The package does not depend on Qt."
[[ "$(dpkg-deb -c "$deb")" == *' ./usr/bin/mokeran'* ]] || fail "The package holds no /usr/bin/mokeran."
lint=$(lintian --fail-on error,warning "$deb" 2>&1) || fail "lintian: $lint"
! grep -E '^[EW]:' <<<"$lint" || fail "lintian: $lint"
