#!/usr/bin/env bash
# Fills one corpus folder per fuzz target from the game's real data, so every
# fuzzer starts from files that parse and works outward from there.
#
#   tools/fuzz/seed_corpora.sh [OUT]     (OUT defaults to build-fuzz/corpus)
#
# Existing corpus files are kept: the fuzzers add what they learn to the same
# folders, and seeding again only refreshes the copies of the assets.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$repo/build-fuzz/corpus}
assets=$repo/assets

seed() {  # seed TARGET NAME FILE...: the files joined, as one seed
    local target=$1 name=$2
    shift 2
    mkdir -p "$out/$target"
    cat "$@" > "$out/$target/$name"
}

# Rooms, the shared legend among them (it is a room file with a legend only).
for f in "$assets"/rooms/*.room "$assets"/rooms/legend.txt; do
    seed room "$(basename "$f")" "$f"
done

# Sprites: the notes and then the strip, as fuzz/sprite.cpp splits them; a
# strip without notes is the picture alone.
for png in "$assets"/sprites/*.png; do
    base=${png%.png}
    if [[ -f $base.sprite ]]; then
        seed sprite "$(basename "$base")" "$base.sprite" "$png"
    else
        seed sprite "$(basename "$base")" "$png"
    fi
done

for f in "$assets"/sounds/*.sfx; do seed sfx "$(basename "$f")" "$f"; done
for f in "$assets"/music/*.mus; do seed music "$(basename "$f")" "$f"; done
for f in "$assets"/text/*.txt; do
    [[ $(basename "$f") == README.md ]] || seed language "$(basename "$f")" "$f"
done
# Text to draw: the language tables hold every string the game shows.
for f in "$assets"/text/*.txt; do seed text "$(basename "$f")" "$f"; done
for g in "$assets"/fonts/*.glyphs; do
    seed font_atlas "$(basename "${g%.glyphs}")" "$g" "${g%.glyphs}.png"
done

# The save loader: a real config0.dat (music on, Japanese, full screen).
mkdir -p "$out/save_loader"
printf '\x40\x11\x54\x4F\x06\x00\x00\x00\x02\x00\x01\x02\x00\x00\x58\x58\x00\x00\x00\x00' \
    > "$out/save_loader/config-example"

# Input scripts: the game has none on disk, so a few written here cover
# every kind of event and a comment.
mkdir -p "$out/input_script"
printf '# walk and jump\n10 right down\n40 right up\n41 z down\n45 z up\n' \
    > "$out/input_script/keys"
printf '0 pad:a down\n3 pad:a up\n5 pad:dpleft down\n9 pad:lsleft down\n20 pad:lsleft up\n' \
    > "$out/input_script/pad"
printf '1 touch:0:144:300 down\n8 touch:0:150:290 up\n9 touch:1:20:30 down # second finger\n' \
    > "$out/input_script/touch"
printf '2 f1 down\n3 f1 up\n4 escape down\n5 backspace down\n6 enter down\n' \
    > "$out/input_script/menu"

# WAV files: none ship (every effect is synthesised), so a handful of small
# ones in each sample format the reader takes.
le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)); }
le32() { le16 $(($1 & 65535)); le16 $((($1 >> 16) & 65535)); }
wav() {  # wav NAME FORMAT CHANNELS BITS DATA [EXTRA_CHUNKS], data as printf escapes
    local name=$1 fmt=$2 ch=$3 bits=$4 data=$5 extra=${6:-}
    local rate=44100 align=$((ch * bits / 8)) body=$out/wav/$name.body
    printf "$data" > "$body"
    local dlen
    dlen=$(wc -c < "$body")
    {
        printf 'fmt '; printf "$(le32 16)$(le16 "$fmt")$(le16 "$ch")"
        printf "$(le32 $rate)$(le32 $((rate * align)))$(le16 $align)$(le16 "$bits")"
        printf 'data'; printf "$(le32 "$dlen")"; cat "$body"
        printf "$extra"
    } > "$body.2"
    { printf 'RIFF'; printf "$(le32 $((4 + $(wc -c < "$body.2"))))"; printf 'WAVE'; cat "$body.2"; } \
        > "$out/wav/$name"
    rm -f "$body" "$body.2"
}
mkdir -p "$out/wav"
wav pcm16-mono 1 1 16 '\x00\x00\xff\x3f\x00\xc0\xff\x7f\x01\x80\x00\x00'
wav pcm8-stereo 1 2 8 '\x80\x80\xff\x00\x40\xc0\x80\x80'
wav pcm24-mono 1 1 24 '\x00\x00\x00\xff\xff\x7f\x00\x00\x80'
wav pcm32-stereo 1 2 32 '\x00\x00\x00\x00\xff\xff\xff\x7f\x00\x00\x00\x80\x00\x00\x00\x00'
wav float-mono 3 1 32 '\x00\x00\x00\x00\x00\x00\x00\x3f\x00\x00\x80\xbf\x00\x00\x80\x3f'
# A "smpl" chunk after the data: nine header words, one loop of six words,
# the loop forward over frames 1..3.
smpl="smpl$(le32 60)"
for _ in 1 2 3 4 5 6 7; do smpl+=$(le32 0); done
smpl+="$(le32 1)$(le32 0)$(le32 0)$(le32 0)$(le32 1)$(le32 3)$(le32 0)$(le32 0)"
wav pcm16-loop 1 1 16 '\x00\x00\xff\x3f\x00\xc0\xff\x7f\x01\x80\x00\x00' "$smpl"

# Inputs that once found a fault, kept in fuzz/corpus/TARGET/ so every run
# starts from them (fuzz/corpus/README.md).
for f in "$repo"/fuzz/corpus/*/*; do
    [[ -f $f && $(basename "$f") != README.md ]] || continue
    seed "$(basename "$(dirname "$f")")" "$(basename "$f")" "$f"
done

for d in "$out"/*/; do
    echo "$(basename "$d"): $(find "$d" -type f | wc -l) inputs"
done
