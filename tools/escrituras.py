#!/usr/bin/env python3
"""Which folders write each table: the INSERT, UPDATE and DELETE statements
and the column lists of the non-test sources (the tests' folders and
*_test.cpp files, benchmarks, the load tool's seeding in tools/carga and
the updater left out). Prints one line per table; a table written from more
than one folder is marked and its files listed, and the exit status is 1.

The tables of a sibling system's database (the payroll, the back office,
the stores) are that system's, not the accounting database's: each
interface folder's schema resources (interfaces/<folder>/esquema*.sql)
name them, and a write from that folder to one of them counts for the
sibling table ("EMPRESA [payroll database]"), apart from the accounting
table of the same name.

    python3 tools/escrituras.py [source root]
"""
import collections
import os
import re
import sys

RAIZ = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
FUERA = {'build', 'tests', 'bench', 'carga', 'launcher', 'testkit', '.git'}
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
ESCRITURA = re.compile(r'\b(?:INSERT\s+INTO|UPDATE|DELETE\s+FROM)\s+([A-Za-z_][A-Za-z0-9_]*)', re.I)
LISTA = re.compile(r'static const L \w+\(QStringLiteral\("(\w+)"\)')
NO_TABLAS = {'SET', 'INTO', 'FROM', 'OR', 'WHERE'}

CREA = re.compile(r'\bCREATE\s+(?:TABLE|VIEW)\s+([A-Za-z_][A-Za-z0-9_]*)', re.I)

# The sibling tables of each interface folder, from its schema resources.
hermanas = collections.defaultdict(set)
base_interfaces = os.path.join(RAIZ, 'interfaces')
if os.path.isdir(base_interfaces):
    for carpeta in sorted(os.listdir(base_interfaces)):
        ruta = os.path.join(base_interfaces, carpeta)
        if not os.path.isdir(ruta):
            continue
        for a in sorted(os.listdir(ruta)):
            if a.startswith('esquema') and a.endswith('.sql'):
                texto = open(os.path.join(ruta, a), encoding='utf-8', errors='replace').read()
                hermanas[carpeta] |= {m.group(1).upper() for m in CREA.finditer(texto)}


def tabla_de(nombre, rel):
    """The table a write from `rel` names: a sibling table when the file
    sits in an interface folder whose sibling schema has it."""
    partes = rel.split(os.sep)
    if len(partes) > 2 and partes[0] == 'interfaces' and nombre in hermanas.get(partes[1], ()):
        return f'{nombre} [{partes[1]} database]'
    return nombre


escritores = collections.defaultdict(set)
for carpeta, hijas, archivos in os.walk(RAIZ):
    hijas[:] = sorted(h for h in hijas if h not in FUERA)
    for a in archivos:
        if not a.endswith(('.cpp', '.h')) or a.endswith('_test.cpp'):
            continue
        ruta = os.path.join(carpeta, a)
        rel = os.path.relpath(ruta, RAIZ)
        texto = open(ruta, encoding='utf-8', errors='replace').read()
        texto = re.sub(r"'(\\.|[^'\\\n])'", "''", texto)   # character literals
        texto = re.sub(r'//[^\n]*', '', texto)              # comments
        texto = re.sub(r'"\s*\n\s*"', '', texto)            # adjacent literals
        texto = re.sub(r'"\)\s*\+\s*QStringLiteral\("', ' ', texto)
        for m in LISTA.finditer(texto):
            escritores[tabla_de(m.group(1).upper(), rel)].add(rel)
        for m in LITERAL.finditer(texto):
            for w in ESCRITURA.finditer(m.group(1)):
                if w.group(1).upper() not in NO_TABLAS:
                    escritores[tabla_de(w.group(1).upper(), rel)].add(rel)

varias = 0
for tabla in sorted(escritores):
    carpetas = sorted({r.split(os.sep)[0] for r in escritores[tabla]})
    print(f"{tabla}: {', '.join(carpetas)}{'  <== more than one folder' if len(carpetas) > 1 else ''}")
    if len(carpetas) > 1:
        varias += 1
        for r in sorted(escritores[tabla]):
            print('    ', r)
sys.exit(1 if varias else 0)
