// A program outside the project that uses the installed package.
#include <geo/Geometry.h>

#include <cstdio>

int main() {
    if (truncToInt32(2.5) != 2) return 1;
    std::puts("consumer ok");
    return 0;
}
