/*
 * Parses kandrel-check's command line into a CheckRequest and runs the requested wind and thermal
 * checks of a drawing into one report. ParseCheckArguments walks the arguments once and hands the
 * --wind and --thermal settings to ReadWind and ReadThermal, which split them with ReadPairs and
 * read numbers with ReadNumber. RunCheck loads the drawing, picks the units, opens the profile
 * library and computes the wind pressure once. It then appends each unit's heading and check
 * sections to one report, which is saved after the last unit.
 */
#include "batch/check_command.h"

#include <QFileInfo>
#include <QString>
#include <charconv>
#include <cmath>

#include "document/drawing_file.h"
#include "document/number_text.h"
#include "document/unit_properties.h"
#include "engineering/check_report.h"
#include "engineering/unit_checks.h"
#include "shop/profile_library.h"

namespace kandrel {

namespace {

// The whole text must be one finite number. "1.2" and "3e1" pass. "1.2x", " 1", "+1", an empty
// text and "inf" fail and leave out as it was.
bool ReadNumber(const std::string& text, double& out) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// "a=1,b=C" into pairs; false when a part has no "=".
bool ReadPairs(const std::string& text, std::vector<std::pair<std::string, std::string>>& out) {
    // An empty text, a trailing comma or ",," gives an empty part with no "=", which fails. Keys
    // must not be empty, but values may be. For "a=1,b=C": part "a=1" ends at the comma at 3, and
    // the next part starts at 4 and runs to the end. Start then becomes 8 and the loop stops.
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string part = text.substr(start, comma - start);
        const std::size_t eq = part.find('=');
        if (eq == std::string::npos || eq == 0) return false;
        out.emplace_back(part.substr(0, eq), part.substr(eq + 1));
        start = comma + 1;
    }
    return true;
}

// Returns an empty string on success. A later duplicate key overwrites an earlier one, and
// "height" and "z" set the same field.
std::string ReadWind(const std::string& text, WindInput& w) {
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!ReadPairs(text, pairs)) return "--wind 应为 键=值,键=值…: " + text;
    for (const auto& [key, value] : pairs) {
        double v = 0;
        if (key == "terrain") {
            if (value.size() != 1 || !TerrainOf(value[0])) return "terrain 只能是 A、B、C、D";
            w.terrain = static_cast<char>(std::toupper(value[0]));
            continue;
        }
        // The value is read as a number before its key is checked, so an unknown key with a
        // non-numeric value reports the value, not the key.
        if (!ReadNumber(value, v)) return "--wind 中 " + key + " 的值不是数: " + value;
        if (key == "w0") w.w0 = v;
        else if (key == "height" || key == "z") w.height = v;
        else if (key == "mu") w.muSl = v;
        else if (key == "wk") w.wkTyped = v;
        else if (key == "gamma") w.gamma = v;
        else if (key == "single") w.spanRatioSingle = v;
        else if (key == "insulating") w.spanRatioInsulating = v;
        else if (key == "abs") w.absoluteLimit = v;
        else if (key == "f") w.strength = v;
        else return "--wind 不认识的键: " + key;
        // Only known numeric keys reach this line, and each of them must be positive.
        if (!(v > 0)) return "--wind 中 " + key + " 必须大于零";
    }
    return {};
}

std::string ReadThermal(const std::string& text, ThermalInput& t) {
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!ReadPairs(text, pairs)) return "--thermal 应为 键=值,键=值…: " + text;
    for (const auto& [key, value] : pairs) {
        double v = 0;
        if (key == "glass") t.glass = value;
        else if (key == "spacer") t.spacer = value;
        else if (key == "target" && ReadNumber(value, v) && v > 0) t.targetU = v;
        else if (key == "target") return "--thermal 的 target 应为大于零的数: " + value;
        else return "--thermal 不认识的键: " + key;
    }
    return {};
}

}  // namespace

std::variant<CheckRequest, std::string> ParseCheckArguments(const std::vector<std::string>& args) {
    CheckRequest r;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const std::string* next = i + 1 < args.size() ? &args[i + 1] : nullptr;
        if (a == "--wind") {
            if (!next) return std::string("--wind 后面缺少参数");
            // Each --wind starts again from defaults, so a repeated --wind replaces the earlier
            // settings.
            r.wind = WindInput{};
            if (std::string e = ReadWind(args[++i], *r.wind); !e.empty()) return e;
        } else if (a == "--thermal") {
            // A bare --thermal still turns the check on with default settings. "--thermal
            // plan.kdb" leaves plan.kdb as the drawing, because it holds no "=".
            r.thermal = ThermalInput{};
            // Its settings are optional: taken only when the next argument is one.
            if (next && next->find('=') != std::string::npos && next->rfind("--", 0) != 0)
                if (std::string e = ReadThermal(args[++i], *r.thermal); !e.empty()) return e;
        } else if (a == "-o" || a == "--output") {
            if (!next) return std::string("-o 后面缺少输出文件");
            r.output = args[++i];
        } else if (a == "--unit") {
            if (!next) return std::string("--unit 后面缺少编号");
            r.units.push_back(args[++i]);
        } else if (a == "--library") {
            if (!next) return std::string("--library 后面缺少型材库文件");
            r.library = args[++i];
        } else if (a.rfind("-", 0) == 0) {
            return "未知选项: " + a;
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 1 || r.output.empty()) return std::string(kCheckUsage);
    if (!r.wind && !r.thermal) return std::string("请至少给出 --wind 或 --thermal");
    // The suffix is the text after the last dot, compared lower-cased, so "Report.PDF" passes.
    const QString suffix = QFileInfo(QString::fromStdString(r.output)).suffix().toLower();
    if (suffix != QLatin1String("pdf") && suffix != QLatin1String("docx"))
        return "输出文件的扩展名应为 .pdf 或 .docx: " + r.output;
    r.input = files[0];
    return r;
}

