/*
 * Keeps the quotation price list in two tables of the profile library's database: price_terms
 * holds one row (id 1) with margin, tax, currency and a version counter, and prices holds the item
 * rows in display order. LoadPriceList reads both through the library's Qt connection.
 * SavePriceList runs CheckPriceList first. Inside the library's write transaction it then bumps
 * the version only if it still equals the one read, and rewrites every item row. Find resolves one
 * item, falling back to the kind's unnamed row.
 */
#include "shop/price_list.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>
#include <set>

#include "shop/profile_library.h"
#include "shop/statement_run.h"

namespace kandrel {

namespace {
// Conversions between std::string and Qt values, for binding parameters and reading columns.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QVariant& v) { return v.toString().toStdString(); }
}  // namespace

// Scans in list order: an exact kind and name match returns at once, otherwise the last unnamed
// row of that kind is kept. With the example rows, glass "5+12A+5" finds the 180 row, while any
// other build-up falls back to the unnamed 120 row.
const PriceItem* PriceList::Find(const std::string& kind, const std::string& name) const {
    const PriceItem* any = nullptr;
    for (const PriceItem& item : items) {
        if (item.kind != kind) continue;
        if (item.name == name) return &item;
        if (item.name.empty()) any = &item;
    }
    return any;
}

// Example prices only, so that a first quotation is not all zeros; the note says so.
const std::vector<const char*>& PriceListMigration() {
    // Built once; the statements run in order: two tables, then the single terms row with id 1,
    // then fourteen example items whose positions give their order.
    static const std::vector<const char*> step = {
        "CREATE TABLE prices (id INTEGER PRIMARY KEY, position INTEGER NOT NULL, kind TEXT NOT "
        "NULL, name TEXT NOT NULL DEFAULT '', basis TEXT NOT NULL, price REAL NOT NULL)",
        "CREATE TABLE price_terms (id INTEGER PRIMARY KEY, margin REAL NOT NULL, tax REAL NOT "
        "NULL, currency TEXT NOT NULL, note TEXT NOT NULL DEFAULT '', version INTEGER NOT NULL "
        "DEFAULT 1)",
        "INSERT INTO price_terms (id, margin, tax, currency, note) VALUES (1, 15, 13, '元', "
        "'示例价格，仅作演示，请按实际修改')",
        "INSERT INTO prices (position, kind, name, basis, price) VALUES "
        "(1, '玻璃', '', '元/m²', 120), (2, '玻璃', '5+12A+5', '元/m²', 180), "
        "(3, '玻璃', '5+12A+5 Low-E', '元/m²', 260), (4, '五金', '执手', '元/件', 35), "
        "(5, '五金', '合页', '元/件', 12), (6, '五金', '撑挡', '元/件', 25), "
        "(7, '五金', '滑轮', '元/件', 8), (8, '五金', '月牙锁', '元/件', 15), "
        "(9, '五金', '门锁', '元/件', 120), (10, '五金', '插销', '元/件', 6), "
        "(11, '五金', '密封胶条', '元/件', 3), (12, '五金', '扇密封条', '元/件', 4), "
        "(13, '辅材', '打胶、螺钉、包装', '元/m²', 20), (14, '人工', '制作安装', '元/m²', 80)",
    };
    return step;
}

std::string CheckPriceList(const PriceList& list) {
    // Each kind paired with the bases it may use; an unknown kind matches no pair, so it is
    // refused by the same test.
    static const std::set<std::pair<std::string, std::string>> allowed = {
        {kPriceProfile, kPricePerMetre},       {kPriceProfile, kPricePerKilogram},
        {kPriceGlass, kPricePerSquareMetre},   {kPriceHardware, kPricePerPiece},
        {kPriceAccessory, kPricePerUnit},      {kPriceAccessory, kPricePerSquareMetre},
        {kPriceLabour, kPricePerUnit},         {kPriceLabour, kPricePerSquareMetre}};
    std::set<std::pair<std::string, std::string>> seen;
    for (const PriceItem& item : list.items) {
        const std::string what = item.kind + (item.name.empty() ? "" : " " + item.name);
        if (!allowed.count({item.kind, item.basis}))
            return what + " 的计价单位“" + item.basis +
                   "”不对：型材按 元/m 或 元/kg，玻璃按 元/m²，五金按 元/件，辅材和人工按 元/樘 或 元/m²。";
        // NaN and infinity fail isfinite; a price of zero is accepted.
        if (!std::isfinite(item.price) || item.price < 0) return what + " 的单价不能为负数。";
        if ((item.kind == kPriceHardware || item.kind == kPriceAccessory ||
             item.kind == kPriceLabour) &&
            item.name.empty())
            return item.kind + "需要名称。";
        // Accessories and labour add up; a second row of the others would never be used.
        if (item.kind != kPriceAccessory && item.kind != kPriceLabour &&
            !seen.insert({item.kind, item.name}).second)
            return what + " 重复。";
    }
    // Both are per cent values: 15 and 13 pass, while -1 or 1500 is refused.
    for (double v : {list.margin, list.tax})
        if (!std::isfinite(v) || v < 0 || v > 1000) return "利润率和税率须在 0 到 1000（%）之间。";
    if (list.currency.empty()) return "请填写货币。";
    return {};
}

PriceList LoadPriceList(const ProfileLibrary& library) {
    PriceList list;
    // With the library unusable the default list comes back: no items, zero margin and tax,
    // version 0.
    if (!library.Ok()) return list;
    QSqlDatabase db = QSqlDatabase::database(Q(library.Connection()), false);
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT margin, tax, currency, version FROM price_terms WHERE id = 1")) &&
        q.next()) {
        list.margin = q.value(0).toDouble();
        list.tax = q.value(1).toDouble();
        list.currency = S(q.value(2));
        list.version = q.value(3).toLongLong();
    }
    if (q.exec(QStringLiteral("SELECT kind, name, basis, price FROM prices ORDER BY position, id")))
        while (q.next())
            list.items.push_back({S(q.value(0)), S(q.value(1)), S(q.value(2)), q.value(3).toDouble()});
    return list;
}

