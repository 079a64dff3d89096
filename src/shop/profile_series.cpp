#include "shop/profile_series.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kandrel {

const Profile* ProfileSeries::FindProfile(const std::string& code) const {
    for (const Profile& p : profiles)
        if (p.code == code) return &p;
    return nullptr;
}

double ProfileSeries::FaceWidthOfRole(const std::string& role) const {
    for (const Profile& p : profiles)
        if (p.role == role) return p.faceWidth;
    return 0;
}

std::vector<ProfileSeries> ExampleSeries() {
    const char* note = "示例数据，数值仅作演示，请按实际型材修改";
    ProfileSeries casement{"示例60平开窗", note, true, {}, {}, {}, {}};
    casement.profiles = {
        {"K60", "示例外框", "外框料", 60, 1.2, 30, 6000},
        {"T60", "示例中梃", "梃料", 80, 1.4, 35, 6000},
        {"S60", "示例扇料", "扇料", 50, 1.0, 28, 6000},
        {"Y60", "示例压线", "压线", 20, 0.3, 8, 6000},
    };
    casement.rules = {
        {kElementFrame, "", "K60", 2, "W", 45},
        {kElementFrame, "", "K60", 2, "H", 45},
        {kElementMullion, "", "T60", 1, "L-2*框宽", 90},
        {kElementTransom, "", "T60", 1, "L-2*框宽", 90},
        {kElementSeam, "", "K60", 1, "L", 90},
        {kElementSash, "", "S60", 2, "W-2*框宽+16", 45},
        {kElementSash, "", "S60", 2, "H-2*框宽+16", 45},
    };
    casement.glass = {
        {kOpeningFixed, "W-2*框宽-10", "H-2*框宽-10"},
        {"", "W-2*框宽+16-2*扇宽-10", "H-2*框宽+16-2*扇宽-10"},
    };
    casement.hardware = {{"平开", "执手", 1}, {"平开", "合页", 2}, {"上悬", "执手", 1},
                         {"上悬", "撑挡", 2}, {"下悬", "执手", 1}, {"下悬", "合页", 2},
                         {"对开", "执手", 1}, {"对开", "合页", 2}};

    ProfileSeries sliding{"示例80推拉窗", note, true, {}, {}, {}, {}};
    sliding.profiles = {
        {"K80", "示例推拉外框", "外框料", 80, 1.5, 36, 6000},
        {"T80", "示例推拉中梃", "梃料", 80, 1.5, 36, 6000},
        {"S80", "示例推拉扇", "扇料", 60, 1.1, 30, 6000},
    };
    sliding.rules = {
        {kElementFrame, "", "K80", 2, "W", 90},
        {kElementFrame, "", "K80", 2, "H-2*框宽", 90},
        {kElementMullion, "", "T80", 1, "L-2*框宽", 90},
        {kElementTransom, "", "T80", 1, "L-2*框宽", 90},
        {kElementSash, "推拉", "S80", 2, "(W-2*框宽+50)/N", 90},
        {kElementSash, "推拉", "S80", 2, "H-2*框宽-20", 90},
    };
    sliding.glass = {
        {kOpeningFixed, "W-2*框宽-10", "H-2*框宽-10"},
        {"推拉", "(W-2*框宽+50)/N-2*扇宽", "H-2*框宽-20-2*扇宽"},
    };
    sliding.hardware = {{"推拉", "滑轮", 2}, {"推拉", "月牙锁", 1}};

    ProfileSeries door{"示例70平开门", note, true, {}, {}, {}, {}};
    door.profiles = {
        {"M70", "示例门框", "外框料", 70, 1.6, 40, 6000},
        {"MT70", "示例门中梃", "梃料", 90, 1.8, 42, 6000},
        {"MS70", "示例门扇", "扇料", 100, 2.2, 55, 6000},
    };
    door.rules = {
        // No sill: one head and two jambs.
        {kElementFrame, "", "M70", 1, "W", 45},
        {kElementFrame, "", "M70", 2, "H", 45},
        {kElementMullion, "", "MT70", 1, "L-2*框宽", 90},
        {kElementTransom, "", "MT70", 1, "L-2*框宽", 90},
        {kElementSash, "", "MS70", 2, "W-2*框宽+10", 45},
        {kElementSash, "", "MS70", 2, "H-框宽+5", 45},
    };
    door.glass = {
        {kOpeningFixed, "W-2*框宽-10", "H-2*框宽-10"},
        {"", "W-2*框宽+10-2*扇宽-10", "H-框宽+5-2*扇宽-10"},
    };
    door.hardware = {{"", "门锁", 1}, {"", "合页", 3}, {"", "执手", 1}};
    return {casement, sliding, door};
}

