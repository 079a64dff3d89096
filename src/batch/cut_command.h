// kandrel-cut: plans a cut list file from the command line and writes the plan as .docx, .pdf,
// .csv or .json. The parsing and the run are here so that tests reach them; cut_main.cpp only
// hands over the arguments.
#pragma once

#include <string>
#include <vector>

#include "cutting/bar_optimiser.h"

namespace kandrel {

struct CutCommand {
    std::string input, output, jobName;
    std::string profile;  // of kandrel-shop's cut list: a code or "series/code"
    std::string stockText = "6000", kerfText = "3", trimText = "0", minReturnText = "0";
    CuttingRequest request;  // without pieces until the list is read
    double seconds = 10;
};

// Reads the arguments; false with a message (usage included) when they are wrong.
bool ParseCutArguments(const std::vector<std::string>& arguments, CutCommand* command,
                       std::string* error);

// Reads the list, plans, validates and writes the output. Returns the exit code: 0 only with a
// valid plan written; the report line goes to *log.
int RunCutCommand(const CutCommand& command, std::string* log);

}  // namespace kandrel