int RunCheck(const CheckRequest& request, std::string& log) {
    EntityTable table;
    // LoadDrawing reports success as 1; any other result is treated as unreadable input.
    if (LoadDrawing(table, request.input) != 1) {
        log = "无法读取图形文件（不存在或已损坏）: " + request.input;
        return kCheckBadInput;
    }
    table.PadColumnsAfterOpen();

    std::vector<int> units;
    // Units keep the drawing's order, not the order of --unit. A name matches a unit's label or
    // its number as FormatInt writes it. Names that match nothing are ignored unless no unit
    // matches at all.
    for (int unit : UnitNumbers(table)) {
        const CheckedUnit u = DescribeUnit(table, unit);
        bool wanted = request.units.empty();
        for (const std::string& name : request.units)
            wanted = wanted || name == u.label || name == FormatInt(unit);
        if (wanted) units.push_back(unit);
    }
    if (units.empty()) {
        log = request.units.empty() ? "图形中没有门窗: " + request.input
                                    : "图形中没有指定的门窗: " + request.input;
        return kCheckBadInput;
    }

    ProfileLibrary library(LibraryAt(request.library));
    if (!library.Ok()) {
        log = library.LastError();
        return kCheckBadInput;
    }
    const EngineeringValues values = LoadEngineeringValues(library);
    // The lookup holds library by reference, so it is used only while library lives in this
    // function.
    const SeriesLookup lookup = [&library](const std::string& n) { return library.Load(n); };

    std::optional<WindPressure> pressure;
    // The pressure depends only on the --wind settings, so it is computed once for all units. A
    // failure here comes from those values and gives the usage-error code.
    if (request.wind) {
        std::string error;
        pressure = CharacteristicPressure(*request.wind, error);
        if (!pressure) {
            log = error;
            return kCheckUsageError;
        }
    }

    const std::string drawingName =
        QFileInfo(QString::fromStdString(request.input)).completeBaseName().toStdString();
    const std::string title = request.wind && request.thermal ? "门窗风压及热工计算书"
                              : request.wind                  ? "门窗风压计算书"
                                                              : "门窗热工计算书";
    CheckReport report{title, {}};
    bool passed = true;
    for (int unit : units) {
        const CheckedUnit u = DescribeUnit(table, unit);
        const CheckReport head = StartCheckReport(title, drawingName, u,
                                                  UnitElevationPng(table, unit), ReadOrderData(table));
        report.blocks.insert(report.blocks.end(), head.blocks.begin(), head.blocks.end());
        if (request.wind) {
            const WindCheck w =
                CheckUnitWind(table, unit, lookup, values, *request.wind, *pressure);
            AddWindSections(report, u, w);
            const bool ok = w.Passes();
            passed = passed && ok;
            // A unit with no members logs that no check is needed, yet w.Passes() still counts
            // toward passed.
            log += u.label + " 风压：wk = " + FormatFixed(w.pressure.wk, 4) + " kN/m²，" +
                   FormatInt(static_cast<long long>(w.members.size())) + " 根杆件，" +
                   (w.members.empty() ? "无需校核" : ok ? "满足" : "不满足") + "\n";
        }
        if (request.thermal) {
            const ThermalCheck t =
                CheckUnitThermal(table, unit, lookup, values, *request.thermal);
            AddThermalSections(report, u, t);
            passed = passed && t.Passes();
            log += u.label + " 热工：" +
                   (t.Complete() ? "Uw = " + FormatFixed(t.uw, 3) + " W/(m²·K)，" +
                                       (t.Passes() ? "满足" : "不满足")
                                 : std::string("数据不全")) +
                   "\n";
        }
    }
    // Nothing is written until every unit is done. If the save fails, the log keeps the per-unit
    // lines ahead of the error.
    if (const std::string error = SaveCheckReport(report, request.output); !error.empty()) {
        log += error;
        return kCheckCannotWrite;
    }
    log += "计算书已写入 " + request.output;
    return passed ? kCheckPassed : kCheckFailed;
}

}  // namespace kandrel
