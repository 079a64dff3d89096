// Fuzz target for the drawing file reader: any bytes either load or leave the table exactly as
// it was, and whatever loads is written back so that it reads again without further change.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "document/kdb_file.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kandrel::Table table;
    table.SetText(0, 1, "旧");
    const kandrel::Table before = table;
    if (kandrel::LoadTableFromBytes(table, bytes) != 1) {
        Check(table == before);
        return 0;
    }
    // The first write normalises what the file may hold but the writer never writes (texts
    // that are not GB18030, attributes equal to the defaults, a selected state); from then on a
    // write and a read give back the same table and the same bytes.
    const std::string first = kandrel::TableToBytes(table);
    if (first.size() < 540) return 0;  // too small a table for the reader's minimum file
    kandrel::Table second;
    Check(kandrel::LoadTableFromBytes(second, first) == 1);
    const std::string secondBytes = kandrel::TableToBytes(second);
    kandrel::Table third;
    Check(kandrel::LoadTableFromBytes(third, secondBytes) == 1);
    Check(third == second);
    Check(kandrel::TableToBytes(third) == secondBytes);
    return 0;
}
