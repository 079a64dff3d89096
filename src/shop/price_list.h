// The prices a quotation is made from, kept in the profile library beside the series: profiles
// per metre (the series' own price) or per kilogram, glass per m² by build-up, hardware per
// piece, accessories and labour per unit or per m², and the margin, tax and currency.
#pragma once

#include <string>
#include <vector>

namespace kandrel {

class ProfileLibrary;

inline constexpr const char* kPriceProfile = "型材";
inline constexpr const char* kPriceGlass = "玻璃";
inline constexpr const char* kPriceHardware = "五金";
inline constexpr const char* kPriceAccessory = "辅材";
inline constexpr const char* kPriceLabour = "人工";

inline constexpr const char* kPricePerMetre = "元/m";
inline constexpr const char* kPricePerKilogram = "元/kg";
inline constexpr const char* kPricePerSquareMetre = "元/m²";
inline constexpr const char* kPricePerPiece = "元/件";
inline constexpr const char* kPricePerUnit = "元/樘";

struct PriceItem {
    std::string kind;   // one of the kinds above
    // 型材: profile code; 玻璃: the unit's 玻璃 text; 五金: the item; 辅材, 人工: what it is.
    // Empty for 型材 and 玻璃: every one without a row of its own.
    std::string name;
    std::string basis;  // 型材 元/m or 元/kg; 玻璃 元/m²; 五金 元/件; 辅材 and 人工 元/樘 or 元/m²
    double price = 0;
    bool operator==(const PriceItem&) const = default;
};

struct PriceList {
    std::vector<PriceItem> items;
    double margin = 0;  // per cent of the net
    double tax = 0;     // per cent of net plus margin
    std::string currency = "元";
    long long version = 0;  // as read; a save is refused when someone saved since
    bool operator==(const PriceList& o) const {
        return items == o.items && margin == o.margin && tax == o.tax && currency == o.currency;
    }

    // The row for that kind and name, else the kind's row with no name; nullptr when none.
    const PriceItem* Find(const std::string& kind, const std::string& name) const;
};

// The schema step that adds the price tables, with labelled example prices.
const std::vector<const char*>& PriceListMigration();

// What is wrong with a list (an unknown kind or basis, a negative price, a duplicate);
// empty when nothing.
std::string CheckPriceList(const PriceList& list);

PriceList LoadPriceList(const ProfileLibrary& library);
// Replaces the list; refused (with a message) when another user saved it since it was read.
bool SavePriceList(ProfileLibrary& library, PriceList& list, std::string& error);

}  // namespace kandrel
