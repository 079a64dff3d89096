// A profile series as the shop describes it: its profiles, the rules that turn drawn elements
// into pieces, the glass sizes per pane and the hardware per opening leaf.
#pragma once

#include <string>
#include <vector>

namespace kandrel {

// Profile roles offered in the library window.
inline constexpr const char* kProfileRoles[] = {"外框料", "梃料", "扇料", "压线", "拼料", "其他"};

// The drawn things a rule can apply to. W and H are the element's box in millimetres, L a
// bar's length, N the leaf count of an opening. Beads are cut per glass pane (玻宽, 玻高 are
// that glass), reinforcement per piece of its host profile (L is that piece).
inline constexpr const char* kElementFrame = "外框";
inline constexpr const char* kElementMullion = "竖梃";
inline constexpr const char* kElementTransom = "横梃";
inline constexpr const char* kElementSeam = "拼接";
inline constexpr const char* kElementSash = "开启扇";
inline constexpr const char* kElementBead = "压线";
inline constexpr const char* kElementReinforcement = "加强";
inline constexpr const char* kElementKinds[] = {kElementFrame, kElementMullion, kElementTransom,
                                                kElementSeam,  kElementSash,    kElementBead,
                                                kElementReinforcement};

// What a pane edge meets; the series says how much each takes off the pane (左扣, 右扣, 上扣,
// 下扣 in the formulas). A splice edge is the split frame's own side beside the coupler.
inline constexpr const char* kNeighbourKinds[] = {kElementFrame, kElementMullion, kElementTransom,
                                                  kElementSeam};

// How a hardware or accessory row counts.
inline constexpr const char* kPerLeaf = "每扇";
inline constexpr const char* kPerUnit = "每樘";
inline constexpr const char* kPerPair = "每对";
inline constexpr const char* kPerGlass = "每块玻璃";
inline constexpr const char* kPerGlassMetre = "每米玻璃周长";
inline constexpr const char* kPerSashMetre = "每米扇周长";
inline constexpr const char* kPerPiece = "每支型材";
inline constexpr const char* kPerProfileMetre = "每米型材";
inline constexpr const char* kHardwareBases[] = {kPerLeaf,       kPerUnit,      kPerPair,
                                                 kPerGlass,      kPerGlassMetre, kPerSashMetre,
                                                 kPerPiece,      kPerProfileMetre};
// A hardware range is on the leaf's opening width or height.
inline constexpr const char* kRangeWidth = "扇宽";
inline constexpr const char* kRangeHeight = "扇高";

// Opening kinds, named from the pane symbols; "固定" is a pane without a sash. A rule, glass
// size or hardware row with an empty opening applies to every kind.
inline constexpr const char* kOpeningFixed = "固定";
inline constexpr const char* kOpeningKinds[] = {"平开", "上悬", "下悬", "推拉", "对开", "固定"};

struct Profile {
    std::string code, name, role;
    double faceWidth = 0;    // mm
    double weight = 0;       // kg per metre
    double price = 0;        // per metre
    double stockLength = 6000;  // mm
    bool operator==(const Profile&) const = default;
};

struct PieceRule {
    std::string element;  // one of kElementKinds
    std::string opening;  // sashes only; empty: any
    std::string profile;  // a profile code of the series
    int pieces = 1;       // per element (per leaf for sashes)
    std::string formula;  // length in mm
    int angle = 90;       // cut angle, 45 or 90
    std::string mark;     // position on the list (上下框, 左右框 …); empty: the element
    int angle2 = 0;       // the other end's angle; 0: as `angle`
    std::string host;     // reinforcement: the profile whose pieces it goes into
    int EndAngle() const { return angle2 ? angle2 : angle; }
    bool operator==(const PieceRule&) const = default;
};

struct GlassRule {
    std::string opening;  // "固定" for panes without a sash; empty: any
    std::string width, height;  // formulas; per leaf for sashes
    bool operator==(const GlassRule&) const = default;
};

struct HardwareRule {
    std::string opening;
    std::string item;
    double quantity = 1;  // per `basis`
    std::string basis;    // one of kHardwareBases; empty: per leaf
    std::string unit;     // 件, 套, 个, m …; empty: 件
    std::string range;    // kRangeWidth or kRangeHeight; empty: any size
    double from = 0, to = 0;  // the range in mm, from < size <= to; 0: open
    std::string profile;  // per piece or metre: of this profile
    std::string Basis() const { return basis.empty() ? kPerLeaf : basis; }
    std::string Unit() const { return unit.empty() ? "件" : unit; }
    bool operator==(const HardwareRule&) const = default;
};

// What a pane edge that meets `neighbour` takes off the pane; 面宽 is that neighbour's profile.
struct EdgeRule {
    std::string neighbour;  // one of kNeighbourKinds
    std::string formula;
    bool operator==(const EdgeRule&) const = default;
};

struct ProfileSeries {
    std::string name;
    std::string note;
    bool example = false;
    std::vector<Profile> profiles;
    std::vector<PieceRule> rules;
    std::vector<GlassRule> glass;
    std::vector<HardwareRule> hardware;
    std::vector<EdgeRule> edges;  // absent kinds: DefaultEdgeFormula
    double meeting = 0;  // 对开: what each meeting stile adds to the leaves (搭接)
    double overlap = 0;  // 推拉: what each meeting of two leaves adds (搭接)
    bool operator==(const ProfileSeries&) const = default;

    const Profile* FindProfile(const std::string& code) const;
    // The face width of the first profile with this role, 0 when none.
    double FaceWidthOfRole(const std::string& role) const;
    // The deduction formula for an edge meeting `neighbour`.
    std::string EdgeFormula(const std::string& neighbour) const;
    // The profile the first rule of the element cuts from, else the first of `role`; null when
    // neither.
    const Profile* ProfileOfElement(const std::string& element, const std::string& role) const;
};

// A frame side takes its whole face, a bar half of its own, a splice the split frame's side.
std::string DefaultEdgeFormula(const std::string& neighbour);

// Each row the take-off cannot use, with its table, row number (from 1) and reason; empty when
// every row is sound. Import refuses a series with any; the take-off lists them and skips the
// row.
std::vector<std::string> SeriesProblems(const ProfileSeries& series);
// The series without those rows.
ProfileSeries SoundRows(const ProfileSeries& series);
// What is wrong with one row; empty when nothing (formulas are not tried here).
std::string RowProblem(const ProfileSeries& series, const Profile& row);
std::string RowProblem(const ProfileSeries& series, const PieceRule& row);
std::string RowProblem(const ProfileSeries& series, const GlassRule& row);
std::string RowProblem(const ProfileSeries& series, const HardwareRule& row);
std::string RowProblem(const ProfileSeries& series, const EdgeRule& row);

// Two or three series with plainly generic numbers, marked as examples.
std::vector<ProfileSeries> ExampleSeries();

// A series as JSON text (to share between machines) and back; the error names what is wrong.
std::string SeriesToJson(const ProfileSeries& series, bool compact = false);
bool SeriesFromJson(const std::string& json, ProfileSeries& series, std::string& error);

}  // namespace kandrel
