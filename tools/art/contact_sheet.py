"""Contact sheet of every sprite in assets/sprites: each sprite's frames laid
out side by side on a dark backdrop, its name and frame count under it.

    /usr/bin/python3 tools/art/contact_sheet.py out.png [--scale N] [--only PREFIX,...]

A frame's origin is marked with a small red cross when --origins is given.
"""
import argparse
import glob
import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(__file__))
import zkart as A  # noqa: E402


def read_sprite(path):
    info = {"frames": 1, "origin": (0, 0), "bbox": None}
    sp = path[:-4] + ".sprite"
    if os.path.exists(sp):
        for raw in open(sp):
            line = raw.split("#", 1)[0].strip()
            if "=" not in line:
                continue
            k, v = [s.strip() for s in line.split("=", 1)]
            nums = [int(t) for t in v.split()]
            if k == "frames":
                info["frames"] = nums[0]
            elif k == "origin":
                info["origin"] = tuple(nums)
            elif k == "bbox":
                info["bbox"] = tuple(nums)
    return info


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--scale", type=int, default=2)
    ap.add_argument("--only", default="")
    ap.add_argument("--origins", action="store_true")
    ap.add_argument("--width", type=int, default=1400)
    args = ap.parse_args()

    paths = sorted(glob.glob(os.path.join(A.SPRITES, "*.png")))
    if args.only:
        pre = args.only.split(",")
        paths = [p for p in paths if any(os.path.basename(p).startswith(s) for s in pre)]
    font = ImageFont.load_default()
    s = args.scale
    pad = 10
    cells = []
    for p in paths:
        img = Image.open(p).convert("RGBA")
        info = read_sprite(p)
        n = max(1, info["frames"])
        fw = img.width // n
        big = img.resize((img.width * s, img.height * s), Image.NEAREST)
        # frames get a 2 px gap so their edges can be told apart
        strip = Image.new("RGBA", (n * fw * s + (n - 1) * 2, img.height * s), (0, 0, 0, 0))
        for i in range(n):
            strip.paste(big.crop((i * fw * s, 0, (i + 1) * fw * s, img.height * s)),
                        (i * (fw * s + 2), 0))
            if args.origins:
                d = ImageDraw.Draw(strip)
                ox, oy = info["origin"]
                cx, cy = i * (fw * s + 2) + ox * s, oy * s
                d.line((cx - 3, cy, cx + 3, cy), fill=(255, 40, 40, 255))
                d.line((cx, cy - 3, cx, cy + 3), fill=(255, 40, 40, 255))
        label = f"{os.path.basename(p)[:-4]} x{n}"
        tw = int(font.getlength(label))
        cells.append((strip, label, max(strip.width, tw)))

    # shelf packing
    x = y = pad
    row_h = 0
    places = []
    for strip, label, cw in cells:
        ch = strip.height + 14
        if x + cw > args.width - pad and x > pad:
            x = pad
            y += row_h + pad
            row_h = 0
        places.append((x, y))
        x += cw + pad * 2
        row_h = max(row_h, ch)
    H = y + row_h + pad
    sheet = Image.new("RGBA", (args.width, H), (40, 44, 70, 255))
    d = ImageDraw.Draw(sheet)
    for (strip, label, cw), (px, py) in zip(cells, places):
        # a checker under each strip shows transparency
        bg = Image.new("RGBA", strip.size, (28, 30, 52, 255))
        bd = ImageDraw.Draw(bg)
        for cy in range(0, strip.height, 8):
            for cx in range(0, strip.width, 8):
                if (cx // 8 + cy // 8) % 2:
                    bd.rectangle((cx, cy, cx + 7, cy + 7), fill=(34, 37, 62, 255))
        bg.alpha_composite(strip)
        sheet.paste(bg, (px, py))
        d.text((px, py + strip.height + 2), label, fill=(220, 224, 240, 255), font=font)
    sheet.save(args.out)
    print(f"{args.out}: {len(cells)} sprites")


if __name__ == "__main__":
    main()
