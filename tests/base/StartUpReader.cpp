// Start-up code of a file of its own that reads a state's fields by their
// names before main, as a static initialiser may.
#include <string>

#include "tests/base/TurnBoard.h"

int32_t turnsSeenAtStartUp = TurnBoard::taken.load();
std::string playerSeenAtStartUp = TurnBoard::player;
