// Start-up code of another file that reads a state's field by its name before
// main, as a static initialiser may. Built ahead of the test file, so it runs
// before that file's own initialisers would have bound any names.
#include <cstdint>

int32_t turnsSeenByAnotherFile();

int32_t turnsSeenAtStartUp = turnsSeenByAnotherFile();
