/*
 * Works on a ProfileSeries: lookups over its rows, the built-in example series, row-by-row
 * validation and a JSON round trip. Each RowProblem overload judges one row. SeriesProblems
 * gathers their messages with the table name and a 1-based row number, while SoundRows drops the
 * failing rows instead. SeriesToJson writes every field under a format tag; SeriesFromJson reads
 * the same keys with per-field type checks, then refuses any series that SeriesProblems faults.
 * Lookups return the first match and point into the series' vectors.
 */
#include "shop/profile_series.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace kandrel {

// Returns a pointer into profiles, valid until that vector changes. With a repeated code only the
// first row is ever found, which SeriesProblems relies on to spot the repeat.
const Profile* ProfileSeries::FindProfile(const std::string& code) const {
    for (const Profile& p : profiles)
        if (p.code == code) return &p;
    return nullptr;
}

// The first profile with this role wins. A profile whose face width is 0 also gives 0, so the
// result cannot tell that case from no match.
double ProfileSeries::FaceWidthOfRole(const std::string& role) const {
    for (const Profile& p : profiles)
        if (p.role == role) return p.faceWidth;
    return 0;
}

// The first edge row for this neighbour wins; with no row, DefaultEdgeFormula supplies the
// deduction.
std::string ProfileSeries::EdgeFormula(const std::string& neighbour) const {
    for (const EdgeRule& e : edges)
        if (e.neighbour == neighbour) return e.formula;
    return DefaultEdgeFormula(neighbour);
}

// A rule of the element whose profile code is not in the series is skipped, and the next rule is
// tried before falling back to the role.
const Profile* ProfileSeries::ProfileOfElement(const std::string& element,
                                               const std::string& role) const {
    for (const PieceRule& r : rules)
        if (r.element == element)
            if (const Profile* p = FindProfile(r.profile)) return p;
    for (const Profile& p : profiles)
        if (p.role == role) return &p;
    return nullptr;
}

// For example, a pane edge against an 80 mm mullion takes 面宽/2, which is 40 mm, while an edge
// against the frame takes the frame's whole face. Any neighbour not listed here, the frame
// included, takes 面宽.
std::string DefaultEdgeFormula(const std::string& neighbour) {
    if (neighbour == kElementMullion || neighbour == kElementTransom) return "面宽/2";
    if (neighbour == kElementSeam) return "框宽";
    return "面宽";
}

