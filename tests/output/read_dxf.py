"""Reads a DXF with ezdxf and prints, as JSON, what the export tests check."""
import json
import sys

import ezdxf


def triple(v):
    return [float(v[0]), float(v[1]), float(v[2])]


def main(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    out = {"version": doc.dxfversion, "audit_errors": len(auditor.errors), "entities": []}
    for e in doc.modelspace():
        kind = e.dxftype()
        item = {"type": kind}
        if kind == "LINE":
            item["start"] = triple(e.dxf.start)
            item["end"] = triple(e.dxf.end)
        elif kind == "TEXT":
            item["text"] = e.plain_text()
            item["height"] = e.dxf.height
            item["insert"] = triple(e.dxf.insert)
        elif kind == "DIMENSION":
            item["dimtype"] = e.dxf.dimtype
            item["defpoint"] = triple(e.dxf.defpoint)
            item["defpoint2"] = triple(e.dxf.defpoint2)
            item["defpoint3"] = triple(e.dxf.defpoint3)
            item["text_midpoint"] = triple(e.dxf.text_midpoint)
            override = e.override()
            names = ["dimscale", "dimexo", "dimexe", "dimblk1", "dimblk2", "dimasz",
                     "dimdec", "dimgap", "dimtxt", "dimclrt", "dimsah"]
            item["overrides"] = {n: override[n] for n in names if n in override.dimstyle_attribs}
            block = e.get_geometry_block()
            item["block_lines"] = len(block.query("LINE")) if block else 0
            item["block_texts"] = [{"text": t.plain_text(), "color": t.dxf.color,
                                    "height": t.dxf.height, "insert": triple(t.dxf.align_point)}
                                   for t in block.query("TEXT")] if block else []
        out["entities"].append(item)
    print(json.dumps(out, ensure_ascii=False))


if __name__ == "__main__":
    main(sys.argv[1])
