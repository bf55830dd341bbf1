"""Rebuilds the palette files and every sprite this tool set draws.

    /usr/bin/python3 tools/art/build_all.py

Writes assets/palette.txt, assets/palette.png, assets/sprites/*.png and
*.sprite, and refreshes the sprite table in assets/sprites/ART.md (the text
between the two table markers; the notes around it are kept as they are).
The output is deterministic: running it twice gives the same bytes.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(__file__))
import zkart as A  # noqa: E402
import cores  # noqa: E402
import effects  # noqa: E402
import emitters  # noqa: E402
import enemies  # noqa: E402
import enemies_regular  # noqa: E402
import gimmicks  # noqa: E402
import hero  # noqa: E402
import hud  # noqa: E402
import missiles  # noqa: E402
import tiles  # noqa: E402
import water_light  # noqa: E402

TABLE_BEGIN = "<!-- sprite table: written by tools/art/build_all.py -->"
TABLE_END = "<!-- end of sprite table -->"


def write_palette():
    path = os.path.join(A.ROOT, "assets", "palette.txt")
    with open(path, "w") as fh:
        fh.write("# The project palette: every sprite uses only these colours.\n")
        fh.write("# One colour a line: RRGGBB name (the letter the art tools use for it).\n")
        for letter, name, hexv in A.PALETTE:
            fh.write(f"{hexv} {name} ({letter})\n")
    # swatch: one labelled chip per colour, 4 columns
    font = ImageFont.load_default()
    cols, cw, ch = 4, 150, 26
    rows = (len(A.PALETTE) + cols - 1) // cols
    img = Image.new("RGBA", (cols * cw, rows * ch), (11, 10, 20, 255))
    d = ImageDraw.Draw(img)
    for i, (letter, name, hexv) in enumerate(A.PALETTE):
        x, y = (i % cols) * cw, (i // cols) * ch
        d.rectangle((x + 2, y + 2, x + 24, y + ch - 3), fill=A.COLOR[letter] + (255,))
        d.text((x + 30, y + 7), f"{name} {hexv}", fill=(230, 223, 204, 255), font=font)
    img.save(os.path.join(A.ROOT, "assets", "palette.png"))


def write_table():
    path = os.path.join(A.SPRITES, "ART.md")
    lines = [TABLE_BEGIN, "",
             "| Sprite | Frames | Frame size | Origin | Box (l t r b) | What it is |",
             "|---|---|---|---|---|---|"]
    for s in sorted(A.WRITTEN, key=lambda s: (s["group"], s["name"])):
        lines.append(f"| `{s['name']}` | {s['frames']} | {s['w']} x {s['h']} | "
                     f"{s['origin'][0]}, {s['origin'][1]} | {' '.join(map(str, s['bbox']))} | "
                     f"{s['use']} |")
    lines += ["", TABLE_END]
    table = "\n".join(lines)
    text = open(path).read() if os.path.exists(path) else f"# Sprites\n\n{TABLE_BEGIN}\n{TABLE_END}\n"
    if TABLE_BEGIN in text and TABLE_END in text:
        head = text.split(TABLE_BEGIN)[0]
        tail = text.split(TABLE_END, 1)[1]
        text = head + table + tail
    else:
        text = text.rstrip() + "\n\n" + table + "\n"
    with open(path, "w") as fh:
        fh.write(text)


def main():
    write_palette()
    for mod in (hero, cores, tiles, hud, effects, enemies, missiles, emitters, gimmicks):
        mod.build()
    enemies_regular.build()
    import tiles_3_4  # noqa: E402  (tile sets 3 and 4: the observatory and the armory)
    tiles_3_4.build()
    import tiles_5  # noqa: E402  (tile set 5: the supply storage)
    tiles_5.build()
    import tiles_6_7  # noqa: E402  (tile sets 6 and 7: the special management area and the laboratory)
    tiles_6_7.build()
    import tiles_8  # noqa: E402  (tile set 8: the high wizards' quarters)
    tiles_8.build()
    import tiles_11  # noqa: E402  (tile set 11: the aquarium)
    tiles_11.build()
    import tiles_9  # noqa: E402  (tile set 9: the prison's security area)
    tiles_9.build()
    import tiles_12  # noqa: E402  (tile set 12: the restricted area's sealed vaults)
    tiles_12.build()
    import tiles_10  # noqa: E402  (tile set 10: the darkest prison)
    tiles_10.build()
    import tiles_13  # noqa: E402  (tile set 13: the castle rooftop under the night sky)
    tiles_13.build()
    import tiles_14  # noqa: E402  (tile set 14: the secret floor's pasture under a strange sky)
    tiles_14.build()
    import hazards  # noqa: E402  (spikes, the spiked ball, the stop line's shade, the arrow trap)
    hazards.build()
    water_light.build()
    import bosses_1_4  # noqa: E402  (the bosses of floors 1 to 4 and the boss gauge)
    bosses_1_4.build()
    import bosses_5_8  # noqa: E402  (the bosses of floors 5 to 8)
    bosses_5_8.build()
    import bosses_9_12  # noqa: E402  (the bosses of floors 9 to 12)
    bosses_9_12.build()
    import boss_13  # noqa: E402  (the Wizard and his red laser curtain)
    boss_13.build()
    import bosses_ex_4_6  # noqa: E402  (the Batgirl, the Angel and the Death Knight)
    bosses_ex_4_6.build()
    import bosses_ex_1_3  # noqa: E402  (the Idol, the Rafflesia and the Axeman)
    bosses_ex_1_3.build()
    import ui  # noqa: E402  (button panels, the window panel, in-game icons, input-guide glyphs)
    ui.build()
    import results  # noqa: E402  (the closing doors, the grey title, the white fade, the results)
    results.build()
    import challenge_menu  # noqa: E402  (page arrows, the window's rim, achievement icons and card)
    challenge_menu.build()
    import daily_icon  # noqa: E402  (the Daily run's calendar icon)
    daily_icon.main()
    import tutorial  # noqa: E402  (the tutorial's steering hint: the touch zones' glow and keys)
    tutorial.build()
    import menu  # noqa: E402  (the logo cards, the title, the menu room's backdrop)
    menu.build()
    import story_menu  # noqa: E402  (the slots' bin and wipe, the stage marks, the mode divider)
    story_menu.build()
    import letterbox  # noqa: E402  (the letterbox bars' walls)
    letterbox.build()
    import guide_glyphs  # noqa: E402  (the input guide's PlayStation-style strip)
    guide_glyphs.build()
    import cutscenes  # noqa: E402  (the five story pictures and the ending's light)
    cutscenes.build()
    import secret  # noqa: E402  (the cracked stones over the secret passage)
    secret.build()
    write_table()
    print(f"{len(A.WRITTEN)} sprites written to {os.path.relpath(A.SPRITES, A.ROOT)}")


if __name__ == "__main__":
    main()
