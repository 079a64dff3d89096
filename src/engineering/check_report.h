// 风压计算书 and 热工计算书: the unit's elevation (drawn by the drawing renderer), the inputs,
// the formulas, a table per member or field and the verdict, written as .docx and as PDF.
#pragma once

#include <QByteArray>
#include <string>
#include <vector>

#include "document/entity_table.h"
#include "document/order_data.h"
#include "engineering/thermal.h"
#include "engineering/wind_load.h"
#include "engineering/unit_checks.h"

namespace kandrel {

struct ReportBlock {
    enum class Kind { Heading, Text, Table, Picture } kind = Kind::Text;
    std::string text;
    std::vector<std::vector<std::string>> rows;  // a table's first row is its header
    QByteArray png;
};

struct CheckReport {
    std::string title;
    std::vector<ReportBlock> blocks;
};

// The unit alone with its dimensions, as PNG bytes; empty when it cannot be drawn.
QByteArray UnitElevationPng(const EntityTable& table, int unit);

// The sections of each check, added after what the report already holds.
void AddWindSections(CheckReport& report, const CheckedUnit& unit, const WindCheck& check);
void AddThermalSections(CheckReport& report, const CheckedUnit& unit, const ThermalCheck& check);

// The U-value formula as printed, with the panel terms when the unit has panels.
std::string ThermalFormula(bool panels);
// The field table of a thermal check (glass and panels), header first; report and window.
std::vector<std::vector<std::string>> FieldRows(const ThermalCheck& check);

// A report headed by the drawing's and the unit's names, the drawing's order when it has one,
// and the elevation.
CheckReport StartCheckReport(const std::string& title, const std::string& drawingName,
                             const CheckedUnit& unit, const QByteArray& elevation,
                             const OrderData& order = {});

// Empty on success, else the message for the user; the file appears only when complete.
std::string SaveCheckReportDocx(const CheckReport& report, const std::string& path);
std::string SaveCheckReportPdf(const CheckReport& report, const std::string& path);
// By the file's extension (.docx or .pdf).
std::string SaveCheckReport(const CheckReport& report, const std::string& path);

}  // namespace kandrel