namespace {

constexpr const char* kFormatTag = "kandrel-profile-series";

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QJsonValue& v) { return v.toString().toStdString(); }

}  // namespace

std::string SeriesToJson(const ProfileSeries& s) {
    QJsonArray profiles, rules, glass, hardware;
    for (const Profile& p : s.profiles)
        profiles.append(QJsonObject{{"code", Q(p.code)},
                                    {"name", Q(p.name)},
                                    {"role", Q(p.role)},
                                    {"faceWidth", p.faceWidth},
                                    {"weight", p.weight},
                                    {"price", p.price},
                                    {"stockLength", p.stockLength}});
    for (const PieceRule& r : s.rules)
        rules.append(QJsonObject{{"element", Q(r.element)},
                                 {"opening", Q(r.opening)},
                                 {"profile", Q(r.profile)},
                                 {"pieces", r.pieces},
                                 {"formula", Q(r.formula)},
                                 {"angle", r.angle}});
    for (const GlassRule& g : s.glass)
        glass.append(QJsonObject{
            {"opening", Q(g.opening)}, {"width", Q(g.width)}, {"height", Q(g.height)}});
    for (const HardwareRule& h : s.hardware)
        hardware.append(QJsonObject{
            {"opening", Q(h.opening)}, {"item", Q(h.item)}, {"quantity", h.quantity}});
    QJsonObject root{{"format", kFormatTag}, {"version", 1},           {"name", Q(s.name)},
                     {"note", Q(s.note)},    {"example", s.example},   {"profiles", profiles},
                     {"rules", rules},       {"glass", glass},         {"hardware", hardware}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

bool SeriesFromJson(const std::string& json, ProfileSeries& out, std::string& error) {
    QJsonParseError parseError;
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray::fromStdString(json), &parseError);
    if (doc.isNull() || !doc.isObject()) {
        error = "文件不是有效的 JSON：" + parseError.errorString().toStdString();
        return false;
    }
    const QJsonObject root = doc.object();
    if (root.value("format").toString() != QLatin1String(kFormatTag)) {
        error = "文件不是型材系列（缺少格式标记）。";
        return false;
    }
    ProfileSeries s;
    s.name = S(root.value("name"));
    if (QString::fromStdString(s.name).trimmed().isEmpty()) {
        error = "系列没有名称。";
        return false;
    }
    s.note = S(root.value("note"));
    s.example = root.value("example").toBool();
    auto number = [&error](const QJsonObject& o, const char* key, double fallback, double& to) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) return to = fallback, true;
        if (!v.isDouble() || v.toDouble() < 0) {
            error = std::string("数值无效：") + key;
            return false;
        }
        to = v.toDouble();
        return true;
    };
    for (const QJsonValue& v : root.value("profiles").toArray()) {
        const QJsonObject o = v.toObject();
        Profile p{S(o["code"]), S(o["name"]), S(o["role"])};
        if (p.code.empty()) {
            error = "有型材没有代号。";
            return false;
        }
        if (!number(o, "faceWidth", 0, p.faceWidth) || !number(o, "weight", 0, p.weight) ||
            !number(o, "price", 0, p.price) || !number(o, "stockLength", 6000, p.stockLength))
            return false;
        s.profiles.push_back(p);
    }
    for (const QJsonValue& v : root.value("rules").toArray()) {
        const QJsonObject o = v.toObject();
        s.rules.push_back({S(o["element"]), S(o["opening"]), S(o["profile"]),
                           o["pieces"].toInt(1), S(o["formula"]), o["angle"].toInt(90)});
    }
    for (const QJsonValue& v : root.value("glass").toArray()) {
        const QJsonObject o = v.toObject();
        s.glass.push_back({S(o["opening"]), S(o["width"]), S(o["height"])});
    }
    for (const QJsonValue& v : root.value("hardware").toArray()) {
        const QJsonObject o = v.toObject();
        s.hardware.push_back({S(o["opening"]), S(o["item"]), o["quantity"].toInt(1)});
    }
    out = std::move(s);
    return true;
}

}  // namespace kandrel