std::vector<ProfileSeries> ExampleSeries() {
    const char* note = "示例数据，数值仅作演示，请按实际型材修改";
    // A leaf is its share of the pane's opening plus what the sash laps over it; a 对开 or 推拉
    // pane shares it among N leaves, each meeting adding 搭接.
    ProfileSeries casement{"示例60平开窗", note, true, {}, {}, {}, {}};
    casement.profiles = {
        {"K60", "示例外框", "外框料", 60, 1.2, 30, 6000},
        {"T60", "示例中梃", "梃料", 80, 1.4, 35, 6000},
        {"T60B", "示例加强中梃", "梃料", 80, 2.1, 48, 6000},
        {"S60", "示例扇料", "扇料", 50, 1.0, 28, 6000},
        {"Y60", "示例压线", "压线", 20, 0.3, 8, 6000},
        {"P60", "示例拼料", "拼料", 20, 0.6, 16, 6000},
    };
    // The +16 matches casement.meeting. For W 1200, both 扣 at 60 and N 2 it reads
    // (1200-60-60+16+1*16)/2 = 556; for N 1 it is 1096.
    const std::string leafWidth = "(W-左扣-右扣+16+(N-1)*搭接)/N";
    casement.rules = {
        {kElementFrame, "", "K60", 2, "W", 45, "上下框"},
        {kElementFrame, "", "K60", 2, "H", 45, "左右框"},
        {kElementMullion, "", "T60", 1, "L-始扣-末扣", 90, "竖梃"},
        {kElementTransom, "", "T60", 1, "L-始扣-末扣", 90, "横梃"},
        {kElementSeam, "", "P60", 1, "L", 90, "拼料"},
        {kElementSash, "", "S60", 2, leafWidth, 45, "扇上下"},
        {kElementSash, "", "S60", 2, "H-上扣-下扣+16", 45, "扇左右"},
        {kElementBead, "", "Y60", 2, "玻宽+10", 45, "压线上下"},
        {kElementBead, "", "Y60", 2, "玻高+10", 45, "压线左右"},
    };
    // The sash glass width reuses the leaf formula less two sash face widths and 10 mm, so it
    // follows the leaf's own size.
    casement.glass = {
        {kOpeningFixed, "W-左扣-右扣-10", "H-上扣-下扣-10"},
        {"", leafWidth + "-2*扇宽-10", "H-上扣-下扣+16-2*扇宽-10"},
    };
    // Each pair of hinge rows splits on leaf height with from < size <= to: a leaf 1200 mm high
    // gets 2 hinges, one 1201 mm high gets 3, and a to of 0 leaves the upper end open.
    casement.hardware = {
        {"平开", "执手", 1, kPerLeaf, "套"},
        {"平开", "合页", 2, kPerLeaf, "个", kRangeHeight, 0, 1200},
        {"平开", "合页", 3, kPerLeaf, "个", kRangeHeight, 1200, 0},
        {"上悬", "执手", 1, kPerLeaf, "套"},
        {"上悬", "撑挡", 2, kPerLeaf, "个"},
        {"下悬", "执手", 1, kPerLeaf, "套"},
        {"下悬", "合页", 2, kPerLeaf, "个"},
        {"对开", "执手", 1, kPerPair, "套"},
        {"对开", "插销", 2, kPerPair, "个"},
        {"对开", "合页", 2, kPerLeaf, "个", kRangeHeight, 0, 1200},
        {"对开", "合页", 3, kPerLeaf, "个", kRangeHeight, 1200, 0},
        {"", "密封胶条", 2, kPerGlassMetre, "m"},
        {"", "扇密封条", 1, kPerSashMetre, "m"},
    };
    casement.meeting = 16;

    ProfileSeries sliding{"示例80推拉窗", note, true, {}, {}, {}, {}};
    sliding.profiles = {
        {"K80", "示例推拉外框", "外框料", 80, 1.5, 36, 6000},
        {"T80", "示例推拉中梃", "梃料", 80, 1.5, 36, 6000},
        {"S80", "示例推拉扇", "扇料", 60, 1.1, 30, 6000},
    };
    // The sliding leaf formula has no sash lap term; only the overlap (搭接, 50 here) added at each
    // meeting of two leaves.
    const std::string slide = "(W-左扣-右扣+(N-1)*搭接)/N";
    sliding.rules = {
        {kElementFrame, "", "K80", 2, "W", 90, "上下框"},
        {kElementFrame, "", "K80", 2, "H-2*框宽", 90, "左右框"},
        {kElementMullion, "", "T80", 1, "L-始扣-末扣", 90, "竖梃"},
        {kElementTransom, "", "T80", 1, "L-始扣-末扣", 90, "横梃"},
        {kElementSash, "推拉", "S80", 2, slide, 90, "扇上下"},
        {kElementSash, "推拉", "S80", 2, "H-上扣-下扣-20", 90, "扇左右"},
    };
    sliding.glass = {
        {kOpeningFixed, "W-左扣-右扣-10", "H-上扣-下扣-10"},
        {"推拉", slide + "-2*扇宽", "H-上扣-下扣-20-2*扇宽"},
    };
    sliding.hardware = {{"推拉", "滑轮", 2, kPerLeaf, "个"}, {"推拉", "月牙锁", 1, kPerPair, "套"}};
    sliding.overlap = 50;

    ProfileSeries door{"示例70平开门", note, true, {}, {}, {}, {}};
    door.profiles = {
        {"M70", "示例门框", "外框料", 70, 1.6, 40, 6000},
        {"MT70", "示例门中梃", "梃料", 90, 1.8, 42, 6000},
        {"MS70", "示例门扇", "扇料", 100, 2.2, 55, 6000},
    };
    // No sill: one head and two jambs, and a leaf runs to the floor (no 下扣).
    const std::string doorLeaf = "(W-左扣-右扣+10+(N-1)*搭接)/N";
    door.rules = {
        {kElementFrame, "", "M70", 1, "W", 45, "上框"},
        {kElementFrame, "", "M70", 2, "H", 45, "左右框"},
        {kElementMullion, "", "MT70", 1, "L-始扣-末扣", 90, "竖梃"},
        {kElementTransom, "", "MT70", 1, "L-始扣-末扣", 90, "横梃"},
        {kElementSash, "", "MS70", 2, doorLeaf, 45, "扇上下"},
        {kElementSash, "", "MS70", 2, "H-上扣+5", 45, "扇左右"},
    };
    door.glass = {
        {kOpeningFixed, "W-左扣-右扣-10", "H-上扣-下扣-10"},
        {"", doorLeaf + "-2*扇宽-10", "H-上扣+5-2*扇宽-10"},
    };
    door.hardware = {{"", "门锁", 1, kPerLeaf, "套"},
                     {"", "合页", 3, kPerLeaf, "个", kRangeHeight, 0, 2100},
                     {"", "合页", 4, kPerLeaf, "个", kRangeHeight, 2100, 0},
                     {"", "执手", 1, kPerLeaf, "套"}};
    door.meeting = 10;
    return {casement, sliding, door};
}

