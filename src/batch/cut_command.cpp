// kandrel-cut's arguments and run.
#include "batch/cut_command.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <charconv>
#include <chrono>
#include <cmath>

#include "cutting/cut_list_file.h"
#include "cutting/deep_report.h"
#include "cutting/plan_output.h"
#include "document/number_text.h"
#include "document/safe_write.h"

namespace kandrel {

namespace {

// This text is appended to every message from ParseCutArguments.
constexpr const char* kUsage =
    "用法：kandrel-cut 下料单.csv --stock 6000[,6500x20,2200x3] --kerf 3 [--trim 5] "
    "[--min-return 500] [--time 10] [--job 工程名称] [--profile 型材代号] "
    "-o plan.docx|plan.pdf|plan.csv|plan.json";

// Cut list files above 64 MiB are refused before they are read.
constexpr long long kMaxFileBytes = 64LL * 1024 * 1024;

// Accepts zero and positive lengths in the form ParseMillimetres takes. The what argument names
// the option in the message.
bool ReadLength(const std::string& text, const char* what, long long* tenths, std::string* error) {
    if (ParseMillimetres(text, tenths) && *tenths >= 0) return true;
    *error = std::string(what) + "“" + text + "”不是0或正数。";
    return false;
}

// Returns the lower-cased text after the last dot, or an empty string when the name has none.
std::string Suffix(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).suffix().toLower().toStdString();
}

// Returns an empty string on success, else a message that names the path.
std::string WriteFile(const std::string& path, const std::string& bytes) {
    const WriteOutcome outcome = WriteFileSafely(path, bytes);
    return outcome.written ? std::string() : "无法写入“" + path + "”：" + outcome.reason;
}

// What writing the plan may take, kept out of the optimiser's time so that the limit bounds the
// whole run: reports with a diagram per pattern take longer than the plain tables.
double WritingSeconds(const std::string& suffix, const std::vector<PieceDemand>& pieces) {
    // The estimate scales with the total quantity of pieces, not the number of rows. For 10 000
    // pieces, a .pdf or .docx gets 0.3 + 10 000 × 2e-5 = 0.5 s, and a .csv or .json gets 0.05 +
    // 0.02 = 0.07 s.
    long long count = 0;
    for (const PieceDemand& piece : pieces) count += piece.quantity;
    const bool report = suffix == "docx" || suffix == "pdf";
    return (report ? 0.3 : 0.05) + static_cast<double>(count) * (report ? 2e-5 : 2e-6);
}

}  // namespace

bool ParseCutArguments(const std::vector<std::string>& arguments, CutCommand* command,
                       std::string* error) {
    auto fail = [&](const std::string& message) {
        *error = message + "\n" + kUsage;
        return false;
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        // Consumes the next argument and moves i past it, whatever it is. Returns false only at
        // the end of the list.
        auto value = [&](std::string* into) {
            if (i + 1 >= arguments.size()) return false;
            *into = arguments[++i];
            return true;
        };
        bool ok = true;
        if (arg == "--stock") ok = value(&command->stockText);
        else if (arg == "--kerf") ok = value(&command->kerfText);
        else if (arg == "--trim") ok = value(&command->trimText);
        else if (arg == "--min-return") ok = value(&command->minReturnText);
        else if (arg == "--job") ok = value(&command->jobName);
        else if (arg == "--profile") ok = value(&command->profile) && !command->profile.empty();
        else if (arg == "-o" || arg == "--output") ok = value(&command->output);
        else if (arg == "--time") {
            std::string text;
            ok = value(&text);
            // A missing value leaves text empty, which from_chars refuses. The time must use the
            // whole text, be above zero and be at most 3600 s.
            auto [end, parseError] =
                std::from_chars(text.data(), text.data() + text.size(), command->seconds);
            ok = ok && parseError == std::errc() && end == text.data() + text.size() &&
                 command->seconds > 0 && command->seconds <= 3600;
        } else if (!arg.empty() && arg[0] == '-')
            return fail("不认识的选项：" + arg);
        else if (command->input.empty())
            command->input = arg;
        else
            return fail("只能给一个下料单文件：" + arg);
        // One message covers both a missing value and a wrong one.
        if (!ok) return fail("选项" + arg + "缺少或给错了值。");
    }
    if (command->input.empty()) return fail("请给出下料单文件。");
    if (command->output.empty()) return fail("请用 -o 给出输出文件。");
    const std::string suffix = Suffix(command->output);
    if (suffix != "docx" && suffix != "pdf" && suffix != "csv" && suffix != "json")
        return fail("输出文件必须是 .docx、.pdf、.csv 或 .json：" + command->output);
    // Failure is detected by error being non-empty, so *error must be empty when this function is
    // called.
    command->request.stock = ParseStockSizes(command->stockText, error);
    if (!error->empty()) return fail(*error);
    // The length texts start as "3" and "0", so options left out still parse. The first bad length
    // stops the check of the rest.
    if (!ReadLength(command->kerfText, "锯口长度", &command->request.kerf, error) ||
        !ReadLength(command->trimText, "端头切除", &command->request.trim, error) ||
        !ReadLength(command->minReturnText, "最小交库长", &command->request.minReturn, error))
        return fail(*error);
    return true;
}

