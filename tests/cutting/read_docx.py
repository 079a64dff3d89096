"""Prints each paragraph of a .docx as "alignment|run sizes in points|text", read by python-docx."""
import sys

import docx

document = docx.Document(sys.argv[1])
for paragraph in document.paragraphs:
    alignment = paragraph.alignment
    alignment = "none" if alignment is None else str(int(alignment))
    sizes = ",".join(
        sorted({"%g" % run.font.size.pt if run.font.size else "default" for run in paragraph.runs})
    )
    sys.stdout.write("%s|%s|%s\n" % (alignment, sizes, paragraph.text))
