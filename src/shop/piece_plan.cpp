/*
 * Turns a take-off into a cutting plan that names every piece. For each profile, PlanPieces builds
 * a request with ProfileCuttingRequest and optimises it. It then matches the plan's piece lengths
 * back to take-off pieces by length in tenths of a millimetre, taking them in take-off order. A
 * profile whose plan fails or does not match is rolled back and listed as a problem. Afterwards
 * every remaining piece is numbered and given its id.
 */
#include "shop/piece_plan.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <optional>

#include "document/number_text.h"
#include "document/unit_properties.h"

namespace kandrel {

namespace {

// Lengths are keyed in tenths of a millimetre, the unit the plan's pattern lengths are looked up
// in below.
long long Tenths(double mm) { return std::llround(mm * 10); }

// Each unit's 颜色 by the label the take-off gives its pieces.
std::map<std::string, std::string> ColoursOfUnits(const EntityTable& table) {
    std::map<std::string, std::string> colours;
    for (int unit : UnitNumbers(table)) {
        const UnitProperties props = ReadUnitProperties(table, unit);
        colours[props.code.empty() ? "第" + FormatInt(unit) + "樘" : props.code] = props.color;
    }
    return colours;
}

}  // namespace

std::string PieceId(const std::string& orderNumber, int number, int total) {
    std::string prefix;
    // Only ASCII letters, digits and dashes are kept, at most 16 of them: "A1/B" gives "A1B".
    for (char c : orderNumber)
        if (((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
             c == '-') &&
            prefix.size() < 16)
            prefix += c;
    std::string digits = FormatInt(number);
    // The number has at least four digits, more when the total needs them: piece 7 of 120 gives
    // "A1B-0007", piece 7 of 12345 gives "A1B-00007".
    const std::size_t width = std::max<std::size_t>(4, FormatInt(total).size());
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return prefix.empty() ? "P" + digits : prefix + "-" + digits;
}

std::string SideOfPosition(const std::string& position, int k, int quantity) {
    // An odd count keeps the place as written.
    if (quantity % 2 != 0) return position;
    const std::pair<std::string_view, std::string_view> sides[] = {
        {"上下", k % 2 ? "下" : "上"}, {"左右", k % 2 ? "右" : "左"}};
    // With quantity 2, "上下框" gives 上框 for k 0 and 下框 for k 1; with 4 the sides alternate. 上下 is
    // tried before 左右, and only its first occurrence is replaced.
    for (const auto& [pair, side] : sides) {
        const std::size_t at = position.find(pair);
        if (at != std::string::npos)
            return position.substr(0, at) + std::string(side) + position.substr(at + pair.size());
    }
    return position;
}

ShopPlan PlanPieces(const EntityTable& table, const Takeoff& takeoff, const SeriesLookup& lookup,
                    BarSettings bars, const std::atomic<bool>* cancel) {
    ShopPlan out;
    out.order = ReadOrderData(table);
    out.bars = bars;
    const std::map<std::string, std::string> colours = ColoursOfUnits(table);
    const std::vector<TakeoffProfile> profiles = ProfilesOfTakeoff(takeoff, lookup);
    for (const auto& [seriesName, code, found] : profiles) {
        const Profile* profile = found ? &*found : nullptr;
        const std::string name = seriesName + " / " + code;
        if (!profile || !RealGreater(profile->stockLength, 0)) {
            out.problems.push_back(name + "：型材库中没有这种型材的料长，未排料");
            continue;
        }
        const std::vector<CutPiece> merged = PiecesOfProfile(takeoff, seriesName, code);
        const CuttingRequest request = ProfileCuttingRequest(merged, profile->stockLength, bars);
        if (const std::string why = CheckCuttingRequest(request); !why.empty()) {
            out.problems.push_back(name + "：" + why);
            continue;
        }
        CuttingOptions options;
        // The time share is worked from the count of all profiles in the take-off, skipped ones
        // included.
        options.timeLimitSeconds = ProfilePlanSeconds(profiles.size());
        options.cancel = cancel;
        const CuttingPlan plan = OptimiseCutting(request, options);
        // A plan is used only when the optimiser reports no error and it passes validation against
        // its own request.
        if (!plan.error.empty() || !ValidateCuttingPlan(request, plan).empty()) {
            out.problems.push_back(name + "：" + (plan.error.empty() ? "排料方案有误" : plan.error));
            continue;
        }

        // The pieces waiting for a place on a bar, by length, in the take-off's order.
        std::map<long long, std::deque<PlannedPiece>> waiting;
        for (const CutPiece& p : takeoff.pieces) {
            if (p.series != seriesName || p.profile != code) continue;
            const auto colour = colours.find(p.unit);
            // Each unit of quantity becomes its own queued piece, so a line of 4 yields 4 pieces.
            for (int k = 0; k < p.quantity; ++k) {
                PlannedPiece piece;
                piece.series = seriesName;
                piece.profile = code;
                piece.profileName = profile->name;
                piece.color = colour == colours.end() ? std::string() : colour->second;
                piece.unit = p.unit;
                piece.position = SideOfPosition(p.position, k, p.quantity);
                piece.length = p.length;
                piece.angle = p.angle;
                piece.angle2 = p.angle2;
                waiting[Tenths(p.length)].push_back(std::move(piece));
            }
        }
        const std::size_t firstOfProfile = out.pieces.size(), barsBefore = out.barList.size();
        int barNo = 0;
        bool mismatch = false;
        for (std::size_t k = 0; k < plan.patterns.size() && !mismatch; ++k) {
            const BarPattern& pattern = plan.patterns[k];
            for (int n = 0; n < pattern.count && !mismatch; ++n) {
                // barNo counts this profile's bars only, and pattern k is numbered k+1. firstPiece
                // is where the bar's pieces start in out.pieces.
                PlannedBar bar{seriesName, code, ++barNo, static_cast<int>(k) + 1,
                               pattern.stockLength / 10.0, pattern.remnant / 10.0,
                               pattern.scrap / 10.0, static_cast<int>(out.pieces.size()),
                               static_cast<int>(pattern.pieces.size())};
                // Offsets run in the plan's tenths. The first piece starts after the trim, and
                // each later one after the previous piece plus one kerf; the sum is divided by 10
                // into millimetres.
                long long at = request.trim;
                for (std::size_t i = 0; i < pattern.pieces.size(); ++i) {
                    // operator[] creates an empty queue for a length the take-off never had, which
                    // is then caught as a mismatch.
                    std::deque<PlannedPiece>& queue = waiting[pattern.pieces[i]];
                    if (queue.empty()) {
                        mismatch = true;
                        break;
                    }
                    if (i > 0) at += request.kerf;
                    PlannedPiece piece = std::move(queue.front());
                    queue.pop_front();
                    piece.bar = bar.bar;
                    piece.pattern = bar.pattern;
                    piece.stockLength = bar.stockLength;
                    piece.offset = at / 10.0;
                    at += pattern.pieces[i];
                    out.pieces.push_back(std::move(piece));
                }
                out.barList.push_back(bar);
            }
        }
        // A plan whose lengths are not the take-off's would label pieces that do not exist.
        bool leftOver = false;
        for (const auto& [length, queue] : waiting) leftOver |= !queue.empty();
        if (mismatch || leftOver) {
            // Shrinking both lists to their sizes before this profile drops its pieces and bars,
            // so no partial profile remains.
            out.pieces.resize(firstOfProfile);
            out.barList.resize(barsBefore);
            out.problems.push_back(name + "：排料方案与下料单不符，未排料");
        }
    }
    // Numbers and ids are given only after every profile, because the id's width depends on the
    // total and rolled-back pieces must not count.
    const int total = static_cast<int>(out.pieces.size());
    for (int i = 0; i < total; ++i) {
        out.pieces[i].number = i + 1;
        out.pieces[i].id = PieceId(out.order.number, i + 1, total);
    }
    return out;
}

}  // namespace kandrel
