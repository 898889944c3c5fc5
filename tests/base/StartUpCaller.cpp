// Start-up code of a file that knows nothing of a state and asks another file
// for one of its names before main, before that file has been initialised.
// Built first, so it runs first.
const void* turnsName();

const void* turnsNameSeenAtStartUp = turnsName();
