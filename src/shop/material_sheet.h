// The job's 材料汇总: per profile the pieces, total length, bars, weight and cost; the glass
// list; the hardware list. Written as CSV and as a .docx of tables.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cutting/bar_optimiser.h"
#include "document/order_data.h"
#include "shop/takeoff.h"

namespace kandrel {

struct ProfileLine {
    std::string series, code, name;
    double stockLength = 0;
    std::string pieces;  // "1500×8,880×2"
    int pieceCount = 0;
    double totalLength = 0;  // mm, the pieces themselves
    int bars = -1;           // -1: a piece is longer than the stock
    // Weight and money are for the bars bought; on the net length only while bars is -1.
    double weight = 0;       // kg
    double cost = 0;
};

struct GlassLine {
    std::string unit, spec;
    double width = 0, height = 0;
    int quantity = 0;
    double area = 0;  // m², all panes of the line
    std::string position;
};

struct HardwareLine {
    std::string item;
    double quantity = 0;
    std::string measure = "件";
    std::string hand;
};

// How the bars are counted: the cutting window's kerf and end trim (mm).
struct BarSettings {
    double kerf = 10;
    double trim = 0;
};

struct MaterialSheet {
    OrderData order;  // heads the Word document and the whole-sheet CSV when filled
    BarSettings bars;
    std::vector<CutPiece> cuts;  // every piece, merged per profile, with angles and places
    std::vector<ProfileLine> profiles;
    std::vector<GlassLine> glass;
    double glassArea = 0;
    std::vector<HardwareLine> hardware;
    double totalWeight = 0, totalCost = 0;
    std::vector<std::string> notes;  // the take-off's problems and skipped units
};

// The take-off's profiles in the order their first pieces come, each with what the library
// says of it (nothing when it has no such profile); each series is asked once.
struct TakeoffProfile {
    std::string series, code;
    std::optional<Profile> profile;
};
std::vector<TakeoffProfile> ProfilesOfTakeoff(const Takeoff& takeoff, const SeriesLookup& lookup);

// One profile's deep plan as the sheet counts its bars, so that labels and saw lists cut the
// bars the sheet buys: the pieces (PiecesOfProfile's, in its order) on the profile's stock,
// with a time that shares about three seconds among the job's profiles.
CuttingRequest ProfileCuttingRequest(const std::vector<CutPiece>& pieces, double stock,
                                     BarSettings bars);
double ProfilePlanSeconds(std::size_t profiles);

// Bars by the deep cutting plan (the quick plan when that finds none) of each profile's stock
// with the given kerf and trim. Without `countBars` the bars stay -1 (lists only).
MaterialSheet BuildMaterialSheet(const Takeoff& takeoff, const SeriesLookup& series,
                                 BarSettings bars = {}, bool countBars = true);

// The take-off's own lists as CSV (UTF-8 with a byte-order mark, Chinese headers): every cut,
// every glass pane, every hardware line.
std::string CutListCsv(const MaterialSheet& sheet);
std::string GlassListCsv(const MaterialSheet& sheet);
std::string HardwareListCsv(const MaterialSheet& sheet);

// The three lists one after another, comma-separated, UTF-8 with a byte-order mark so that
// spreadsheet programs read the Chinese.
std::string MaterialSheetCsv(const MaterialSheet& sheet);
// A Word document of three tables, written through the safe writer. False when the file cannot
// be written; *reason (when given) says why.
bool WriteMaterialSheetDocx(const MaterialSheet& sheet, const std::string& path,
                            std::string* reason = nullptr);

}  // namespace kandrel
