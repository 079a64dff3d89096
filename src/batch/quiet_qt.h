// Window-less programs print only their own lines: Qt's notes about the environment (no runtime
// folder, no session bus) are not the user's business there; its critical errors still show.
#pragma once

namespace kandrel {

// Installs the message handler; `program` prefixes what still reaches stderr.
void KeepQtQuiet(const char* program);

}  // namespace kandrel
