// The job's cutting plan piece by piece: each profile's pieces laid onto its bars by the deep
// optimiser (the plan the material sheet counts its bars by), and every piece on a bar given
// back its unit, place, angles and colour and a unique id. In the order the saw cuts them:
// profile after profile as the take-off first lists them, bar after bar, longest piece first.
// The label sheet and the saw list are made from it.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "document/order_data.h"
#include "shop/material_sheet.h"

namespace kandrel {

struct PlannedPiece {
    int number = 0;   // 1 … total, in cutting order
    std::string id;   // unique in the order; the barcode's text
    std::string series, profile, profileName, color;
    std::string unit;      // 编号, or 第N樘
    std::string position;  // 左框, 格2 扇上 …; a pair's sides told apart
    double length = 0;     // mm, a mitred piece's long point
    int angle = 90, angle2 = 90;
    int bar = 0;       // the bar of this profile, 1 … in cutting order
    int pattern = 0;   // the plan's pattern, numbered as the cutting report numbers it (1#)
    double stockLength = 0;  // mm
    double offset = 0;       // mm from the bar's end to where the piece starts (after the trim)
    bool operator==(const PlannedPiece&) const = default;
};

// One bar as the saw takes it.
struct PlannedBar {
    std::string series, profile;
    int bar = 0, pattern = 0;
    double stockLength = 0;
    double remnant = 0, scrap = 0;  // mm left over: kept as a remnant, or thrown away
    int firstPiece = 0, pieceCount = 0;  // into ShopPlan::pieces
};

struct ShopPlan {
    OrderData order;
    BarSettings bars;
    std::vector<PlannedPiece> pieces;
    std::vector<PlannedBar> barList;
    // Profiles that could not be planned (a piece longer than the stock, no stock length), in
    // the user's words; their pieces are on no label and no saw list.
    std::vector<std::string> problems;
};

// The id of the n-th piece of an order: the order number's letters, digits and dashes (at
// most 16), a dash and n with at least four digits ("2026-018-0007"); "P0007" without an
// order number. Code 128 takes it as it is.
std::string PieceId(const std::string& orderNumber, int number, int total);

// "上下框" cut twice becomes 上框 and 下框, "扇左右" 扇左 and 扇右: the k-th piece (from 0)
// of a place cut an even number of times.
std::string SideOfPosition(const std::string& position, int k, int quantity);

// Plans every profile of the take-off. The drawing gives the order and each unit's colour;
// `lookup` each profile's name and stock length. Cancelling returns the best plans so far.
ShopPlan PlanPieces(const EntityTable& table, const Takeoff& takeoff, const SeriesLookup& lookup,
                    BarSettings bars, const std::atomic<bool>* cancel = nullptr);

}  // namespace kandrel
