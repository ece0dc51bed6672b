#!/usr/bin/env python3
# Writes estado.xls, the small 97-2003 statement workbook of the import
# tests: one BIFF8 workbook stream in a compound file, written byte by
# byte (no spreadsheet program). Run it again only to change the fixture.
import struct, sys

CUENTA = "1102001"
FILAS = [  # FECHA (serial or None), TIPODOCUMENTO, DOCUMENTO, DESCRIPCION, VALOR
    (44012, "FC", "1001", "Pago junio", -150.0),        # 2020-06-30
    (44013, "FC", "2001", "Pago proveedor", -1200.5),   # 2020-07-01
    (44020, "FV", "2002", "", 350.25),                  # 2020-07-08
    (None, "FC", "2003", "sin fecha", 10.0),
    (44043, "ND", " 2004 ", "Comisión 12", -12.0),      # 2020-07-31
]

def rec(t, data):
    return struct.pack('<HH', t, len(data)) + data

def ustr16(s):  # XLUnicodeString, UTF-16
    return struct.pack('<HB', len(s), 1) + s.encode('utf-16-le')

def xf(fmt, estilo):
    flags = 0xFFF5 if estilo else 0x0001
    return rec(0x00E0, struct.pack('<HHHH', 0, fmt, flags, 0x20) + b'\0' * 12)

textos = ["FECHA", "TipoDocumento", "Documento", "Descripcion", "valor"]
for f in FILAS:
    for t in (f[1], f[2], f[3]):
        if t and t not in textos:   # an empty cell is a blank, not a text
            textos.append(t)

def celdas():
    out = b''
    for c, t in enumerate(["FECHA", "TipoDocumento", "Documento", "Descripcion", "valor"]):
        out += rec(0x00FD, struct.pack('<HHHI', 0, c, 15, textos.index(t)))
    for r, (fecha, tipo, doc, desc, valor) in enumerate(FILAS, start=1):
        if fecha is not None:
            out += rec(0x0203, struct.pack('<HHHd', r, 0, 16, float(fecha)))
        for c, t in ((1, tipo), (2, doc), (3, desc)):
            if t:
                out += rec(0x00FD, struct.pack('<HHHI', r, c, 15, textos.index(t)))
        out += rec(0x0203, struct.pack('<HHHd', r, 4, 15, valor))
    return out

hoja = (rec(0x0809, struct.pack('<HHHHII', 0x0600, 0x0010, 0x0DBB, 0x07CC, 0, 6))
        + rec(0x0200, struct.pack('<IIHHH', 0, len(FILAS) + 1, 0, 5, 0))
        + celdas() + rec(0x000A, b''))

sst = rec(0x00FC, struct.pack('<II', len(textos), len(textos)) + b''.join(ustr16(t) for t in textos))
inicio = (rec(0x0809, struct.pack('<HHHHII', 0x0600, 0x0005, 0x0DBB, 0x07CC, 0, 6))
          + rec(0x0042, struct.pack('<H', 1252)) + rec(0x0022, struct.pack('<H', 0))
          + b''.join(xf(0, True) for _ in range(15)) + xf(0, False) + xf(14, False))
relleno = rec(0x005C, b' ' * 112)
def globales(pos):
    nombre = struct.pack('<BB', len(CUENTA), 0) + CUENTA.encode('latin-1')
    return inicio + relleno * 30 + rec(0x0085, struct.pack('<IBB', pos, 0, 0) + nombre) + sst + rec(0x000A, b'')
g = globales(0)
resto = (-(len(g) + len(hoja) + 4)) % 512   # the stream fills its last sector exactly
inicio += rec(0x005C, b' ' * resto)
g = globales(0)
libro = globales(len(g)) + hoja
assert len(libro) % 512 == 0
assert len(libro) >= 4096  # a regular stream, not the mini stream

SECTOR = 512
n = (len(libro) + SECTOR - 1) // SECTOR
libro += b'\0' * (n * SECTOR - len(libro))
FIN, LIBRE, FAT = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD
cab = (bytes.fromhex('D0CF11E0A1B11AE1') + b'\0' * 16 + struct.pack('<HHHHH', 0x3E, 3, 0xFFFE, 9, 6)
       + b'\0' * 6 + struct.pack('<IIIIIIIII', 0, 1, 1, 0, 4096, FIN, 0, FIN, 0)
       + struct.pack('<I', 0) + struct.pack('<I', LIBRE) * 108)
fat = [FAT, FIN] + [3 + i if i < n - 1 else FIN for i in range(n)]
fat = fat[:2] + [2 + i + 1 if i < n - 1 else FIN for i in range(n)]
fat += [LIBRE] * (128 - len(fat))
def entrada(nombre, tipo, hijo, inicio, tam):
    nb = (nombre + '\0').encode('utf-16-le') if nombre else b''
    return (nb + b'\0' * (64 - len(nb)) + struct.pack('<HBB', len(nb), tipo, 1)
            + struct.pack('<III', LIBRE, LIBRE, hijo) + b'\0' * 16 + struct.pack('<I', 0) + b'\0' * 16
            + struct.pack('<III', inicio, tam, 0))
directorio = (entrada('Root Entry', 5, 1, FIN, 0) + entrada('Workbook', 2, LIBRE, 2, len(libro))
              + entrada('', 0, LIBRE, 0, 0) * 2)
sys.stdout.buffer.write(cab + struct.pack('<128I', *fat) + directorio + libro)
