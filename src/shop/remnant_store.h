// The remnant store of the profile library: offcuts kept from accepted cutting plans (profile,
// colour, length, count, where they came from), used first by the next plan of that profile.
// Taking them out is one transaction that refuses when another plan took them first, so no
// remnant is handed to two plans.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kandrel {

class ProfileLibrary;

struct Remnant {
    long long id = 0;
    std::string series, profile, colour;
    double length = 0;  // mm
    int count = 0;
    std::string source;  // the order or drawing it was cut for
    std::string stored;  // date, yyyy-mm-dd
    long long version = 0;
    bool operator==(const Remnant&) const = default;
};

// Every remnant, by profile and then longest first; empty with *error when it cannot be read.
std::vector<Remnant> ListRemnants(const ProfileLibrary& library, std::string* error = nullptr);
// Those of one profile and colour.
std::vector<Remnant> RemnantsOf(const ProfileLibrary& library, const std::string& series,
                                const std::string& profile, const std::string& colour);

// What a bad row is (no profile, a length or count not above zero); empty when fine.
std::string RemnantProblem(const Remnant& remnant);

// Adds rows (their id and version are given by the store).
bool AddRemnants(ProfileLibrary& library, const std::vector<Remnant>& rows, std::string& error);
// Writes an edited row, or deletes it; refused when another user changed it since it was read.
bool UpdateRemnant(ProfileLibrary& library, const Remnant& row, std::string& error);
bool DeleteRemnant(ProfileLibrary& library, const Remnant& row, std::string& error);

// Accepting a plan: takes `used` (id, bars) out of the store and adds `kept`, all or nothing.
// Refused with a message when a row no longer has the bars (another plan took them).
bool TakeRemnants(ProfileLibrary& library, const std::vector<std::pair<long long, int>>& used,
                  const std::vector<Remnant>& kept, std::string& error);

}  // namespace kandrel
