#pragma once

namespace apps {

// The first thing every executable's main() does, before anything opens a
// file. A descriptor 0, 1 or 2 that the process was started without is opened
// on /dev/null: otherwise the next file or socket opened (the X connection,
// a save) would take its number and receive the program's output. A broken
// pipe is made a failed write instead of a fatal signal, since what the
// program writes there is diagnostics and must never end it.
void prepareStandardStreams();

}  // namespace apps
