#include "commands/replace_drawing.h"

#include "commands/file_commands.h"
#include "document/drawing_file.h"

namespace kandrel {

namespace {

void Settle(Workbench& bench, const std::string& drawingPath) {
    // Row 0 holds the reference width: without it the first typed frame would take its place
    // and never be drawn.
    EntityTable& table = bench.Replacing();
    if (table.RowCount() == 0) table.AppendRow();
    table.PadColumnsAfterOpen();
    // Marks of the replaced drawing would fall on the new drawing's rows.
    bench.state.selectionMarks.clear();
    AdoptDrawingPath(bench.state, drawingPath);
    bench.History().Clear();
    bench.Repaint();
    bench.Panel().ShowNoElement();
}

}  // namespace

bool ReplaceDrawing(Workbench& bench, const std::string& file, const std::string& drawingPath) {
    if (LoadDrawing(bench.Replacing(), bench.state.view, file) != 1) return false;
    Settle(bench, drawingPath);
    return true;
}

void ReplaceWithNewDrawing(Workbench& bench) {
    bench.Replacing().Reset();
    // A drawing begins at scale 1 with its origin in the canvas's corner.
    bench.state.view = ViewTransform{};
    Settle(bench, {});
}

}  // namespace kandrel