namespace {

// Compares the text with each C string through std::string's operator==; list is any range of
// const char*, such as kElementKinds.
bool Among(const std::string& text, const auto& list) {
    for (const char* item : list)
        if (text == item) return true;
    return false;
}

// An empty opening is accepted because it means the row applies to every opening kind.
bool KnownOpening(const std::string& opening) {
    return opening.empty() || Among(opening, kOpeningKinds);
}

}  // namespace

std::string RowProblem(const ProfileSeries&, const Profile& p) {
    // Zero is allowed for face width, weight and price; NaN, infinities and negatives are refused.
    auto number = [](double v) { return std::isfinite(v) && v >= 0; };
    if (p.code.empty()) return "没有代号";
    if (!number(p.faceWidth) || !number(p.weight) || !number(p.price))
        return "面宽、米重、单价不能为负数";
    if (!(std::isfinite(p.stockLength) && p.stockLength > 0)) return "料长必须大于零";
    return {};
}

std::string RowProblem(const ProfileSeries& s, const PieceRule& r) {
    if (!Among(r.element, kElementKinds)) return "未知的构件“" + r.element + "”";
    if (!KnownOpening(r.opening)) return "未知的开启方式“" + r.opening + "”";
    const Profile* profile = s.FindProfile(r.profile);
    if (!profile) return "没有型材 " + r.profile;
    // A rule that names a faulty profile is itself faulty, which is how SoundRows drops rules tied
    // to a bad profile.
    if (!RowProblem(s, *profile).empty()) return "型材 " + r.profile + " 有误";
    // pieces is an int here; SeriesFromJson has already refused fractional values through
    // Fields::Whole.
    if (r.pieces < 1 || r.pieces > 1000) return "支数必须是 1 到 1000 的整数";
    // angle2 of 0 means the far end uses angle, as EndAngle shows, so 0 is allowed only for
    // angle2.
    if ((r.angle != 45 && r.angle != 90) || (r.angle2 != 0 && r.angle2 != 45 && r.angle2 != 90))
        return "角度只能是 45 或 90";
    // Only reinforcement rules need a host, and the host must be a profile code of the series.
    if (r.element == kElementReinforcement && !s.FindProfile(r.host))
        return "加强件要指明所加强的型材";
    return {};
}

std::string RowProblem(const ProfileSeries&, const GlassRule& g) {
    return KnownOpening(g.opening) ? "" : "未知的开启方式“" + g.opening + "”";
}

