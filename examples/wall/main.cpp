// The wall door: the kit opens the session and closes it again, the wall
// runs in between.
#include <doorkit/door.h>

#include "wall.h"

using namespace doorkit;

int main(int argc, char** argv) { return RunDoor(argc, argv, WallDoorInfo(), WallMain); }
