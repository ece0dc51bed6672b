/*
 * Hands the program's arguments to lib::Main and returns its result.
 */
#include "shell/arranque.h"

int main(int argc, char** argv)
{
    return lib::Main(argc, argv);
}