std::string RowProblem(const ProfileSeries& s, const HardwareRule& h) {
    auto number = [](double v) { return std::isfinite(v) && v >= 0; };
    if (!KnownOpening(h.opening)) return "未知的开启方式“" + h.opening + "”";
    if (h.item.empty()) return "没有名称";
    if (!(std::isfinite(h.quantity) && h.quantity > 0)) return "数量必须大于零";
    // Basis() maps an empty basis to kPerLeaf, so an empty basis passes, but the message quotes
    // the raw field.
    if (!Among(h.Basis(), kHardwareBases)) return "未知的计量方式“" + h.basis + "”";
    if (!h.range.empty() && h.range != kRangeWidth && h.range != kRangeHeight)
        return "尺寸范围只能按扇宽或扇高";
    // A to of 0 leaves the upper end open; otherwise to must exceed from, so 1200 to 1200 is
    // refused while 1200 to 0 is accepted.
    if (!number(h.from) || !number(h.to) || (h.to > 0 && h.to <= h.from)) return "尺寸范围无效";
    // Counts per piece or per metre of profile need a profile row to count from.
    if ((h.Basis() == kPerPiece || h.Basis() == kPerProfileMetre) && !s.FindProfile(h.profile))
        return "按型材计量时要指明型材";
    return {};
}

std::string RowProblem(const ProfileSeries&, const EdgeRule& e) {
    if (!Among(e.neighbour, kNeighbourKinds)) return "未知的相邻构件“" + e.neighbour + "”";
    return {};
}

namespace {

// Appends one message per faulty row, numbered from 1 and prefixed by the table name, so it can be
// shown to the user as is.
template <class Row>
void Check(const ProfileSeries& s, const std::vector<Row>& rows, const char* table,
           std::vector<std::string>& out) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string why = RowProblem(s, rows[i]);
        if (!why.empty()) out.push_back(std::string(table) + "第" + std::to_string(i + 1) + "行：" + why);
    }
}

// Keeps the passing rows in their original order; each row is judged against s as passed in, not
// against the rows already filtered.
template <class Row>
void KeepSound(const ProfileSeries& s, std::vector<Row>& rows) {
    std::vector<Row> kept;
    for (const Row& r : rows)
        if (RowProblem(s, r).empty()) kept.push_back(r);
    rows = std::move(kept);
}

}  // namespace

// Gathers all problems without stopping, in table order: profiles, rules, glass, hardware, edges,
// then the lap values.
std::vector<std::string> SeriesProblems(const ProfileSeries& s) {
    std::vector<std::string> out;
    Check(s, s.profiles, "型材", out);
    // A repeated code: the rules would take the first and the second could never be cut.
    for (std::size_t i = 0; i < s.profiles.size(); ++i)
        if (!s.profiles[i].code.empty() && s.FindProfile(s.profiles[i].code) != &s.profiles[i])
            out.push_back("型材第" + std::to_string(i + 1) + "行：代号 " + s.profiles[i].code + " 重复");
    Check(s, s.rules, "下料规则", out);
    Check(s, s.glass, "玻璃", out);
    Check(s, s.hardware, "五金", out);
    Check(s, s.edges, "边扣减", out);
    // meeting and overlap may be any finite value here; only NaN and infinities are reported.
    if (!std::isfinite(s.meeting) || !std::isfinite(s.overlap)) out.push_back("搭接量无效");
    return out;
}

// Every KeepSound call judges against the unfiltered series, so the order of the calls does not
// change which rows survive.
ProfileSeries SoundRows(const ProfileSeries& series) {
    ProfileSeries s = series;
    // Rules are judged against every profile, so a bad profile also drops the rules using it.
    KeepSound(series, s.rules);
    KeepSound(series, s.profiles);
    KeepSound(series, s.glass);
    KeepSound(series, s.hardware);
    KeepSound(series, s.edges);
    // Non-finite lap values become 0 rather than being dropped, since they are single fields, not
    // rows.
    if (!std::isfinite(s.meeting)) s.meeting = 0;
    if (!std::isfinite(s.overlap)) s.overlap = 0;
    return s;
}

