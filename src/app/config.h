// "veroda.ini": the one configuration value, the skin number (section "skin", key "n").
#pragma once

#include <QString>

namespace kandrel {

constexpr int kDefaultSkin = 1;
constexpr int kNoSkin = -1;

// The file beside the executable, or in the user's configuration directory when the
// executable's directory cannot be written.
QString ConfigFilePath();

// Missing file, section or key give the default 1; the text is read by the integer rule.
int ReadSkinNumber(const QString& path);
// Returns false when the value could not be written.
bool WriteSkinNumber(const QString& path, int skinNumber);

}  // namespace kandrel
