// Units drawn as the user draws them (typed frame corners, clicked bars and symbols) for the
// engineering checks, over a throw-away profile library with the example values.
#pragma once

#include <QTemporaryDir>
#include <string>

#include "commands/command_line.h"
#include "document/unit_properties.h"
#include "shop/profile_library.h"
#include "shop/profile_library_values.h"
#include "shop/takeoff.h"
#include "support/fake_workbench_ports.h"

namespace kandrel::test {

// Frames start at (100, 100) mm, which is canvas pixel (10, 10) at ViewScale 1.
struct DrawnUnit : WiredBench {
    void Type(std::string_view keys) {
        for (char c : keys) {
            const int code = c == '\n' ? key::kEnter : c;
            if (!HandleCommandKey(bench, code)) commandBox.text += c;
        }
    }
    void Frame(int widthMm, int heightMm) {
        Type("w\n100,100\n@" + std::to_string(widthMm) + "," + std::to_string(heightMm) + "\n");
    }
    // A bar through the pane under the point, the point in mm from the frame's corner.
    void Mullion(int xMm, int yMm) { Bar("s\n", xMm, yMm); }
    void Transom(int xMm, int yMm) { Bar("h\n", xMm, yMm); }
    void Properties(const std::string& series, const std::string& glass) {
        WriteUnitProperties(table, 1, {"C1", "", series, 1, glass, "", ""});
    }

  private:
    void Bar(const char* command, int xMm, int yMm) {
        Type(command);
        Click(10 + xMm / 10, 10 + yMm / 10);
        Type("\n");  // keeps the click's distance
    }
};

struct ExampleLibrary {
    QTemporaryDir dir;
    ProfileLibrary library{dir.filePath(QStringLiteral("profiles.sqlite")).toStdString()};
    EngineeringValues values = LoadEngineeringValues(library);
    SeriesLookup Lookup() {
        return [this](const std::string& name) { return library.Load(name); };
    }
};

}  // namespace kandrel::test
