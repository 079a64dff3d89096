// kandrel-shop's arguments and run.
#include "batch/shop_command.h"

#include <QFile>
#include <QFileInfo>
#include <charconv>
#include <map>

#include "document/entity_table.h"
#include "document/drawing_file.h"
#include "document/order_data.h"
#include "document/safe_write.h"
#include "shop/label_sheet.h"
#include "shop/material_sheet.h"
#include "shop/piece_plan.h"
#include "shop/saw_list.h"
#include "shop/profile_library.h"
#include "shop/quotation.h"

namespace kandrel {

namespace {

// Series JSON files above 16 MiB are refused.
constexpr qint64 kMaxSeriesFileBytes = 16LL * 1024 * 1024;

// Accepts 0 to 1000 mm inclusive. An empty text, trailing characters, a negative value or NaN is
// refused, and mm keeps its value on failure.
bool ReadMillimetres(const std::string& text, double* mm) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !(value >= 0) || value > 1000)
        return false;
    *mm = value;
    return true;
}

}  // namespace

bool ParseShopArguments(const std::vector<std::string>& arguments, ShopRequest* request,
                        std::string* error) {
    auto fail = [&](const std::string& message) {
        *error = message + "\n" + kShopUsage;
        return false;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        // Each output option maps to its own field; repeating one replaces the earlier path.
        std::string* into = arg == "--cutlist"    ? &request->cutList
                            : arg == "--glass"    ? &request->glassList
                            : arg == "--hardware" ? &request->hardwareList
                            : arg == "--quote"    ? &request->quote
                            : arg == "--labels"   ? &request->labels
                            : arg == "--sawlist"  ? &request->sawList
                                                  : nullptr;
        // The layout must be a key FindLabelStock knows; this is checked before the value is
        // consumed.
        if (arg == "--label-layout") {
            if (i + 1 >= arguments.size() || !FindLabelStock(arguments[i + 1]))
                return fail("选项--label-layout 应为 " + LabelStockKeys() + " 之一。");
            request->labelLayout = arguments[++i];
        } else if (arg == "--kerf" || arg == "--trim") {
            double* length = arg == "--kerf" ? &request->kerf : &request->trim;
            if (i + 1 >= arguments.size() || !ReadMillimetres(arguments[i + 1], length))
                return fail("选项" + arg + "应为 0 或正的毫米数。");
            // ReadMillimetres used the value by index, so it is skipped here.
            ++i;
        } else if (into || arg == "--library") {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty())
                return fail("选项" + arg + "缺少文件名。");
            if (into)
                *into = arguments[++i];
            else
                request->libraries.push_back(arguments[++i]);
        } else if (!arg.empty() && arg[0] == '-') {
            return fail("不认识的选项：" + arg);
        } else if (request->drawing.empty()) {
            request->drawing = arg;
        } else {
            return fail("只能给一个图形文件：" + arg);
        }
    }
    if (request->drawing.empty()) return fail("请给出图形文件（.kdb）。");
    // Only the quotation's extension is checked; the other outputs take any name.
    if (!request->quote.empty()) {
        const QString suffix = QFileInfo(QString::fromStdString(request->quote)).suffix().toLower();
        if (suffix != "pdf" && suffix != "docx" && suffix != "csv")
            return fail("报价单只能保存为 .pdf、.docx 或 .csv：" + request->quote);
    }
    // At least one output is required, or the run would write nothing.
    if (request->cutList.empty() && request->glassList.empty() && request->hardwareList.empty() &&
        request->labels.empty() && request->sawList.empty() && request->quote.empty())
        return fail("请至少用 --cutlist、--glass、--hardware、--labels、--sawlist 或 --quote 给出一个输出文件。");
    return true;
}

