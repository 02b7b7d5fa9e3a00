#!/usr/bin/env python3
"""Writes the enhanced-metafile seeds of the picture fuzzer: records as other programs write
them (polylines and curves, polygons, mapping modes, extended pens, blits of paletted bitmaps).
Usage: tests/platform/gdi/emf_seeds.py [FOLDER]   (default: tests/data/fuzz/picture)"""
import os
import struct
def rec(t, payload):
    while len(payload) % 4: payload += b'\0'
    return struct.pack('<II', t, 8 + len(payload)) + payload
# A metafile of the records on a side x side pixel frame, one reference pixel a millimetre.
def emf(records, side=40):
    body = b''.join(records) + rec(14, struct.pack('<III', 0, 16, 20))
    hdr_payload = struct.pack('<4i4iIIIIHHIII2i2i', 0,0,side-1,side-1, 0,0,side*100,side*100,
        0x464D4520, 0x10000, 0, len(records)+2, 4, 0, 0, 0, 0, 1000,1000,1000,1000)
    hdr = rec(1, hdr_payload)
    b = bytearray(hdr + body)
    struct.pack_into('<I', b, 48, len(b))
    return bytes(b)
def pts16(t, pts):
    return rec(t, struct.pack('<4iI', 0,0,0,0, len(pts)) + b''.join(struct.pack('<hh', *p) for p in pts))
def pts32(t, pts):
    return rec(t, struct.pack('<4iI', 0,0,0,0, len(pts)) + b''.join(struct.pack('<ii', *p) for p in pts))
def polypts16(t, lists):
    n = sum(len(l) for l in lists)
    return rec(t, struct.pack('<4iII', 0,0,0,0, len(lists), n) + b''.join(struct.pack('<I', len(l)) for l in lists)
               + b''.join(struct.pack('<hh', *p) for l in lists for p in l))
def pair(t, a, b): return rec(t, struct.pack('<ii', a, b))
def one(t, v): return rec(t, struct.pack('<I', v & 0xFFFFFFFF))
def extpen(i, style, w, c, bs=0): return rec(95, struct.pack('<IIIIIIiIIII', i, 0,0,0,0, style, w, bs, c, 0, 0))
def brush(i, c): return rec(39, struct.pack('<IIII', i, 0, c, 0))
# A bottom-up DIB: header, colour table, rows of palette indexes (top row first).
def dib(bpp, pal, rows):
    w, h = len(rows[0]), len(rows)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, bpp, 0, 0, 0, 0, len(pal), 0) + b''.join(struct.pack('<BBBB', c>>16&255, c>>8&255, c&255, 0) for c in pal)
    stride = (w*bpp+31)//32*4
    bits = bytearray(stride*h)
    for y,row in enumerate(rows):
        o = (h-1-y)*stride
        for x,v in enumerate(row):
            bit = x*bpp
            bits[o+bit//8] |= (v << (8-bpp-bit%8)) & 255
    return info, bytes(bits)
def blt(d, dest, stretch, src=(0,0)):
    info, bits = d
    l,t,r,b = dest
    fixed = 108 if stretch else 100
    p = struct.pack('<4iiiiiIii6fIIIIII', l,t,r,b, l,t,r-l,b-t, 0x00CC0020, 0,0, 1,0,0,1,0,0, 0, 0, fixed, len(info), fixed+len(info), len(bits))
    if stretch: p += struct.pack('<ii', *src)
    return rec(77 if stretch else 76, p + info + bits)
def stretchdib(d, dest, src):
    info, bits = d
    l,t,r,b = dest
    p = struct.pack('<4iiiiiiiIIIIIIii', l,t,r,b, l,t,0,0,src[0],src[1], 80, len(info), 80+len(info), len(bits), 0, 0x00CC0020, r-l, b-t)
    return rec(81, p + info + bits)
shapes = emf([
    extpen(1, 0x10000, 3, 0x0000FF), one(37, 1), pts16(87, [(5,5),(30,5),(30,30)]),
    pts32(4, [(5,35),(35,3)]), polypts16(90, [[(2,2),(20,2)],[(2,9),(2,30),(9,30)]]),
    pair(27, 4, 4), pts16(89, [(20,4),(20,20)]), pts16(85, [(4,36),(4,4),(36,4),(36,36)]),
    pts32(5, [(8,12),(8,22),(8,32)]), brush(2, 0xFF0000), one(37, 2), pts16(86, [(4,4),(34,8),(12,34)]),
    pts32(3, [(30,2),(38,30),(2,20)]), extpen(3, 0, 7, 0x00FF00), one(37, 3), one(40, 1),
])
mapping = emf([
    one(33, 0), one(17, 8), pair(9, 200, 100), pair(11, 40, 40), pts16(87, [(25,25),(150,25),(150,75)]),
    one(34, -1), one(17, 7), pair(9, 100, 100), pair(11, 40, 80), pts16(87, [(10,50),(90,50)]),
    one(17, 2), pair(12, 0, 40), pair(10, 10, 10), pts16(87, [(50,50),(300,50),(300,300)]),
    one(17, 1), pair(10, 100, 100), pair(12, 5, 5), pts16(85, [(110,110),(120,100),(130,120),(135,125)]),
])
four = dib(8, [0xFF0000, 0x00A000, 0x0000FF, 0xFFFFFF], [[0,1,2,3],[3,2,1,0]])
bitmaps = emf([
    blt(four, (3,5,7,7), False), blt(four, (4,4,36,20), True, (4,2)),
    blt(dib(1, [0, 0xFF0000], [[1,0,1,1,0,0,0,0,1],[0,1,0,0,1,1,1,1,0]]), (2,2,11,4), False),
    stretchdib(dib(4, [0x0000FF, 0x00A000, 0xFF0000], [[0,1,2],[2,2,0],[1,0,1]]), (5,5,35,35), (3,3)),
    brush(1, 0x00A000), one(37, 1),
    rec(76, struct.pack('<4iiiiiIii6fIIIIII', 2,2,20,20, 2,2,18,18, 0x00F00021, 0,0, 1,0,0,1,0,0, 0,0,0,0,0,0)),
])
import sys
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../data/fuzz/picture")
for name, data in [('records_shapes.emf', shapes), ('records_mapping.emf', mapping), ('records_bitmaps.emf', bitmaps)]:
    open(out + '/' + name, 'wb').write(data)
    print(name, len(data))