int RunCutCommand(const CutCommand& command, std::string* log) {
    // The start time is taken before reading, so the reading time is passed on to the optimiser
    // through secondsBefore.
    const auto started = std::chrono::steady_clock::now();
    QFile file(QString::fromStdString(command.input));
    // Every problem with the input file gives exit code 2.
    if (!file.open(QIODevice::ReadOnly)) {
        *log = "无法打开下料单“" + command.input + "”。";
        return 2;
    }
    // The size is checked before readAll, so an oversized file is never loaded.
    if (file.size() > kMaxFileBytes) {
        *log = "下料单“" + command.input + "”太大，不像是下料单。";
        return 2;
    }
    const QByteArray bytes = file.readAll();
    std::string error;
    const std::string text = DecodeTextFile(std::string_view(bytes.constData(), bytes.size()), &error);
    if (!error.empty()) {
        *log = command.input + "：" + error;
        return 2;
    }
    // kandrel-shop's list holds every profile of a job; the one to cut is chosen by name.
    const bool shopList = IsShopCutList(text);
    // A --profile given with a plain list is refused rather than ignored.
    if (!shopList && !command.profile.empty()) {
        *log = command.input + "：--profile 只用于kandrel-shop写出的下料单。";
        return 2;
    }
    const CutListRows rows =
        shopList ? ShopCutListRows(text, command.profile, &error) : ParseCutListText(text);
    if (!error.empty()) {
        *log = command.input + "：" + error;
        return 2;
    }
    CuttingRequest request = command.request;
    request.pieces = PiecesOfRows(rows, &error);
    if (!error.empty()) {
        *log = command.input + "：" + error;
        return 2;
    }
    CuttingOptions options;
    // The optimiser gets the limit together with the seconds already spent and the seconds
    // estimated for writing.
    options.timeLimitSeconds = command.seconds;
    options.secondsBefore =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    options.secondsAfter = WritingSeconds(Suffix(command.output), request.pieces);
    // Optimiser errors exit with 3, failed validation with 4 and failed writing with 5.
    const CuttingPlan plan = OptimiseCutting(request, options);
    if (!plan.error.empty()) {
        *log = plan.error;
        return 3;
    }
    // The plan is checked against the request before anything is written.
    if (std::string fault = ValidateCuttingPlan(request, plan); !fault.empty()) {
        *log = "内部错误，方案未通过校验：" + fault;
        return 4;
    }

    const std::string suffix = Suffix(command.output);
    std::string failure;
    DeepReportHeader header;
    // The header is filled only for the two report formats.
    if (suffix == "docx" || suffix == "pdf") {
        header.jobName = command.jobName;
        header.date = QDate::currentDate().toString(Qt::ISODate).toStdString();
        header.stock = command.stockText;
        header.kerf = command.kerfText;
        header.minReturn = command.minReturnText;
        header.trim = command.trimText;
        for (const CutListFileRow& row : rows) {
            // A row with no quantity shows as 1. Marks are keyed by length, so of several rows
            // with the same length, the last marked one wins.
            header.rows.emplace_back(row.length, row.quantity.empty() ? "1" : row.quantity);
            if (!row.mark.empty()) header.marks[row.length] = row.mark;
        }
    }
    if (suffix == "json") {
        failure = WriteFile(command.output, PlanJson(request, plan, MarksOfRows(rows)));
    } else if (suffix == "csv") {
        failure = WriteFile(command.output, PlanCsv(plan, MarksOfRows(rows)));
    } else if (suffix == "pdf") {
        failure = SaveDeepReportPdf(command.output, header, request, plan);
    } else {
        DocxReport document(command.output, nullptr);
        WriteDeepReport(document, header, request, plan);
        if (std::string reason; !document.Save(command.output, &reason))
            failure = "无法写入“" + command.output + "”：" + reason;
    }
    if (!failure.empty()) {
        *log = failure;
        return 5;
    }
    const CuttingObjective objective = ObjectiveOf(request);
    // The label of the measure follows the objective the request implies.
    const std::string measure = objective == CuttingObjective::Bars          ? "根数"
                                : objective == CuttingObjective::StockLength ? "原材料总长(mm)"
                                                                             : "费用";
    *log = "用" + FormatInt(plan.bars) + "根，" + measure + FormatReal(plan.cost) + "，下界" +
           FormatReal(plan.lowerBound) + (plan.provenOptimal ? "，已证明最优" : "，未证明最优") +
           "，" +
           FormatFixed(plan.seconds, 2) + "秒 -> " + command.output;
    return 0;
}

}  // namespace kandrel
