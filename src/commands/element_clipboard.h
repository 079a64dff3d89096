// Cut, copy and paste of drawing elements through the system clipboard: the rows travel as a
// small drawing file under the program's own type, with a plain-text summary beside them.
#pragma once

#include <string>
#include <vector>

#include "commands/workbench.h"

namespace kandrel {

inline constexpr const char* kElementMimeType = "application/x-kandrel-elements";

// The rows a copy takes: the selected ones, and with a selected frame every row of its unit.
std::vector<int> RowsToCopy(const EntityTable& table, const std::vector<int>& selectionMarks);
// The clipboard's payload for those rows: row 0 (the scale they were drawn at), then the rows.
std::string ElementPayload(const EntityTable& table, const ViewTransform& view,
                           const std::vector<int>& rows);
// One line per element, for programs that only take text.
std::string ElementSummary(const EntityTable& table, const std::vector<int>& rows);

// Appends `rows` of `table` again, shifted so that `from` lands on `to` (millimetres); each unit
// among them takes a new number, as a paste does. Returns the first appended row.
int AppendUnitCopies(EntityTable& table, std::vector<Table::RowCopy> rows, TypedPoint from,
                     TypedPoint to);

// 复制到剪切板 / 剪切 (one undo step) / 从剪切板里粘贴 (one undo step). Each says in the log what
// it did, or why it did nothing.
void CopyElements(Workbench& bench);
void CutElements(Workbench& bench);
void PasteElements(Workbench& bench);
// Adds the payload's rows as new units, placed with their top-left corner at the pointer when
// it is over the canvas, else 20 px right of and below where they were, and selects them.
// Returns how many rows were added (0 for a payload that is not one of ours).
int PastePayload(Workbench& bench, const std::string& payload);

void RegisterClipboardActions(Workbench& bench);

}  // namespace kandrel
