// The command line arrives with the front end; until then the program only says so.
#include <cstdio>

int main() {
    std::fputs("quorvel: the command line is not built yet\n", stderr);
    return 1;
}