// Writes the lists, then the quotation, then the labels and saw list. Each failure returns at once
// and leaves the earlier outputs written.
int RunShop(const ShopRequest& request, std::string* log) {
    EntityTable table;
    if (LoadDrawing(table, request.drawing) != 1) {
        *log = "无法读取图形文件“" + request.drawing + "”。";
        return kShopBadInput;
    }

    // Series read from files are keyed by their own names, so a later file with the same name
    // replaces an earlier one.
    std::map<std::string, ProfileSeries> files;
    std::unique_ptr<ProfileLibrary> library;
    for (const std::string& path : request.libraries) {
        QFile file(QString::fromStdString(path));
        // A file that cannot be opened and a file that is too large get the same message.
        if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSeriesFileBytes) {
            *log = "无法读取型材系列文件“" + path + "”。";
            return kShopBadInput;
        }
        ProfileSeries series;
        std::string error;
        if (!SeriesFromJson(file.readAll().toStdString(), series, error)) {
            *log = "型材系列文件“" + path + "”：" + error;
            return kShopBadInput;
        }
        files[series.name] = series;
    }
    // The profile library is opened only when no --library file is given, so the lookup never
    // mixes the two sources.
    if (request.libraries.empty()) {
        library = std::make_unique<ProfileLibrary>(
            LibraryAt(request.libraryPath));
        if (!library->Ok()) {
            *log = library->LastError();
            return kShopBadInput;
        }
    }
    // The lookup uses the library when one is open. Otherwise a name that no file provides gives
    // nullopt.
    const SeriesLookup lookup = [&](const std::string& name) -> std::optional<ProfileSeries> {
        if (library) return library->Load(name);
        auto it = files.find(name);
        return it == files.end() ? std::nullopt : std::optional<ProfileSeries>(it->second);
    };
    const Takeoff takeoff = ComputeTakeoff(table, {}, lookup);
    // A library that broke while being read would give lists with pieces missing.
    if (library && !library->Ok()) {
        *log = library->LastError();
        return kShopBadInput;
    }
    MaterialSheet sheet = BuildMaterialSheet(takeoff, lookup, BarSettings{}, false);
    sheet.order = ReadOrderData(table);

    // All three lists are built even when their paths are empty. They are written in this order,
    // and a failure leaves the earlier files in place.
    const std::pair<const std::string*, std::string> outputs[] = {
        {&request.cutList, CutListCsv(sheet)},
        {&request.glassList, GlassListCsv(sheet)},
        {&request.hardwareList, HardwareListCsv(sheet)},
    };
    for (const auto& [path, bytes] : outputs) {
        if (path->empty()) continue;
        if (const WriteOutcome outcome = WriteFileSafely(*path, bytes); !outcome.written) {
            *log = "无法写入“" + *path + "”：" + outcome.reason;
            return kShopCannotWrite;
        }
    }
    if (!request.quote.empty()) {
        // Prices live in the library even when the series come from files.
        std::unique_ptr<ProfileLibrary> own;
        // With series from files no library is open yet, so one is opened just for the prices.
        if (!library) {
            own = std::make_unique<ProfileLibrary>(
                LibraryAt(request.libraryPath));
            if (!own->Ok()) {
                *log = own->LastError();
                return kShopBadInput;
            }
        }
        const PriceList prices = LoadPriceList(library ? *library : *own);
        const Quotation quote = ComputeQuotation(table, {}, lookup, prices);
        // The header holds the order fields, followed by the drawing's file name without its
        // folders.
        QuoteHeader header{OrderFields(ReadOrderData(table))};
        header.fields.emplace_back(
            "图形", QFileInfo(QString::fromStdString(request.drawing)).fileName().toStdString());
        if (const std::string failure = SaveQuotation(quote, table, header, request.quote);
            !failure.empty()) {
            *log = failure;
            return kShopCannotWrite;
        }
    }
    *log = "下料 " + std::to_string(sheet.cuts.size()) + " 行，玻璃 " +
           std::to_string(sheet.glass.size()) + " 行，五金 " +
           std::to_string(sheet.hardware.size()) + " 行";

    // Labels and saw list come from one plan, so their pieces and ids agree.
    if (!request.labels.empty() || !request.sawList.empty()) {
        // One plan feeds both outputs, made with the kerf and trim from the command line.
        const ShopPlan plan = PlanPieces(table, takeoff, lookup, {request.kerf, request.trim});
        // A plan with no pieces ends the run with bad input and lists the plan's problems. Files
        // written before stay.
        if (plan.pieces.empty()) {
            *log = "图中没有可排料的下料：请在“门窗特性”中为门窗指定系列。";
            for (const std::string& problem : plan.problems) *log += "\n未排料：" + problem;
            return kShopBadInput;
        }
        // ParseShopArguments accepts only --label-layout values that FindLabelStock finds.
        const LabelStock& stock = *FindLabelStock(request.labelLayout);
        if (!request.labels.empty())
            if (std::string failure = WriteLabelSheet(plan, stock, request.labels); !failure.empty()) {
                *log = failure;
                return kShopCannotWrite;
            }
        if (!request.sawList.empty())
            if (std::string failure = WriteSawList(plan, request.sawList); !failure.empty()) {
                *log = failure;
                return kShopCannotWrite;
            }
        *log += "，" + std::to_string(plan.barList.size()) + " 根料 " +
                std::to_string(plan.pieces.size()) + " 件";
        if (!request.labels.empty()) *log += "，标签 " + stock.key;
        // Pieces left out of the plan are listed even though the run succeeds.
        for (const std::string& problem : plan.problems) *log += "\n未排料：" + problem;
    }
    // Material-sheet notes are appended after everything else, also on success.
    for (const std::string& note : sheet.notes) *log += "\n未计入：" + note;
    return kShopOk;
}

}  // namespace kandrel
