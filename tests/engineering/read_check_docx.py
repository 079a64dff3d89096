"""Prints a check report .docx as python-docx reads it: each paragraph as "P|text", each table
row as "T<n>|cell|cell…", and "PICTURES|<count>" for the inline pictures."""
import sys

import docx

document = docx.Document(sys.argv[1])
for paragraph in document.paragraphs:
    if paragraph.text:
        sys.stdout.write("P|%s\n" % paragraph.text)
for n, table in enumerate(document.tables):
    for row in table.rows:
        sys.stdout.write("T%d|%s\n" % (n, "|".join(cell.text for cell in row.cells)))
sys.stdout.write("PICTURES|%d\n" % len(document.inline_shapes))
