"""Prints a .docx's paragraphs and tables as python-docx reads them, or a CSV file's rows as
the csv module reads them: one line per row, cells joined by '|'."""
import csv
import sys

path = sys.argv[1]
if path.endswith(".csv"):
    with open(path, encoding="utf-8-sig", newline="") as f:
        for row in csv.reader(f):
            print("|".join(row))
else:
    import docx

    document = docx.Document(path)
    for paragraph in document.paragraphs:
        print("P|" + paragraph.text)
    for table in document.tables:
        print("TABLE")
        for row in table.rows:
            print("|".join(cell.text for cell in row.cells))
