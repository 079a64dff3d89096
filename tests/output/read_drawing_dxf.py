"""Reads a drawing's DXF with ezdxf and prints, as JSON, the audit result, the entity counts
per layer and what the drawing export tests measure."""
import json
import sys
from collections import Counter

import ezdxf


def main(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    counts = Counter()
    polylines, texts, dimensions, arcs, circles = [], [], [], [], []
    for e in doc.modelspace():
        kind = e.dxftype()
        counts[e.dxf.layer + "/" + kind] += 1
        if kind == "LWPOLYLINE":
            pts = [list(p) for p in e.get_points("xy")]
            polylines.append({"layer": e.dxf.layer, "closed": e.closed, "points": pts})
        elif kind == "TEXT":
            texts.append({"layer": e.dxf.layer, "text": e.plain_text(), "style": e.dxf.style,
                          "height": e.dxf.height})
        elif kind == "ARC":
            arcs.append({"layer": e.dxf.layer, "center": list(e.dxf.center)[:2],
                         "radius": e.dxf.radius, "start": e.dxf.start_angle,
                         "end": e.dxf.end_angle})
        elif kind == "CIRCLE":
            circles.append({"layer": e.dxf.layer, "center": list(e.dxf.center)[:2],
                            "radius": e.dxf.radius})
        elif kind == "DIMENSION":
            block = e.get_geometry_block()
            dimensions.append({"measurement": e.get_measurement(), "text": e.dxf.text,
                               "block_texts": [t.plain_text() for t in block.query("TEXT")]
                               if block else []})
    print(json.dumps({"audit_errors": len(auditor.errors),
                      "units": doc.header.get("$INSUNITS", 0),
                      "dimension_text": doc.header.get("$DIMTXT", 0),
                      "fonts": {s.dxf.name: s.dxf.font for s in doc.styles},
                      "counts": counts, "polylines": polylines, "texts": texts,
                      "dimensions": dimensions, "arcs": arcs, "circles": circles},
                     ensure_ascii=False))


if __name__ == "__main__":
    main(sys.argv[1])
