// The drawing file type on the desktop: a desktop entry that opens *.kdb files with this
// program, a MIME type recognised by name and by the "EGRD" magic, and the program's icon,
// all in the user's own data directory.
#pragma once

#include <QString>

namespace kandrel {

inline constexpr const char* kDrawingMimeType = "application/x-kandrel-drawing";
inline constexpr const char* kDesktopFileName = "kandrel-cad.desktop";
inline constexpr const char* kMimePackageName = "kandrel-cad.xml";
inline constexpr const char* kIconName = "kandrel-cad";

// The Exec value that runs `executablePath` with one file: the path quoted and escaped as
// desktop entries require, then " %f".
QString DesktopExecLine(const QString& executablePath);

// The desktop entry's whole text for this executable.
QString DesktopEntryText(const QString& executablePath);

enum class CacheRefresh { Run, Skip };

// Writes the desktop entry, the MIME package and the icon under `dataDir` ($XDG_DATA_HOME,
// or ~/.local/share, when empty) where they are missing or differ, and then starts the
// desktop's cache tools that exist, without waiting for them. Returns false when a file could
// not be written.
bool RegisterFileType(const QString& executablePath, const QString& dataDir = {},
                      CacheRefresh refresh = CacheRefresh::Run);

}  // namespace kandrel