namespace {

// Written as the "format" key and required by SeriesFromJson, which refuses any JSON without it.
constexpr const char* kFormatTag = "kandrel-profile-series";

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QJsonValue& v) { return v.toString().toStdString(); }

}  // namespace

// Keys here must match what SeriesFromJson reads; a key renamed on one side only makes import fall
// back to that field's default.
std::string SeriesToJson(const ProfileSeries& s, bool compact) {
    QJsonArray profiles, rules, glass, hardware, edges;
    for (const Profile& p : s.profiles)
        profiles.append(QJsonObject{{"code", Q(p.code)},
                                    {"name", Q(p.name)},
                                    {"role", Q(p.role)},
                                    {"faceWidth", p.faceWidth},
                                    {"weight", p.weight},
                                    {"price", p.price},
                                    {"stockLength", p.stockLength}});
    for (const PieceRule& r : s.rules)
        rules.append(QJsonObject{{"element", Q(r.element)}, {"opening", Q(r.opening)},
                                 {"profile", Q(r.profile)}, {"pieces", r.pieces},
                                 {"formula", Q(r.formula)}, {"angle", r.angle},
                                 {"mark", Q(r.mark)},       {"angle2", r.angle2},
                                 {"host", Q(r.host)}});
    for (const GlassRule& g : s.glass)
        glass.append(QJsonObject{
            {"opening", Q(g.opening)}, {"width", Q(g.width)}, {"height", Q(g.height)}});
    for (const HardwareRule& h : s.hardware)
        hardware.append(QJsonObject{{"opening", Q(h.opening)}, {"item", Q(h.item)},
                                    {"quantity", h.quantity}, {"basis", Q(h.basis)},
                                    {"unit", Q(h.unit)},       {"range", Q(h.range)},
                                    {"from", h.from},          {"to", h.to},
                                    {"profile", Q(h.profile)}});
    for (const EdgeRule& e : s.edges)
        edges.append(QJsonObject{{"neighbour", Q(e.neighbour)}, {"formula", Q(e.formula)}});
    // The version is written but SeriesFromJson does not read it.
    QJsonObject root{{"format", kFormatTag}, {"version", 2},          {"name", Q(s.name)},
                     {"note", Q(s.note)},    {"example", s.example},  {"profiles", profiles},
                     {"rules", rules},       {"glass", glass},        {"hardware", hardware},
                     {"edges", edges},       {"meeting", s.meeting},  {"overlap", s.overlap}};
    return QJsonDocument(root)
        .toJson(compact ? QJsonDocument::Compact : QJsonDocument::Indented)
        .toStdString();
}

namespace {

// Reads one JSON object's fields, remembering the first that has the wrong type.
struct Fields {
    // A reference to the object being read, so a Fields must not outlive that object.
    const QJsonObject& o;
    std::string where;
    std::string* error;

    // Keeps only the first error across all Fields sharing the same string, and returns false so
    // callers can write "return Bad(...), fallback".
    bool Bad(const char* key, const char* what) {
        if (error->empty()) *error = where + "：" + key + " " + what;
        return false;
    }
    // A missing or null value is read as empty text without error; a value of another type is
    // recorded as an error and still yields toString's result.
    std::string Text(const char* key) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isUndefined() && !v.isNull() && !v.isString()) Bad(key, "应为文字");
        return v.toString().toStdString();
    }
    // Only a missing key gets the fallback silently; null, text or a non-finite number records an
    // error and also returns the fallback.
    double Number(const char* key, double fallback) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) return fallback;
        if (!v.isDouble() || !std::isfinite(v.toDouble())) return Bad(key, "应为数值"), fallback;
        return v.toDouble();
    }
    // Rejects fractions and magnitudes over 1e6, so the cast to int cannot overflow; 2.5 records
    // an error and returns the fallback.
    int Whole(const char* key, int fallback) {
        const double d = Number(key, fallback);
        if (d != std::floor(d) || std::fabs(d) > 1e6) return Bad(key, "应为整数"), fallback;
        return static_cast<int>(d);
    }
};

}  // namespace

