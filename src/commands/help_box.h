// The help and about boxes of the "帮助(&H)" menu (F1 opens the help box too).
#pragma once

#include <string>

#include "ui/ports.h"

namespace kandrel {

extern const char* const kHelpText;
// After the command list: what typed points mean.
extern const char* const kCoordinateHelp;
inline constexpr const char* kHelpTitle = "帮助";
inline constexpr const char* kAboutTitle = "关于";

// The program's name with the year, a dashed line, the author and how to reach them.
std::string AboutText(int year);

void ShowHelpBox(MessagePort& messages);
void ShowAboutBox(MessagePort& messages, int year);

}  // namespace kandrel
