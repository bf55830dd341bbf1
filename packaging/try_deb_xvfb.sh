#!/usr/bin/env bash
# Starts the packaged game the way a desktop does, without a display:
#   packaging/try_deb_xvfb.sh DEB OUT.png [SECONDS]
# unpacks DEB into a scratch root (dpkg -x, nothing is installed), runs the
# Exec line of its desktop entry with that root's bin/ first on PATH under
# xvfb-run (a 1280x1024 screen, SDL's dummy sound), saves in a scratch XDG
# folder, and after SECONDS (default 6) writes the whole screen to OUT.png.
# Needs xvfb, xauth and x11-apps (scripts/packages/packaging.txt) and PIL.
set -euo pipefail
deb=$(realpath "${1:?a .deb}")
out=$(realpath -m "${2:?OUT.png}")
wait_s=${3:-6}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch/root"
entry=$(find "$scratch/root/usr/share/applications" -name '*.desktop' | sed -n 1p)
exec_line=$(sed -n 's/^Exec=//p' "$entry")
cat >"$scratch/inner.sh" <<INNER
#!/usr/bin/env bash
export PATH="$scratch/root/usr/bin:\$PATH" XDG_DATA_HOME="$scratch/xdg" SDL_AUDIODRIVER=dummy
echo "try_deb_xvfb: $exec_line is \$(command -v $exec_line)"
$exec_line >"$scratch/game.log" 2>&1 &
pid=\$!
sleep $wait_s
kill -0 \$pid || { echo "try_deb_xvfb: the game stopped" >&2; cat "$scratch/game.log" >&2; exit 1; }
xwd -root -silent >"$scratch/screen.xwd"
kill \$pid
wait \$pid || true
INNER
chmod +x "$scratch/inner.sh"
xvfb-run -a -s "-screen 0 1280x1024x24" "$scratch/inner.sh"
/usr/bin/python3 - "$scratch/screen.xwd" "$out" <<'PY'
import struct, sys
from PIL import Image
d = open(sys.argv[1], "rb").read()
h = struct.unpack(">25I", d[:100])
header_size, width, height = h[0], h[4], h[5]
byte_order, bits_per_pixel, bytes_per_line, ncolors = h[7], h[11], h[12], h[19]
if bits_per_pixel != 32:
    sys.exit(f"try_deb_xvfb: {bits_per_pixel}-bit screen dump, 32 expected")
pixels = d[header_size + ncolors * 12:][: bytes_per_line * height]
mode = "BGRX" if byte_order == 0 else "XRGB"
Image.frombuffer("RGB", (width, height), pixels, "raw", mode, bytes_per_line, 1).save(sys.argv[2])
PY
sed -n 1,4p "$scratch/game.log"
echo "try_deb_xvfb: wrote $out"
