#!/usr/bin/env python3
"""Which folders write each table: the INSERT, UPDATE and DELETE statements
and the column lists of the non-test sources (tests, benchmarks and the
updater left out). Prints one line per table; a table written from more
than one folder is marked and its files listed, and the exit status is 1.

    python3 tools/escrituras.py [source root]
"""
import collections
import os
import re
import sys

RAIZ = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
FUERA = {'build', 'tests', 'bench', 'launcher', 'testkit', '.git'}
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
ESCRITURA = re.compile(r'\b(?:INSERT\s+INTO|UPDATE|DELETE\s+FROM)\s+([A-Za-z_][A-Za-z0-9_]*)', re.I)
LISTA = re.compile(r'static const L \w+\(QStringLiteral\("(\w+)"\)')
NO_TABLAS = {'SET', 'INTO', 'FROM', 'OR', 'WHERE'}

escritores = collections.defaultdict(set)
for carpeta, hijas, archivos in os.walk(RAIZ):
    hijas[:] = sorted(h for h in hijas if h not in FUERA)
    for a in archivos:
        if not a.endswith(('.cpp', '.h')):
            continue
        ruta = os.path.join(carpeta, a)
        rel = os.path.relpath(ruta, RAIZ)
        texto = open(ruta, encoding='utf-8', errors='replace').read()
        texto = re.sub(r"'(\\.|[^'\\\n])'", "''", texto)   # character literals
        texto = re.sub(r'//[^\n]*', '', texto)              # comments
        texto = re.sub(r'"\s*\n\s*"', '', texto)            # adjacent literals
        texto = re.sub(r'"\)\s*\+\s*QStringLiteral\("', ' ', texto)
        for m in LISTA.finditer(texto):
            escritores[m.group(1).upper()].add(rel)
        for m in LITERAL.finditer(texto):
            for w in ESCRITURA.finditer(m.group(1)):
                if w.group(1).upper() not in NO_TABLAS:
                    escritores[w.group(1).upper()].add(rel)

varias = 0
for tabla in sorted(escritores):
    carpetas = sorted({r.split(os.sep)[0] for r in escritores[tabla]})
    print(f"{tabla}: {', '.join(carpetas)}{'  <== more than one folder' if len(carpetas) > 1 else ''}")
    if len(carpetas) > 1:
        varias += 1
        for r in sorted(escritores[tabla]):
            print('    ', r)
sys.exit(1 if varias else 0)
