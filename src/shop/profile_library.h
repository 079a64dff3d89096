// The profile-series library: an SQLite database in the user's data folder, or one database on
// a PostgreSQL server that the drafters of a shop share. Created on first use with the example
// series, its schema kept by a version number and ordered migrations, the same for both.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shop/profile_series.h"

namespace kandrel {

// Where the library lives. The password is never written anywhere: it is asked for when the
// server wants one, or libpq finds it in the user's password file (~/.pgpass).
struct LibraryLocation {
    std::string path;  // the SQLite file, when host is empty
    std::string host;  // server name or address, or the folder of its Unix socket
    int port = 5432;
    std::string database, user;
    std::string password;  // for this connection only
    bool Server() const { return !host.empty(); }
    // "用户@主机:端口/数据库" or the file's path, for messages.
    std::string Describe() const;
};

// The location chosen in the settings (the SQLite file in the data folder unless a server is
// set), and storing a choice (without the password).
LibraryLocation ConfiguredLibraryLocation();
void SaveLibraryLocation(const LibraryLocation& location);
// The file at `path`, or the configured library when the path is empty (the window-less
// programs: a server's password then comes from ~/.pgpass).
LibraryLocation LibraryAt(const std::string& path);

class ProfileLibrary {
  public:
    // The file in the user's data folder (XDG_DATA_HOME/<program>/profiles.sqlite).
    static std::string DefaultPath();
    // The schema version this program writes.
    static int CurrentSchemaVersion();

    // Opens or creates the database; a new one gets the example series. Check Ok().
    explicit ProfileLibrary(const std::string& path = DefaultPath());
    explicit ProfileLibrary(const LibraryLocation& location);
    ~ProfileLibrary();
    ProfileLibrary(const ProfileLibrary&) = delete;
    ProfileLibrary& operator=(const ProfileLibrary&) = delete;

    bool Ok() const { return ok_; }
    // What went wrong last, in Chinese.
    const std::string& LastError() const { return error_; }
    int SchemaVersion() const;
    // The Qt SQL connection name, for tables kept beside the series (profile_library_values).
    const std::string& Connection() const { return connection_; }
    bool Server() const { return location_.Server(); }
    const LibraryLocation& Location() const { return location_; }
    // Starts a write transaction: on SQLite one that takes the write lock at once, so that a
    // read-then-write inside it cannot interleave with another program's.
    bool BeginWrite() const;
    // The last Save or Remove was refused because another user changed or removed the series
    // after this program read it.
    bool Conflict() const { return conflict_; }

    std::vector<std::string> SeriesNames() const;
    // nullopt when there is no such series or it cannot be read whole (then Ok() turns false
    // and LastError() says why).
    std::optional<ProfileSeries> Load(const std::string& name) const;
    // Stores the whole series under its name, replacing one of the same name. A series this
    // library has read is only replaced when nobody saved it since; otherwise Conflict().
    bool Save(const ProfileSeries& series);
    bool Remove(const std::string& name);
    // The name itself when no series has it, else "<name>(2)", "<name>(3)" …
    std::string FreeName(const std::string& name) const;

  private:
    void Open();
    bool Migrate();
    bool Intact();
    bool Fail(const std::string& what) const;
    // A message naming the file and what the user can do about it; the library is then closed
    // to reads.
    bool Damaged(const std::string& what) const;

    LibraryLocation location_;
    std::string path_;
    std::string connection_;
    // The version each series had when this library last read or wrote it.
    mutable std::map<std::string, long long> versions_;
    mutable bool conflict_ = false;
    mutable bool ok_ = false;
    mutable std::string error_;
};

}  // namespace kandrel
