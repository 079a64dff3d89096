// The job's 材料汇总: per profile the pieces, total length, bars, weight and cost; the glass
// list; the hardware list. Written as CSV and as a .docx of tables.
#pragma once

#include <string>
#include <vector>

#include "shop/takeoff.h"

namespace kandrel {

struct ProfileLine {
    std::string series, code, name;
    double stockLength = 0;
    std::string pieces;  // "1500×8,880×2"
    int pieceCount = 0;
    double totalLength = 0;  // mm
    int bars = -1;           // -1: a piece is longer than the stock
    double weight = 0;       // kg
    double cost = 0;
};

struct GlassLine {
    std::string unit, spec;
    double width = 0, height = 0;
    int quantity = 0;
    double area = 0;  // m², all panes of the line
};

struct HardwareLine {
    std::string item;
    int quantity = 0;
};

struct MaterialSheet {
    std::vector<ProfileLine> profiles;
    std::vector<GlassLine> glass;
    double glassArea = 0;
    std::vector<HardwareLine> hardware;
    double totalWeight = 0, totalCost = 0;
    std::vector<std::string> notes;  // the take-off's problems and skipped units
};

// Bars by the deep cutting plan (the quick plan when that finds none) with the given saw
// kerf (mm), the cutting window's own default.
MaterialSheet BuildMaterialSheet(const Takeoff& takeoff, const SeriesLookup& series,
                                 double kerf = 10);

// The three lists one after another, comma-separated, UTF-8 with a byte-order mark so that
// spreadsheet programs read the Chinese.
std::string MaterialSheetCsv(const MaterialSheet& sheet);
// A Word document of three tables. False when the file cannot be written.
bool WriteMaterialSheetDocx(const MaterialSheet& sheet, const std::string& path);

}  // namespace kandrel
