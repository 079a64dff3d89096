/*
 * Draws this bench's table and state onto its canvas.
 */
#include "commands/workbench.h"

#include "render/repaint.h"

namespace kandrel {

void Workbench::Repaint() { kandrel::Repaint(table, state, canvas); }

}  // namespace kandrel
