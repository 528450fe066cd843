// A library object that calls the engine library itself: the engine-calls check must name it.
#include <sqlcipher/sqlite3.h>

const char* engineProbeVersion() { return sqlite3_libversion(); }