bool SavePriceList(ProfileLibrary& library, PriceList& list, std::string& error) {
    // Validation comes first, so a list that fails it never opens a transaction.
    error = CheckPriceList(list);
    if (!error.empty()) return false;
    if (!library.Ok()) {
        error = library.LastError();
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(Q(library.Connection()), false);
    // The write lock is held from here, so the version check and the rewrite below cannot
    // interleave with another program's save.
    if (!library.BeginWrite()) {
        error = "价格表无法保存：" + db.lastError().text().toStdString();
        return false;
    }
    QSqlQuery q(db);
    StatementRun run{q};
    // The terms row changes only if its version still equals the one read. Read version 3: this
    // sets 4, and another user still holding 3 then matches no row.
    run("UPDATE price_terms SET margin = ?, tax = ?, currency = ?, version = version + 1 WHERE "
        "id = 1 AND version = ?",
        {list.margin, list.tax, Q(list.currency), list.version});
    // Checked only when the statement ran; a failed statement leaves run.good false, which is
    // handed to FinishWrite below.
    if (run.good && q.numRowsAffected() != 1) {
        db.rollback();
        error = "价格表在您读取之后已被其他用户修改并保存。为免覆盖对方的修改，您的修改没有保存；"
                "请重新打开后再改。";
        return false;
    }
    // Items are replaced wholesale, positions restarting at 1 in list order.
    run("DELETE FROM prices", {});
    int position = 0;
    for (const PriceItem& item : list.items)
        run("INSERT INTO prices (position, kind, name, basis, price) VALUES (?, ?, ?, ?, ?)",
            {++position, Q(item.kind), Q(item.name), Q(item.basis), item.price});
    if (!FinishWrite(db, q, run.good, "价格表无法保存：", error)) return false;
    // Keeps the caller's list in step with the stored version, so a further save from the same
    // list is not refused.
    ++list.version;
    return true;
}

}  // namespace kandrel
