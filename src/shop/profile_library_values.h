// The engineering values of the profile library, in tables of their own beside the series:
// section values and Uf per profile of a series, the alloys with their design strength, the
// glass build-ups with Ug and the spacers with Ψg. Kept by series name and profile code, so that
// saving a series (which writes it anew) keeps them.
#pragma once

#include <string>
#include <vector>

namespace kandrel {

class ProfileLibrary;

struct ProfileSection {
    std::string series, code;
    double inertia = 0;     // I, mm⁴, bending under wind on the window's face
    double modulus = 0;     // W, mm³
    std::string alloy;      // e.g. "6063-T5"
    double uf = 0;          // W/(m²·K)
    double sightWidth = 0;  // visible face width, mm; 0: the profile's face width
    std::string note;
    bool operator==(const ProfileSection&) const = default;
};

struct Alloy {
    std::string name;
    double strength = 0;  // f, N/mm²
    double modulus = 70000;  // E, N/mm²
    std::string note;
    bool operator==(const Alloy&) const = default;
};

struct GlassBuildUp {
    std::string name;  // as the unit's 玻璃 names it, e.g. "5+12A+5"
    double ug = 0;     // W/(m²·K)
    bool insulating = false;
    std::string spacer;  // empty for single glass
    std::string note;
    bool operator==(const GlassBuildUp&) const = default;
};

struct Spacer {
    std::string name;
    double psi = 0;  // Ψg, W/(m·K)
    std::string note;
    bool operator==(const Spacer&) const = default;
};

struct EngineeringValues {
    std::vector<ProfileSection> sections;
    std::vector<Alloy> alloys;
    std::vector<GlassBuildUp> glass;
    std::vector<Spacer> spacers;
    bool operator==(const EngineeringValues&) const = default;

    const ProfileSection* Section(const std::string& series, const std::string& code) const;
    const Alloy* FindAlloy(const std::string& name) const;
    const GlassBuildUp* FindGlass(const std::string& name) const;
    const Spacer* FindSpacer(const std::string& name) const;
};

// The schema step that adds the tables, filled with the labelled example values.
const std::vector<const char*>& EngineeringValuesMigration();

// Everything in the library's tables; empty when the library is not open.
EngineeringValues LoadEngineeringValues(const ProfileLibrary& library);
// Replaces all of them in one transaction; the error in Chinese on failure.
bool SaveEngineeringValues(ProfileLibrary& library, const EngineeringValues& values,
                           std::string& error);

// What is wrong with the values (a negative or missing number, a duplicate key); empty when
// nothing is.
std::string CheckEngineeringValues(const EngineeringValues& values);

}  // namespace kandrel
