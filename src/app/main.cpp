// The palveron program: plays the host console and starts the add-in.
#include <cstdio>

int main(int, char**) {
  std::puts("Palveron cannot start yet: its start-up sequence is not built.");
  return 0;
}
