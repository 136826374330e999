#!/usr/bin/env bash
# Builds the Debian package from the build folder given, lists its files and checks that
# the program, the menu entry, the icons, the AppStream description and the README are in
# it, that its library dependencies were found, and that both validators accept the menu
# entry and the description as installed.
set -euo pipefail
build=$(cd "$1" && pwd)
# The work folder lives in the build folder, and the packaging tools keep their own
# temporary files there too, so a TMPDIR that points nowhere does not matter.
work=$(mktemp -d "$build/package-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tmp"
export TMPDIR="$work/tmp"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack could not build the package"; }
debs=("$work"/out/quavindo_*.deb)
[ -f "${debs[0]}" ] || fail "no quavindo_<version>_<arch>.deb in $work/out"
deb=${debs[0]}
echo "package: $(basename "$deb")"

dpkg-deb -c "$deb" | awk '{print $6}' >"$work/files"
cat "$work/files"
app_id=org.quavindo.Quavindo
wanted=(
    ./usr/bin/quavindo
    ./usr/bin/quavindo-calc
    ./usr/share/applications/$app_id.desktop
    ./usr/share/metainfo/$app_id.metainfo.xml
    ./usr/share/icons/hicolor/scalable/apps/quavindo.svg
    ./usr/share/doc/quavindo/README.md
)
sizes=(16 24 32 48 64 128 256)
for size in "${sizes[@]}"; do
    wanted+=("./usr/share/icons/hicolor/${size}x${size}/apps/quavindo.png")
done
for file in "${wanted[@]}"; do
    grep -qxF "$file" "$work/files" || fail "$file is not in the package"
done

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
    [[ ", $depends" == *", $library "* ]] || fail "no dependency on $library"
done

dpkg-deb -x "$deb" "$work/root"
root=$work/root
file "$root/usr/bin/quavindo" | grep -q "ELF 64-bit LSB pie executable" ||
    fail "the program is not an executable: $(file -b "$root/usr/bin/quavindo")"
for size in "${sizes[@]}"; do
    png=$root/usr/share/icons/hicolor/${size}x${size}/apps/quavindo.png
    file -b "$png" | grep -q "^PNG image data, $size x $size," ||
        fail "icon ${size}x${size}: $(file -b "$png")"
done
grep -qx "Icon=quavindo" "$root/usr/share/applications/$app_id.desktop" ||
    fail "the menu entry names another icon"
grep -qx "Exec=quavindo" "$root/usr/share/applications/$app_id.desktop" ||
    fail "the menu entry starts another program"

desktop-file-validate "$root/usr/share/applications/$app_id.desktop" ||
    fail "desktop-file-validate rejects the menu entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "appstreamcli rejects the AppStream description"
echo "package checked"
