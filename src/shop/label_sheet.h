// The label sheet as a PDF: one label per planned piece in cutting order on the chosen stock,
// each with a Code 128 barcode of the piece's id drawn from Zint's vector output.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shop/piece_labels.h"

namespace kandrel {

// A Code 128 symbol as Zint encodes it: its width in modules and each bar's start and width.
struct Code128Bars {
    double modules = 0;
    std::vector<std::pair<double, double>> bars;
};
// Nullopt with Zint's reason when the text cannot be encoded (Code 128 takes ASCII only).
std::optional<Code128Bars> EncodeCode128(const std::string& text, std::string* error = nullptr);

// The sheet's bytes; empty with *error when a barcode or the PDF could not be made.
std::string LabelSheetPdf(const ShopPlan& plan, const LabelStock& stock, std::string* error);
// Written through the safe writer; empty on success, else the message for the user.
std::string WriteLabelSheet(const ShopPlan& plan, const LabelStock& stock, const std::string& path);

}  // namespace kandrel
