// The profile-series library: an SQLite database in the user's data folder, created on first
// use with the example series, its schema kept by a version number and ordered migrations.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shop/profile_series.h"

namespace kandrel {

class ProfileLibrary {
  public:
    // The file in the user's data folder (XDG_DATA_HOME/<program>/profiles.sqlite).
    static std::string DefaultPath();
    // The schema version this program writes.
    static int CurrentSchemaVersion();

    // Opens or creates the database; a new one gets the example series. Check Ok().
    explicit ProfileLibrary(const std::string& path = DefaultPath());
    ~ProfileLibrary();
    ProfileLibrary(const ProfileLibrary&) = delete;
    ProfileLibrary& operator=(const ProfileLibrary&) = delete;

    bool Ok() const { return ok_; }
    // What went wrong last, in Chinese.
    const std::string& LastError() const { return error_; }
    int SchemaVersion() const;
    // The Qt SQL connection name, for tables kept beside the series (profile_library_values).
    const std::string& Connection() const { return connection_; }

    std::vector<std::string> SeriesNames() const;
    // nullopt when there is no such series or it cannot be read whole (then Ok() turns false
    // and LastError() says why).
    std::optional<ProfileSeries> Load(const std::string& name) const;
    // Stores the whole series under its name, replacing one of the same name.
    bool Save(const ProfileSeries& series);
    bool Remove(const std::string& name);
    // The name itself when no series has it, else "<name>(2)", "<name>(3)" …
    std::string FreeName(const std::string& name) const;

  private:
    bool Migrate();
    bool Intact();
    bool Fail(const std::string& what) const;
    // A message naming the file and what the user can do about it; the library is then closed
    // to reads.
    bool Damaged(const std::string& what) const;

    std::string path_;
    std::string connection_;
    mutable bool ok_ = false;
    mutable std::string error_;
};

}  // namespace kandrel
