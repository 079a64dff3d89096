// The user's own door and window types, kept in the profile library beside the series: one row
// per type (its name and its description as JSON) with a revision, so that a rename or delete
// made from a stale list is refused rather than undoing someone else's change.
#pragma once

#include <string>
#include <vector>

#include "catalogue/unit_type.h"

namespace kandrel {
class ProfileLibrary;
}

namespace kandrel::catalogue {

// The schema step that adds the table; SQL that SQLite and PostgreSQL both take.
const std::vector<const char*>& TypeTableMigration();

struct StoredType {
    UnitType type;
    int revision = 0;
};

class TypeStore {
  public:
    explicit TypeStore(ProfileLibrary& library) : library_(library) {}

    // Sorted by name; types whose row cannot be read are left out and named in `error`.
    std::vector<StoredType> List(std::string* error = nullptr) const;
    // A new type; refused when its name is taken (by a built-in type too) or empty.
    bool Add(const UnitType& type, std::string& error);
    bool Rename(const StoredType& stored, const std::string& to, std::string& error);
    bool Remove(const StoredType& stored, std::string& error);
    // The name itself when free, else "<name>(2)", "<name>(3)" …
    std::string FreeName(const std::string& name) const;
    bool Taken(const std::string& name) const;

  private:
    ProfileLibrary& library_;
};

}  // namespace kandrel::catalogue
