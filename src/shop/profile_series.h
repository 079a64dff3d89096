// A profile series as the shop describes it: its profiles, the rules that turn drawn elements
// into pieces, the glass sizes per pane and the hardware per opening leaf.
#pragma once

#include <string>
#include <vector>

namespace kandrel {

// Profile roles offered in the library window.
inline constexpr const char* kProfileRoles[] = {"外框料", "梃料", "扇料", "压线", "拼料", "其他"};

// The drawn things a rule can apply to. W and H are the element's box in millimetres, L a
// bar's length, N the leaf count of an opening.
inline constexpr const char* kElementFrame = "外框";
inline constexpr const char* kElementMullion = "竖梃";
inline constexpr const char* kElementTransom = "横梃";
inline constexpr const char* kElementSeam = "拼接";
inline constexpr const char* kElementSash = "开启扇";
inline constexpr const char* kElementKinds[] = {kElementFrame, kElementMullion, kElementTransom,
                                                kElementSeam, kElementSash};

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
    int quantity = 1;  // per leaf
    bool operator==(const HardwareRule&) const = default;
};

struct ProfileSeries {
    std::string name;
    std::string note;
    bool example = false;
    std::vector<Profile> profiles;
    std::vector<PieceRule> rules;
    std::vector<GlassRule> glass;
    std::vector<HardwareRule> hardware;
    bool operator==(const ProfileSeries&) const = default;

    const Profile* FindProfile(const std::string& code) const;
    // The face width of the first profile with this role, 0 when none.
    double FaceWidthOfRole(const std::string& role) const;
};

// Two or three series with plainly generic numbers, marked as examples.
std::vector<ProfileSeries> ExampleSeries();

// A series as JSON text (to share between machines) and back; the error names what is wrong.
std::string SeriesToJson(const ProfileSeries& series);
bool SeriesFromJson(const std::string& json, ProfileSeries& series, std::string& error);

}  // namespace kandrel
