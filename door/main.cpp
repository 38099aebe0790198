#include <string>
#include <vector>

#include "door/session/door_main.h"

int main(int argc, char** argv) {
  return session::RunDoor(std::vector<std::string>(argv, argv + argc));
}