bool SeriesFromJson(const std::string& json, ProfileSeries& out, std::string& error) {
    QJsonParseError parseError;
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray::fromStdString(json), &parseError);
    // A top-level array parses as valid JSON but is refused here; its parse error text is then
    // empty.
    if (doc.isNull() || !doc.isObject()) {
        error = "文件不是有效的 JSON：" + parseError.errorString().toStdString();
        return false;
    }
    const QJsonObject root = doc.object();
    // A missing or non-text format key reads as an empty string and fails this test.
    if (root.value("format").toString() != QLatin1String(kFormatTag)) {
        error = "文件不是型材系列（缺少格式标记）。";
        return false;
    }
    ProfileSeries s;
    s.name = S(root.value("name"));
    // The name is trimmed only for this test; the stored name keeps its spaces.
    if (QString::fromStdString(s.name).trimmed().isEmpty()) {
        error = "系列没有名称。";
        return false;
    }
    s.note = S(root.value("note"));
    // A non-boolean example value reads as false.
    s.example = root.value("example").toBool();
    std::string bad;
    Fields top{root, "系列", &bad};
    s.meeting = top.Number("meeting", 0);
    s.overlap = top.Number("overlap", 0);
    // Reads one array of row objects. A missing or non-array key gives no rows, a non-object entry
    // gives a row built from fallbacks, and every Fields writes into the shared bad string.
    auto rows = [&root, &bad](const char* key, const char* title, auto read) {
        int n = 0;
        for (const QJsonValue& v : root.value(QLatin1String(key)).toArray()) {
            const QJsonObject o = v.toObject();
            Fields f{o, std::string(title) + "第" + std::to_string(++n) + "行", &bad};
            read(f);
        }
    };
    // The defaults here match the struct's defaults (stock length 6000 mm), so a row missing a key
    // gets the same value as a new row.
    rows("profiles", "型材", [&s](Fields& f) {
        s.profiles.push_back({f.Text("code"), f.Text("name"), f.Text("role"),
                              f.Number("faceWidth", 0), f.Number("weight", 0),
                              f.Number("price", 0), f.Number("stockLength", 6000)});
    });
    rows("rules", "下料规则", [&s](Fields& f) {
        PieceRule r{f.Text("element"), f.Text("opening"), f.Text("profile"), f.Whole("pieces", 1),
                    f.Text("formula"), f.Whole("angle", 90)};
        // mark, angle2 and host are set after the brace list, with angle2 falling back to 0,
        // meaning the same angle as angle.
        r.mark = f.Text("mark");
        r.angle2 = f.Whole("angle2", 0);
        r.host = f.Text("host");
        s.rules.push_back(r);
    });
    rows("glass", "玻璃", [&s](Fields& f) {
        s.glass.push_back({f.Text("opening"), f.Text("width"), f.Text("height")});
    });
    rows("hardware", "五金", [&s](Fields& f) {
        s.hardware.push_back({f.Text("opening"), f.Text("item"), f.Number("quantity", 1),
                              f.Text("basis"), f.Text("unit"), f.Text("range"),
                              f.Number("from", 0), f.Number("to", 0), f.Text("profile")});
    });
    rows("edges", "边扣减", [&s](Fields& f) {
        s.edges.push_back({f.Text("neighbour"), f.Text("formula")});
    });
    // Type errors are reported before any row checks, and every row is read first so the error can
    // name the first bad field in file order.
    if (!bad.empty()) {
        error = bad;
        return false;
    }
    // Any row problem refuses the whole file, so an imported series always passes SeriesProblems.
    const std::vector<std::string> problems = SeriesProblems(s);
    if (!problems.empty()) {
        error = problems.front();
        // Joins at most the first five messages; with more, the total count is added, e.g. seven
        // problems show five and then "共 7 处".
        for (std::size_t i = 1; i < problems.size() && i < 5; ++i) error += "；" + problems[i];
        if (problems.size() > 5) error += "……（共 " + std::to_string(problems.size()) + " 处）";
        return false;
    }
    // out is written only on success; on any failure it is left as it was.
    out = std::move(s);
    return true;
}

}  // namespace kandrel
