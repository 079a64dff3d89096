// The drawing file (.kdb): a little-endian binary image of the whole table object. Version 6
// is written (kdb_writer.cpp); versions 1 to 6 are read (kdb_reader.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "document/safe_write.h"
#include "document/table.h"

namespace kandrel {

// Lets a writer store some cells other than memory holds them. Only the columns named in the
// masks are asked (empty cells too): a file has a million cells and most are stored as they are.
class CellTextOverride {
public:
    static constexpr int kMaxText = 32;
    using Text = char[kMaxText];

    CellTextOverride(std::uint64_t firstRowColumns, std::uint64_t otherRowColumns)
        : firstRowColumns(firstRowColumns), otherRowColumns(otherRowColumns) {}
    virtual ~CellTextOverride() = default;
    // The text to store in place of `text`, written to `out` (at most kMaxText bytes) and
    // returned; nothing keeps the cell's own.
    virtual std::optional<std::string_view> Override(int row, int column, std::string_view text,
                                                      Text& out) const = 0;

    const std::uint64_t firstRowColumns, otherRowColumns;  // bit c: column c
};

// Writes the table to `path` as version 6, safely (see WriteFileSafely: a failed save leaves
// any previous file as it was). Cells are stored without
// their selected state. Returns 1 when the whole file was written, 0 otherwise.
int SaveTable(const Table& table, const std::string& path);
// The same, telling why a save failed in the user's words.
WriteOutcome WriteTableFile(const Table& table, const std::string& path,
                           const CellTextOverride* override = nullptr);

// Replaces the whole table by the content of the drawing file at `path`. The file is read
// into a new table that takes this one's place only when every section was read; on any
// failure (no such file, too short, wrong magic or version, a damaged section) the result is
// 0 and the table is exactly as it was. Returns 1 on success.
int LoadTable(Table& table, const std::string& path);

// The same on bytes in memory (the file's whole content).
std::string TableToBytes(const Table& table, const CellTextOverride* override = nullptr);
int LoadTableFromBytes(Table& table, std::string_view bytes);

}  // namespace kandrel
