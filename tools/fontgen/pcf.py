"""Reader for X11 PCF bitmap fonts (optionally gzip-compressed).

The Korean and Japanese atlases are cut from the bitmap fonts that Debian ships
as PCF files. Only what the atlas needs is read: properties, metrics, bitmaps
and the encoding table. Glyphs come back as rows of 0/1 pixels with their
bearings, so the caller can place them on a common baseline.
"""

import gzip
import struct

PCF_PROPERTIES = 1 << 0
PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5

PCF_COMPRESSED_METRICS = 0x100
PCF_BYTE_MASK = 1 << 2  # set: most significant byte first
PCF_BIT_MASK = 1 << 3  # set: most significant bit first


class PcfError(Exception):
    pass


class Glyph:
    """One glyph: `rows` is a list of lists of 0/1, `height` rows of `width` pixels.

    Bearings follow X11: the bitmap's left edge is `lsb` pixels right of the pen,
    its top row is `ascent` pixels above the baseline, and the pen moves on by
    `advance` pixels.
    """

    def __init__(self, lsb, width, ascent, descent, advance, rows):
        self.lsb = lsb
        self.width = width
        self.ascent = ascent
        self.descent = descent
        self.advance = advance
        self.rows = rows

    @property
    def height(self):
        return self.ascent + self.descent


class PcfFont:
    def __init__(self, path):
        raw = open(path, "rb").read()
        if raw[:2] == b"\x1f\x8b":
            raw = gzip.decompress(raw)
        if raw[:4] != b"\x01fcp":
            raise PcfError(f"{path}: not a PCF font")
        self.data = raw
        self.path = path
        (count,) = struct.unpack_from("<I", raw, 4)
        self.tables = {}
        for i in range(count):
            ttype, tformat, size, offset = struct.unpack_from("<IIII", raw, 8 + 16 * i)
            self.tables[ttype] = (tformat, size, offset)
        for needed in (PCF_PROPERTIES, PCF_METRICS, PCF_BITMAPS, PCF_BDF_ENCODINGS):
            if needed not in self.tables:
                raise PcfError(f"{path}: table {needed} missing")
        self.properties = self._read_properties()
        self._metrics = self._read_metrics()
        self._bitmaps = self._read_bitmaps()
        self._encoding = self._read_encodings()

    # -- table helpers
    def _table(self, ttype):
        tformat, size, offset = self.tables[ttype]
        (fmt,) = struct.unpack_from("<I", self.data, offset)
        endian = ">" if fmt & PCF_BYTE_MASK else "<"
        return fmt, endian, offset + 4

    def _read_properties(self):
        fmt, e, pos = self._table(PCF_PROPERTIES)
        (nprops,) = struct.unpack_from(e + "i", self.data, pos)
        pos += 4
        entries = []
        for _ in range(nprops):
            name_off, is_string, value = struct.unpack_from(e + "ibi", self.data, pos)
            entries.append((name_off, is_string, value))
            pos += 9
        if nprops & 3:
            pos += 4 - (nprops & 3)
        (string_size,) = struct.unpack_from(e + "i", self.data, pos)
        pos += 4
        strings = self.data[pos : pos + string_size]

        def text(off):
            end = strings.index(b"\0", off)
            return strings[off:end].decode("latin-1")

        props = {}
        for name_off, is_string, value in entries:
            props[text(name_off)] = text(value) if is_string else value
        return props

    def _read_metrics(self):
        fmt, e, pos = self._table(PCF_METRICS)
        metrics = []
        if fmt & PCF_COMPRESSED_METRICS:
            (count,) = struct.unpack_from(e + "h", self.data, pos)
            pos += 2
            for _ in range(count):
                lsb, rsb, width, asc, desc = (b - 0x80 for b in self.data[pos : pos + 5])
                metrics.append((lsb, rsb, width, asc, desc))
                pos += 5
        else:
            (count,) = struct.unpack_from(e + "i", self.data, pos)
            pos += 4
            for _ in range(count):
                lsb, rsb, width, asc, desc, _attr = struct.unpack_from(e + "hhhhhH", self.data, pos)
                metrics.append((lsb, rsb, width, asc, desc))
                pos += 12
        return metrics

    def _read_bitmaps(self):
        fmt, e, pos = self._table(PCF_BITMAPS)
        (count,) = struct.unpack_from(e + "i", self.data, pos)
        pos += 4
        offsets = struct.unpack_from(e + f"{count}i", self.data, pos)
        pos += 4 * count
        sizes = struct.unpack_from(e + "4i", self.data, pos)
        pos += 16
        pad_index = fmt & 3
        total = sizes[pad_index]
        blob = bytearray(self.data[pos : pos + total])
        msb_bit = bool(fmt & PCF_BIT_MASK)
        msb_byte = bool(fmt & PCF_BYTE_MASK)
        unit = 1 << ((fmt >> 4) & 3)
        if not msb_bit:
            blob = bytearray(int(f"{b:08b}"[::-1], 2) for b in blob)
        if msb_bit != msb_byte and unit > 1:
            for i in range(0, len(blob) - unit + 1, unit):
                blob[i : i + unit] = blob[i : i + unit][::-1]
        return (blob, offsets, 1 << pad_index)

    def _read_encodings(self):
        fmt, e, pos = self._table(PCF_BDF_ENCODINGS)
        min2, max2, min1, max1, default = struct.unpack_from(e + "5h", self.data, pos)
        pos += 10
        cols = max2 - min2 + 1
        rows = max1 - min1 + 1
        indices = struct.unpack_from(e + f"{cols * rows}H", self.data, pos)
        table = {}
        for r in range(rows):
            for c in range(cols):
                gi = indices[r * cols + c]
                if gi != 0xFFFF:
                    table[((min1 + r) << 8) | (min2 + c)] = gi
        return table

    # -- public
    @property
    def charset(self):
        reg = self.properties.get("CHARSET_REGISTRY", "")
        enc = self.properties.get("CHARSET_ENCODING", "")
        return f"{reg}-{enc}".lower()

    @property
    def ascent(self):
        # Not every font carries the property; the tallest glyph then tells.
        if "FONT_ASCENT" in self.properties:
            return int(self.properties["FONT_ASCENT"])
        return max(m[3] for m in self._metrics)

    @property
    def descent(self):
        if "FONT_DESCENT" in self.properties:
            return int(self.properties["FONT_DESCENT"])
        return max(m[4] for m in self._metrics)

    def codes(self):
        return sorted(self._encoding)

    def glyph(self, code):
        gi = self._encoding.get(code)
        if gi is None:
            return None
        lsb, rsb, advance, asc, desc = self._metrics[gi]
        width = rsb - lsb
        height = asc + desc
        blob, offsets, pad = self._bitmaps
        stride = ((width + 7) // 8 + pad - 1) // pad * pad
        base = offsets[gi]
        rows = []
        for y in range(height):
            row = []
            line = base + y * stride
            for x in range(width):
                byte = blob[line + (x >> 3)]
                row.append((byte >> (7 - (x & 7))) & 1)
            rows.append(row)
        return Glyph(lsb, width, asc, desc, advance, rows)
