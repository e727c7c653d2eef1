/*
 * Program entry: hands the arguments to RunVorlix and returns its exit code.
 */
#include "core/Program.h"

int main(int argc, char** argv) { return vorlix::RunVorlix(argc, argv); }
