// 报价单: per unit the profiles (priced on the bars the order buys, shared out by each unit's
// net length of that profile), glass, hardware, accessories and labour; per order the net,
// margin, tax and gross. Written as .docx and PDF with each unit's elevation, and as CSV.
#pragma once

#include <QByteArray>
#include <string>
#include <vector>

#include "document/entity_table.h"
#include "shop/material_sheet.h"
#include "shop/price_list.h"
#include "shop/takeoff.h"

namespace kandrel {

struct QuoteLine {
    int unit = 0;
    std::string label, name, series, glass, colour;
    double width = 0, height = 0;  // mm, the unit's outer size
    int quantity = 1;              // 樘数
    // Per unit (one 樘), in the currency, to the cent.
    double profiles = 0, glassCost = 0, hardware = 0, accessories = 0, labour = 0;
    double unitPrice = 0;  // their sum
    double total = 0;      // unitPrice × quantity
};

struct Quotation {
    std::vector<QuoteLine> lines;
    double net = 0, margin = 0, tax = 0, gross = 0;
    double marginRate = 0, taxRate = 0;  // per cent
    std::string currency;
    // Prices missing (counted as 0) and units left out.
    std::vector<std::string> notes;
};

// For `units` (empty: every unit of the drawing), with the bars counted as the material sheet
// counts them.
Quotation ComputeQuotation(const EntityTable& table, const std::vector<int>& units,
                           const SeriesLookup& series, const PriceList& prices,
                           BarSettings bars = {});

// "1,234.50"-free plain money: two decimals.
std::string Money(double value);

// The lines and totals as CSV, UTF-8 with a byte-order mark.
std::string QuotationCsv(const Quotation& quote);

// What heads the document: the drawing and whatever order data the caller has.
struct QuoteHeader {
    std::vector<std::pair<std::string, std::string>> fields;  // e.g. {"图形", "a.kdb"}
};

// By the extension: .pdf, .docx (each unit's elevation beside its line) or .csv. Empty on
// success, else the message; the file appears only when complete.
std::string SaveQuotation(const Quotation& quote, const EntityTable& table,
                          const QuoteHeader& header, const std::string& path);

}  // namespace kandrel
